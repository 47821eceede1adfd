#pragma once

#include "media/soundengine.h"

#include <QString>

#include <functional>
#include <memory>

// What the speaking windows' recorder asks of the computer's microphone and sound output: it
// records one take into memory and plays it back. Nothing is written to disk. A new take
// replaces the last one only once it has begun; what was recorded before a failure stays and
// can be played back. Commands return at once; the recorder reports every change with its
// reason, as the sound engine gives it.
class TSoundRecorder
{
public:
    enum class Mode { Idle, Recording, Playing };

    virtual ~TSoundRecorder() = default;

    virtual void record() = 0;
    virtual void playBack() = 0;
    // Ends recording or playing back; the take is kept.
    virtual void stop() = 0;

    // As last reported.
    virtual Mode mode() const = 0;
    // The length of the take, and the place reached while playing back, in milliseconds.
    virtual qint64 recordedMs() const = 0;
    virtual qint64 playedMs() const = 0;
    // How loud the microphone was just now, from 0 to 1; 0 when not recording.
    virtual double level() const = 0;

    // Takes each report.
    std::function<void(const TSoundReport &)> reported;

    // Makes a recorder: by default one over the sound engine. Tests give their own.
    using Factory = std::function<std::unique_ptr<TSoundRecorder>()>;
    static void setFactory(Factory factory);
    static std::unique_ptr<TSoundRecorder> make();
};
