/*
 * Supplies a SoundClock that reads the monotonic steady clock and makes timers backed by QTimer.
 * Each timer fires on its context's thread and stops when its wrapper is destroyed.
 */
#include "media/soundclock.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace {

class SteadyTimer final : public SoundClock::Timer
{
public:
    SteadyTimer(QObject *context, SoundClock::Repeat repeat, std::function<void()> fire)
        : m_timer(new QTimer(context))
    {
        // A child of its context, so that it moves to the context's thread with it.
        m_timer->setSingleShot(repeat == SoundClock::Repeat::Once);
        // Qt's default coarse timers may be off by about 5 percent of the interval.
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer, &QTimer::timeout, m_timer, std::move(fire));
    }
    ~SteadyTimer() override
    {
        // Maybe from inside its own timeout: it goes once that is over.
        if (m_timer) {
            m_timer->stop();
            // Cut off now, since the QTimer itself lives on until its thread's event loop deletes
            // it.
            m_timer->disconnect();
            m_timer->deleteLater();
        }
    }

    void start(int ms) override { m_timer->start(ms); }
    void stop() override { m_timer->stop(); }
    bool isActive() const override { return m_timer->isActive(); }
    // QTimer gives -1 when inactive, which becomes 0 here.
    qint64 remainingMs() const override { return std::max(0, m_timer->remainingTime()); }

private:
    // Turns null if the context is destroyed first and takes its child along, so the destructor
    // doesn't delete it twice.
    QPointer<QTimer> m_timer;
};

class SteadyClock final : public SoundClock
{
public:
    qint64 nowMs() const override
    {
        // Counted from an arbitrary epoch: only differences between two readings mean anything.
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    std::unique_ptr<Timer> timer(QObject *context, Repeat repeat,
                                 std::function<void()> fire) override
    {
        return std::make_unique<SteadyTimer>(context, repeat, std::move(fire));
    }
};

} // namespace

std::shared_ptr<SoundClock> SoundClock::steady()
{
    return std::make_shared<SteadyClock>();
}
