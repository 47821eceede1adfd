#pragma once

#include "media/soundclock.h"

#include <atomic>
#include <memory>

// Until when a command of the sound engine may still be carried out: its own deadline, and the
// mark of the commands that the user-interface side has given up on and answered "no answer"
// itself, which it shares with the engine's thread. A command given up on is never carried
// out, however soon the engine's thread comes to it.
class CommandDeadline
{
public:
    CommandDeadline() = default;
    CommandDeadline(SoundDeadline timer, qint64 command,
                    std::shared_ptr<const std::atomic<qint64>> givenUpTo)
        : m_timer(timer), m_command(command), m_givenUpTo(std::move(givenUpTo))
    {}

    bool hasExpired() const
    {
        return m_timer.hasExpired() || (m_givenUpTo && m_command <= m_givenUpTo->load());
    }

private:
    SoundDeadline m_timer;
    qint64 m_command = 0;
    std::shared_ptr<const std::atomic<qint64>> m_givenUpTo;
};
