#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

class QObject;

// The sound engine's time: what it is now, and the timers that wake it (the beat while
// something sounds, a command's wait for its answer). Every decision of the engine that
// depends on time reads its clock, on either side: by default the machine's steady clock and
// Qt's timers; a test gives one that it moves on by hand, so that time passes only when the
// test says so.
class SoundClock
{
public:
    // A timer on the clock, which calls its function on its context's thread: once after
    // start(ms), or every ms until stopped.
    class Timer
    {
    public:
        virtual ~Timer() = default;
        virtual void start(int ms) = 0;
        virtual void stop() = 0;
        virtual bool isActive() const = 0;
        // How long until it fires; 0 when it is not active.
        virtual qint64 remainingMs() const = 0;
    };
    enum class Repeat { Once, Every };

    virtual ~SoundClock() = default;

    // Milliseconds on a steady clock: only differences between them mean anything.
    virtual qint64 nowMs() const = 0;
    // A timer that fires on context's thread while context lives.
    virtual std::unique_ptr<Timer> timer(QObject *context, Repeat repeat,
                                         std::function<void()> fire) = 0;

    // The machine's steady clock and Qt's precise timers.
    static std::shared_ptr<SoundClock> steady();
};

// A time on a clock by which something must be done; without a clock, never.
class SoundDeadline
{
public:
    SoundDeadline() = default;
    SoundDeadline(const SoundClock &clock, qint64 inMs)
        : m_clock(&clock), m_atMs(clock.nowMs() + inMs)
    {}
    bool hasExpired() const { return m_clock && m_clock->nowMs() >= m_atMs; }

private:
    const SoundClock *m_clock = nullptr;
    qint64 m_atMs = 0;
};
