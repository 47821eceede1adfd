#include "media/soundengine.h"

#include "media/soundcore.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

using Mode = TSoundReport::Mode;
using Reason = TSoundReport::Reason;

TSoundEngine &TSoundEngine::instance()
{
    // Never destroyed: the engine's thread may outlive the program's last event, held by a
    // sound server that does not answer.
    static TSoundEngine *engine = [] {
        auto *made = new TSoundEngine;
        qAddPostRoutine([] { TSoundEngine::instance().shutdown(); });
        return made;
    }();
    return *engine;
}

TSoundEngine::TSoundEngine() = default;
TSoundEngine::~TSoundEngine() = default;

void TSoundEngine::setBackendFactory(BackendFactory factory)
{
    SoundPlugin::factory() = std::move(factory);
}

bool TSoundEngine::hasBackendFactory()
{
    return bool(SoundPlugin::factory());
}

void TSoundEngine::setPluginPath(const QString &path)
{
    SoundPlugin::setPath(path);
}

QString TSoundEngine::pluginPath()
{
    return SoundPlugin::path();
}

namespace {

struct EngineClock
{
    std::shared_ptr<SoundClock> clock = SoundClock::steady();
    // Once read, it stays: timers and deadlines have been made on it.
    bool read = false;
};

EngineClock &theClock()
{
    // Never destroyed, like the back end's factory: the engine's thread may outlive the
    // program's last event.
    static auto *clock = new EngineClock;
    return *clock;
}

} // namespace

void TSoundEngine::setClock(std::shared_ptr<SoundClock> clock)
{
    if (theClock().read || !clock) {
        qWarning("The sound engine's clock is given once, before the engine is first used");
        return;
    }
    theClock().clock = std::move(clock);
}

SoundClock &TSoundEngine::clock()
{
    theClock().read = true;
    return *theClock().clock;
}

void TSoundEngine::start()
{
    if (m_thread || m_shutDown)
        return;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("sound"));
    m_core = new SoundCore(clock(), [this](int unit, qint64 command, const TSoundReport &report) {
        QMetaObject::invokeMethod(
            this, [this, unit, command, report] { deliver(unit, command, report); },
            Qt::QueuedConnection);
    });
    m_core->moveToThread(m_thread);
    QObject::connect(m_thread, &QThread::finished, m_core, &QObject::deleteLater);
    m_thread->start();
    for (const auto &[unit, state] : m_units) {
        if (!state.recordingPath.isEmpty())
            handOnRecording(unit, state);
    }
}

void TSoundEngine::handOnRecording(int unit, const Unit &state)
{
    QMetaObject::invokeMethod(
        m_core,
        [core = m_core, unit, path = state.recordingPath, lengthMs = state.recordingMs] {
            core->setRecording(unit, path, lengthMs);
        },
        Qt::QueuedConnection);
}

void TSoundEngine::prepare()
{
    start();
    if (m_core)
        QMetaObject::invokeMethod(
            m_core, [core = m_core] { core->warmUp(); }, Qt::QueuedConnection);
}

bool TSoundEngine::shutdown(int waitMs)
{
    if (!m_shutDown) {
        m_shutDown = true;
        m_units.clear();
        if (m_thread) {
            // The thread ends once everything has stopped there.
            QMetaObject::invokeMethod(
                m_core,
                [core = m_core] {
                    core->stopAll();
                    QThread::currentThread()->quit();
                },
                Qt::QueuedConnection);
        }
    }
    if (m_thread && m_thread->wait(waitMs)) {
        delete m_thread;
        m_thread = nullptr;
        m_core = nullptr;
    }
    return !m_thread;
}

int TSoundEngine::addUnit(Receiver receive)
{
    const int unit = m_nextUnit++;
    Unit &state = m_units[unit];
    state.receive = std::move(receive);
    state.deadline =
        clock().timer(this, SoundClock::Repeat::Once, [this, unit] { noAnswer(unit); });
    return unit;
}

void TSoundEngine::removeUnit(int unit)
{
    const auto found = m_units.find(unit);
    if (found == m_units.end())
        return;
    // Maybe from inside the unit's own deadline or report: the timer allows for that.
    m_units.erase(found);
    if (m_core)
        QMetaObject::invokeMethod(
            m_core, [core = m_core, unit] { core->removeUnit(unit); }, Qt::QueuedConnection);
}

void TSoundEngine::command(int unit, Command work)
{
    const auto found = m_units.find(unit);
    if (found == m_units.end() || m_shutDown)
        return;
    start();
    const qint64 command = m_nextCommand++;
    Unit &state = found->second;
    state.lastSent = command;
    if (!state.deadline->isActive()) {
        state.waiting = command;
        state.deadline->start(answerMs);
    }
    // This side gives up on every command sent at the first waiting one's time, and the
    // engine's thread a little before, so that a command this side has answered never sounds
    // afterwards; and it never carries out one that this side has given up on.
    const CommandDeadline deadline(
        SoundDeadline(clock(), std::max<qint64>(0, state.deadline->remainingMs() - 100)), command,
        state.givenUpTo);
    QMetaObject::invokeMethod(
        m_core,
        [core = m_core, work = std::move(work), unit, command, deadline] {
            work(*core, unit, command, deadline);
            core->keepBeat();
        },
        Qt::QueuedConnection);
}

