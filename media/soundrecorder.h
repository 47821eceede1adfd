#pragma once

#include <QString>

#include <functional>
#include <memory>

// What the speaking windows' recorder asks of the computer's microphone and sound output: it
// records one take into memory and plays it back. Nothing is written to disk. Starting to
// record replaces the take; what was recorded before a failure stays and can be played back.
// Commands return 0 or an error code of the device's own; recording and playing back run on
// by themselves and report through the stop notice when they end other than by stop().
class TSoundRecorder
{
public:
    enum class Mode { Idle, Recording, Playing };
    enum Error { NoMicrophone = 1, MicrophoneRefused, MicrophoneLost, NoOutput, NoRecorder };

    virtual ~TSoundRecorder() = default;

    virtual int record() = 0;
    virtual int playBack() = 0;
    // Ends recording or playing back; the take is kept.
    virtual void stop() = 0;

    virtual Mode mode() const = 0;
    // The length of the take, and the place reached while playing back, in milliseconds.
    virtual qint64 recordedMs() const = 0;
    virtual qint64 playedMs() const = 0;
    // How loud the microphone was just now, from 0 to 1; 0 when not recording.
    virtual double level() const = 0;

    // Called when recording or playing back ends by itself: with 0 at the end of the take,
    // else with the error that ended it.
    std::function<void(int error)> stopped;

    // The program's words for an error code.
    static QString errorText(int code);

    // Makes a recorder: by default the playback plugin's, loaded at the first call; null when
    // the plugin is missing. Tests give their own.
    using Factory = std::function<std::unique_ptr<TSoundRecorder>()>;
    static void setFactory(Factory factory);
    static std::unique_ptr<TSoundRecorder> make();
};

// The function that the playback plugin exports to make a recorder.
using TMakeSoundRecorder = TSoundRecorder *();
inline constexpr const char *makeSoundRecorderSymbol = "soravinMakeSoundRecorder";
