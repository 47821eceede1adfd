#include "media/soundcore.h"

#include <QMutex>

SoundCore::SoundCore(SoundClock &clock, Report report)
    : m_clock(clock), m_report(std::move(report)),
      m_beat(clock.timer(this, SoundClock::Repeat::Every, [this] { beat(); })),
      m_postBox(std::make_shared<PostBox>(this)),
      // What the devices' thread opened comes back here, after what is queued, and the beat
      // then goes on for the stream; not once the core has gone.
      m_plugin([box = m_postBox](std::function<void()> work) {
          const QMutexLocker lock(&box->lock);
          if (SoundCore *core = box->core) {
              QMetaObject::invokeMethod(
                  core,
                  [core, work = std::move(work)] {
                      work();
                      core->keepBeat();
                  },
                  Qt::QueuedConnection);
          }
      },
      &clock)
{}

SoundCore::~SoundCore()
{
    {
        const QMutexLocker lock(&m_postBox->lock);
        m_postBox->core = nullptr;
    }
    stopAll();
}

void SoundCore::warmUp()
{
    m_plugin.prepare();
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
