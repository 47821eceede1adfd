#pragma once

#include "media/commanddeadline.h"
#include "media/soundplugin.h"

#include <atomic>
#include <functional>
#include <memory>

// A unit's open under way on the devices' thread: the last command that waits on it, and its
// deadline. A later open, or a command that calls it off, makes it stale: its stream, when it
// comes, is closed unheard, as it is when the unit has gone meanwhile.
class PendingOpen
{
public:
    using Done = std::function<void(qint64 command, std::unique_ptr<TSoundStream>, TSoundError)>;

    // Opens the default output (which plays first at once) or input; done runs on the
    // engine's thread with the last command that waits on it, unless the open has become
    // stale. It may run at once.
    void begin(SoundPlugin &plugin, bool input, const TSoundFormat &format, qint64 command,
               const CommandDeadline &deadline, QByteArray first, Done done)
    {
        const qint64 id = ++*m_current;
        m_waiting = id;
        m_command = command;
        m_deadline = deadline;
        if (m_wanted)
            *m_wanted = false;
        m_wanted = std::make_shared<std::atomic<bool>>(true);
        auto opened = [this, current = std::weak_ptr(m_current), id,
                       done = std::move(done)](std::unique_ptr<TSoundStream> stream,
                                               TSoundError error) {
            const std::shared_ptr<qint64> alive = current.lock();
            if (!alive || m_waiting != id)
                return;
            m_waiting = 0;
            done(m_command, std::move(stream), error);
        };
        if (input)
            plugin.openInput(format, deadline, std::move(opened));
        else
            plugin.openOutput(format, deadline, std::move(first),
                              [wanted = m_wanted] { return wanted->load(); }, std::move(opened));
    }

    bool active() const { return m_waiting != 0; }
    // A later command waits on the open as well; the report that answers it answers both.
    void join(qint64 command) { m_command = command; }
    // Calls the open off; the last command that waited on it, which the caller answers.
    qint64 cancel()
    {
        m_waiting = 0;
        if (m_wanted)
            *m_wanted = false;
        return m_command;
    }
    // The open waits beyond its deadline: the engine answers it itself, as the open may never
    // come back from a sound server that does not answer.
    bool overdue() const { return active() && m_deadline.hasExpired(); }

private:
    // Counts the opens; shared with their answers, which find the unit gone when it is.
    std::shared_ptr<qint64> m_current = std::make_shared<qint64>(0);
    qint64 m_waiting = 0;
    qint64 m_command = 0;
    CommandDeadline m_deadline;
    // Read on the devices' thread: whether the output may start to play there.
    std::shared_ptr<std::atomic<bool>> m_wanted;
};
