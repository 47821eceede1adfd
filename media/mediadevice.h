#pragma once

#include "media/soundengine.h"

#include <QString>

#include <functional>

// The audio device behind the player: what the player asks of a multimedia backend. Opening
// looks at the recording and is done when the call returns; every other command returns at
// once, and the device reports each change of its mode with the reason, as the sound engine
// gives it. The player follows those reports alone.
class TMediaDevice
{
public:
    enum class Mode { NotReady, Stopped, Playing, Paused };

    virtual ~TMediaDevice() = default;

    // Opens an MP3 recording by its path: 0, or an error code of the device's own.
    virtual int open(const QString &path) = 0;
    // Looks at a recording as open does, without opening it and whatever the computer's sound:
    // 0 with its length in milliseconds, or the error code that open gives for the file.
    virtual int examine(const QString &path, qint64 &length) const = 0;
    virtual void close() = 0;
    // The device's text for an error code; empty when it has none.
    virtual QString errorText(int code) const = 0;
    // The error code that the player keeps for an error, and the error of a code (NoError for a
    // code that is none of the program's): the one place where the two meet.
    static constexpr int codeOf(TSoundError error) { return int(error); }
    static TSoundError errorOf(int code)
    {
        for (const TSoundError error : allSoundErrors) {
            if (codeOf(error) == code)
                return error;
        }
        return TSoundError::NoError;
    }

    virtual bool canPlay() const = 0;
    // The mode last reported.
    virtual Mode mode() const = 0;
    // Position and length in milliseconds.
    virtual qint64 position() const = 0;
    virtual qint64 length() const = 0;

    // Plays from the current position, or from the start once played to the end.
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Stops playback, if any, and stands at the start.
    virtual void seekToStart() = 0;
    // Moves to a place in milliseconds: playing goes on from there, paused or stopped stays so.
    virtual void seek(qint64 ms) = 0;
    // Plays at a speed (1 is the recording's own, 0.75 slower) with the voice at its pitch.
    virtual void setSpeed(double speed) = 0;
    // The speed last reported.
    virtual double speed() const = 0;

    // Takes each report of the device.
    void setReportReceiver(std::function<void(const TSoundReport &)> receiver)
    {
        m_receiver = std::move(receiver);
    }

protected:
    void report(const TSoundReport &report)
    {
        if (m_receiver)
            m_receiver(report);
    }

private:
    std::function<void(const TSoundReport &)> m_receiver;
};