void TSoundEngine::deliver(int unit, qint64 command, TSoundReport report)
{
    const auto found = m_units.find(unit);
    if (found == m_units.end())
        return;
    Unit &state = found->second;
    if (command != 0 && command <= state.givenUpTo->load()) {
        // The engine has answered this command already. What the engine did with it comes
        // anyway, so that this side follows the sound; a late failure that changes nothing
        // says nothing new, and one that does is no new message.
        if (report.reason == Reason::Failed) {
            if (report.mode == state.last.mode)
                return;
            report.reason = Reason::Progress;
            report.error = TSoundError::NoError;
        }
    }
    if (command != 0 && command >= state.waiting && state.deadline->isActive()) {
        // Answered; a command sent after it waits anew.
        state.deadline->stop();
        if (command < state.lastSent) {
            state.waiting = command + 1;
            state.deadline->start(answerMs);
        }
    }
    state.last = report;
    // The receiver may end its unit.
    const Receiver receive = state.receive;
    receive(report);
}

void TSoundEngine::noAnswer(int unit)
{
    const auto found = m_units.find(unit);
    if (found == m_units.end())
        return;
    found->second.givenUpTo->store(m_nextCommand - 1);
    // Stopped where the engine last said it stood, with the take it last had; what this side
    // was told, which a late report is judged against.
    TSoundReport report = found->second.last;
    report.mode = Mode::Stopped;
    report.reason = Reason::Failed;
    report.error = TSoundError::NoAnswer;
    report.level = 0;
    found->second.last = report;
    const Receiver receive = found->second.receive;
    receive(report);
}

void TSoundEngine::setRecording(int unit, const QString &path, qint64 lengthMs)
{
    const auto found = m_units.find(unit);
    if (found == m_units.end() || m_shutDown)
        return;
    found->second.recordingPath = path;
    found->second.recordingMs = lengthMs;
    if (m_core)
        handOnRecording(unit, found->second);
}

void TSoundEngine::play(int unit)
{
    command(unit, [](SoundCore &core, int unit, qint64 command, CommandDeadline deadline) {
        if (RecordingPlayer *player = core.player(unit)) {
            if (!deadline.hasExpired())
                core.quietOthers(unit);
            player->play(command, deadline);
        }
    });
}

void TSoundEngine::pauseOrResume(int unit)
{
    command(unit, [](SoundCore &core, int unit, qint64 command, CommandDeadline deadline) {
        if (RecordingPlayer *player = core.player(unit)) {
            if (player->paused() && !deadline.hasExpired())
                core.quietOthers(unit);
            player->pauseOrResume(command, deadline);
        }
    });
}

void TSoundEngine::rewind(int unit)
{
    command(unit, [](SoundCore &core, int unit, qint64 command, CommandDeadline) {
        if (RecordingPlayer *player = core.player(unit))
            player->rewind(command);
    });
}

void TSoundEngine::seek(int unit, qint64 ms)
{
    command(unit, [ms](SoundCore &core, int unit, qint64 command, CommandDeadline) {
        if (RecordingPlayer *player = core.player(unit))
            player->seek(command, ms);
    });
}

void TSoundEngine::setSpeed(int unit, double speed)
{
    command(unit, [speed](SoundCore &core, int unit, qint64 command, CommandDeadline) {
        if (RecordingPlayer *player = core.player(unit))
            player->setSpeed(command, speed);
    });
}

void TSoundEngine::record(int unit)
{
    command(unit, [](SoundCore &core, int unit, qint64 command, CommandDeadline deadline) {
        core.recorder(unit).record(command, deadline);
    });
}

void TSoundEngine::playBack(int unit)
{
    command(unit, [](SoundCore &core, int unit, qint64 command, CommandDeadline deadline) {
        if (!deadline.hasExpired())
            core.quietOthers(unit);
        core.recorder(unit).playBack(command, deadline);
    });
}

void TSoundEngine::stop(int unit)
{
    command(unit, [](SoundCore &core, int unit, qint64 command, CommandDeadline) {
        core.recorder(unit).stop(command);
    });
}

TPlayerUnit::TPlayerUnit(const QString &path, qint64 lengthMs, TSoundEngine::Receiver receive)
{
    TSoundEngine &engine = TSoundEngine::instance();
    m_unit = engine.addUnit(std::move(receive));
    engine.setRecording(m_unit, path, lengthMs);
}

TPlayerUnit::~TPlayerUnit()
{
    TSoundEngine::instance().removeUnit(m_unit);
}

TRecorderUnit::TRecorderUnit(TSoundEngine::Receiver receive)
{
    m_unit = TSoundEngine::instance().addUnit(std::move(receive));
}

TRecorderUnit::~TRecorderUnit()
{
    TSoundEngine::instance().removeUnit(m_unit);
}
