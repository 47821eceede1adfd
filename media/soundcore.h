#pragma once

#include "media/recordingplayer.h"
#include "media/soundclock.h"
#include "media/soundplugin.h"
#include "media/takerecorder.h"

#include <QMutex>
#include <QObject>

#include <map>
#include <memory>

// The engine's state on the engine's thread: the sound library, the listening recording's
// player and the recorders, each a unit that reports on its own, and the beat that drives
// them while something sounds or records, on the engine's clock. Every function runs on that
// thread.
class SoundCore final : public QObject
{
public:
    // The engine's beat while something plays or records.
    static constexpr int beatMs = 50;

    using Report = std::function<void(int unit, qint64 command, const TSoundReport &)>;
    SoundCore(SoundClock &clock, Report report);
    ~SoundCore() override;

    // Loads the sound library and connects to the sound system ahead of the first Play.
    void warmUp();
    void setRecording(int unit, const QString &path, qint64 lengthMs);
    void removeUnit(int unit);
    // Ends all sound and lets go of the sound library.
    void stopAll();

    // The unit's player, null when it has no recording; its recorder, made at its first use.
    RecordingPlayer *player(int unit);
    TakeRecorder &recorder(int unit);
    // One sound at a time: before a unit begins to sound, the player pauses and a take playing
    // back stops, in every other unit.
    void quietOthers(int unit);
    // Keeps the beat going after a command, for as long as a unit needs it.
    void keepBeat();

private:
    void beat();

    SoundClock &m_clock;
    Report m_report;
    std::unique_ptr<SoundClock::Timer> m_beat;
    // Where the devices' thread hands its work back, while the core is there to take it.
    struct PostBox
    {
        explicit PostBox(SoundCore *core) : core(core) {}
        QMutex lock;
        SoundCore *core;
    };
    std::shared_ptr<PostBox> m_postBox;
    SoundPlugin m_plugin;
    std::map<int, std::unique_ptr<RecordingPlayer>> m_players;
    std::map<int, std::unique_ptr<TakeRecorder>> m_recorders;
};
