#pragma once

// A clock for the sound engine that stands still until the test moves it on, so that a test of
// what the engine does over seconds or minutes (a command's deadline, a late command, a silent
// microphone, the longest take) takes no time and comes out the same at every run.
//
// Moving it on runs every timer that falls due on the way, in the order they fall due, each at
// its own time: one of the test's own thread at once, one of the engine's thread on that thread,
// which the clock then waits for, with all the thread has been sent before it. A thread that
// sleeps on the clock (a scripted open that does not answer) misses the beats that fall due
// meanwhile and takes one of them once it wakes, as a busy thread does with Qt's timers; the
// clock does not wait for it.
#include "media/soundclock.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class ManualClock final : public SoundClock
{
public:
    qint64 nowMs() const override { return m_now.load(); }

    std::unique_ptr<Timer> timer(QObject *context, Repeat repeat,
                                 std::function<void()> fire) override
    {
        auto entry = std::make_shared<Entry>();
        entry->context = context;
        entry->once = repeat == Repeat::Once;
        entry->fire = std::move(fire);
        std::lock_guard lock(m_lock);
        entry->order = m_made++;
        m_entries.push_back(entry);
        return std::make_unique<ManualTimer>(this, entry);
    }

    // From the test's thread: moves time on by ms, running what falls due on the way.
    void advance(qint64 ms)
    {
        const qint64 target = nowMs() + std::max<qint64>(0, ms);
        settle();
        for (;;) {
            std::shared_ptr<Entry> next;
            qint64 at = target;
            {
                std::unique_lock lock(m_lock);
                for (const std::shared_ptr<Entry> &entry : m_entries) {
                    if (entry->active && entry->due <= at &&
                        (!next || entry->due < next->due ||
                         (entry->due == next->due && entry->order < next->order))) {
                        next = entry;
                        at = entry->due;
                    }
                }
                for (const Sleeper &sleeper : m_sleepers) {
                    if (sleeper.until < at) {
                        next.reset();
                        at = sleeper.until;
                    }
                }
                m_now = std::max(m_now.load(), at);
                m_changed.notify_all();
                // Those that wake now are awake before anything else happens at this time.
                m_changed.wait(lock, [this] {
                    return std::none_of(m_sleepers.begin(), m_sleepers.end(),
                                        [this](const Sleeper &s) { return s.until <= m_now; });
                });
            }
            if (next)
                fire(next);
            settle();
            QCoreApplication::sendPostedEvents();
            if (!next && nowMs() >= target) {
                bool due = false;
                std::lock_guard lock(m_lock);
                for (const std::shared_ptr<Entry> &entry : m_entries)
                    due = due || (entry->active && entry->due <= target);
                if (!due)
                    break;
            }
        }
        settle();
        QCoreApplication::sendPostedEvents();
    }

    // From the test's thread, without moving time on: every other thread with a timer on the
    // clock (or known to it by one) has done all it was sent, or sleeps on the clock.
    void settle()
    {
        std::vector<QPointer<QObject>> contexts;
        {
            std::lock_guard lock(m_lock);
            std::vector<QThread *> threads;
            for (const std::shared_ptr<Entry> &entry : m_entries) {
                QObject *context = entry->context;
                if (!context || context->thread() == QThread::currentThread() ||
                    std::find(threads.begin(), threads.end(), context->thread()) != threads.end())
                    continue;
                threads.push_back(context->thread());
                contexts.emplace_back(context);
            }
        }
        // Twice over, for work that one thread hands to another and back (the engine's open
        // to the devices' thread, and what it opened back to the engine).
        for (int round = 0; round < 2 * int(contexts.size()); ++round) {
            const QPointer<QObject> &context = contexts[size_t(round) % contexts.size()];
            if (!context)
                continue;
            QThread *thread = context->thread();
            auto done = std::make_shared<bool>(false);
            QMetaObject::invokeMethod(
                context,
                [this, done] {
                    std::lock_guard lock(m_lock);
                    *done = true;
                    m_changed.notify_all();
                },
                Qt::QueuedConnection);
            std::unique_lock lock(m_lock);
            while (!m_changed.wait_for(lock, std::chrono::milliseconds(20), [&] {
                return *done || sleeping(thread) || !thread->isRunning();
            })) {
            }
        }
    }

    // From a thread other than the test's: waits until the clock has moved on ms.
    void sleep(qint64 ms)
    {
        std::unique_lock lock(m_lock);
        const Sleeper sleeper{QThread::currentThread(), m_now + ms, m_made++};
        m_sleepers.push_back(sleeper);
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_now >= sleeper.until; });
        std::erase_if(m_sleepers, [&](const Sleeper &s) { return s.order == sleeper.order; });
        m_changed.notify_all();
    }

