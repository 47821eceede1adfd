#pragma once

#include <QString>

#include <functional>

// The audio device behind the player: what the player asks of a multimedia backend. Opening,
// pausing, seeking and closing are done when the call returns; play and resume return at once
// and playback runs on by itself, reporting back through the completion notice when it stops.
// Every command returns 0 or an error code of the device's own.
class TMediaDevice
{
public:
    enum class Mode { NotReady, Stopped, Playing, Paused };

    virtual ~TMediaDevice() = default;

    // Opens a recording by its path; the decoder is chosen from the file's type.
    virtual int open(const QString &path) = 0;
    virtual void close() = 0;
    // The device's text for an error code; empty when it has none.
    virtual QString errorText(int code) const = 0;

    virtual bool canPlay() const = 0;
    virtual Mode mode() const = 0;
    // Position and length in milliseconds.
    virtual qint64 position() const = 0;
    virtual qint64 length() const = 0;

    virtual int play() = 0;
    virtual int pause() = 0;
    virtual int resume() = 0;
    // Stops playback, if any, and stands at the start.
    virtual int seekToStart() = 0;
    // Gets ready to play soon, so that the first Play is heard at once; called when the
    // program has started and waits for the learner.
    virtual void prepare() {}

    // Called when a play or resume ends, however it ended.
    void setCompletionNotice(std::function<void()> notice) { m_notice = std::move(notice); }

protected:
    void notifyCompletion()
    {
        if (m_notice)
            m_notice();
    }

private:
    std::function<void()> m_notice;
};
