#include "media/soundcore.h"

SoundCore::SoundCore(SoundClock &clock, Report report)
    : m_clock(clock), m_report(std::move(report)),
      m_beat(clock.timer(this, SoundClock::Repeat::Every, [this] { beat(); }))
{}

SoundCore::~SoundCore()
{
    stopAll();
}

void SoundCore::warmUp()
{
    if (TSoundBackend *backend = m_plugin.backend())
        backend->prepare();
}

void SoundCore::setRecording(int unit, const QString &path, qint64 lengthMs)
{
    m_players[unit] = std::make_unique<RecordingPlayer>(
        m_plugin, m_clock,
        [this, unit](qint64 command, const TSoundReport &report) {
            m_report(unit, command, report);
        },
        path, lengthMs);
}

void SoundCore::removeUnit(int unit)
{
    m_players.erase(unit);
    m_recorders.erase(unit);
}

void SoundCore::stopAll()
{
    m_players.clear();
    m_recorders.clear();
    m_beat->stop();
    m_plugin.release();
}

RecordingPlayer *SoundCore::player(int unit)
{
    const auto found = m_players.find(unit);
    return found == m_players.end() ? nullptr : found->second.get();
}

TakeRecorder &SoundCore::recorder(int unit)
{
    std::unique_ptr<TakeRecorder> &recorder = m_recorders[unit];
    if (!recorder) {
        recorder = std::make_unique<TakeRecorder>(
            m_plugin, m_clock, [this, unit](qint64 command, const TSoundReport &report) {
                m_report(unit, command, report);
            });
    }
    return *recorder;
}

void SoundCore::quietOthers(int unit)
{
    for (auto &[other, player] : m_players) {
        if (other != unit)
            player->quiet();
    }
    for (auto &[other, recorder] : m_recorders) {
        if (other != unit)
            recorder->quiet();
    }
}

void SoundCore::keepBeat()
{
    if (!m_beat->isActive())
        m_beat->start(beatMs);
}

void SoundCore::beat()
{
    bool needed = false;
    for (auto &[unit, player] : m_players)
        needed = player->tick() || needed;
    for (auto &[unit, recorder] : m_recorders)
        needed = recorder->tick() || needed;
    if (!needed)
        m_beat->stop();
}