private:
    struct Entry
    {
        QPointer<QObject> context;
        bool once = true;
        std::function<void()> fire;
        qint64 order = 0;
        bool active = false;
        int intervalMs = 0;
        qint64 due = 0;
        // Sent to the context's thread and not yet run there.
        bool sent = false;
    };
    struct Sleeper
    {
        QThread *thread;
        qint64 until;
        qint64 order;
    };

    class ManualTimer final : public Timer
    {
    public:
        ManualTimer(ManualClock *clock, std::shared_ptr<Entry> entry)
            : m_clock(clock), m_entry(std::move(entry))
        {}
        ~ManualTimer() override
        {
            // Maybe from inside its own function, which holds the entry while it runs.
            std::lock_guard lock(m_clock->m_lock);
            m_entry->active = false;
            m_entry->sent = false;
            std::erase(m_clock->m_entries, m_entry);
        }
        void start(int ms) override
        {
            std::lock_guard lock(m_clock->m_lock);
            m_entry->active = true;
            m_entry->sent = false;
            m_entry->intervalMs = std::max(1, ms);
            m_entry->due = m_clock->m_now + std::max(0, ms);
        }
        void stop() override
        {
            std::lock_guard lock(m_clock->m_lock);
            m_entry->active = false;
            m_entry->sent = false;
        }
        bool isActive() const override
        {
            std::lock_guard lock(m_clock->m_lock);
            return m_entry->active;
        }
        qint64 remainingMs() const override
        {
            std::lock_guard lock(m_clock->m_lock);
            return m_entry->active ? std::max<qint64>(0, m_entry->due - m_clock->m_now) : 0;
        }

    private:
        ManualClock *m_clock;
        std::shared_ptr<Entry> m_entry;
    };

    bool sleeping(QThread *thread) const
    {
        return std::any_of(m_sleepers.begin(), m_sleepers.end(),
                           [thread](const Sleeper &s) { return s.thread == thread; });
    }

    void fire(const std::shared_ptr<Entry> &entry)
    {
        std::unique_lock lock(m_lock);
        if (!entry->active || !entry->context)
            return;
        if (entry->once)
            entry->active = false;
        else
            entry->due += entry->intervalMs;
        if (entry->context->thread() == QThread::currentThread()) {
            const std::function<void()> fire = entry->fire;
            lock.unlock();
            fire();
            return;
        }
        // One beat waits at a time, as Qt's timers do on a busy thread.
        if (entry->sent)
            return;
        entry->sent = true;
        QMetaObject::invokeMethod(
            entry->context,
            [this, weak = std::weak_ptr<Entry>(entry)] {
                std::function<void()> fire;
                {
                    std::lock_guard lock(m_lock);
                    const std::shared_ptr<Entry> entry = weak.lock();
                    if (!entry || !entry->sent)
                        return;
                    entry->sent = false;
                    fire = entry->fire;
                }
                fire();
            },
            Qt::QueuedConnection);
    }

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::atomic<qint64> m_now{0};
    qint64 m_made = 0;
    std::vector<std::shared_ptr<Entry>> m_entries;
    std::vector<Sleeper> m_sleepers;
};
