#pragma once

#include "media/commanddeadline.h"
#include "media/outputend.h"
#include "media/pendingopen.h"
#include "media/playerfeed.h"
#include "media/soundclock.h"
#include "media/soundreport.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class SoundPlugin;

// The listening recording's player on the engine's thread: the machine of its modes (stopped,
// playing, paused), which drives its feed into an output opened at each Play from a stop.
//
// Where it stands is always known: while an output is open, the place of what the output is
// playing; while none is, the place kept. An output that has gone is let go of at the first
// look, keeping the place it had reached, so that a move or a change of speed made then is the
// place and speed that the next Play starts from.
class RecordingPlayer
{
public:
    using Report = std::function<void(qint64 command, const TSoundReport &)>;
    using Mode = TSoundReport::Mode;
    using Reason = TSoundReport::Reason;

    RecordingPlayer(SoundPlugin &plugin, const SoundClock &clock, Report report,
                    const QString &path, qint64 lengthMs);
    ~RecordingPlayer();

    // The commands, each with its number for the report that answers it. A Play or a resume
    // that comes after its deadline is dropped, with NoAnswer; every other command stops or
    // changes the sound and is carried out whenever it comes.
    void play(qint64 command, CommandDeadline deadline);
    void pauseOrResume(qint64 command, CommandDeadline deadline);
    void rewind(qint64 command);
    void seek(qint64 command, qint64 ms);
    void setSpeed(qint64 command, double speed);
    // Another unit begins to sound: playing pauses, as the learner's Pause would.
    void quiet();
    bool paused() const { return m_mode == Mode::Paused; }

    // The engine's beat: hands more on, notices the end or a lost output; whether it still
    // needs the beat.
    bool tick();

private:
    qint64 place();
    // Of what the output holds or has left to play, the bytes that are the recording's.
    qint64 feedBytes(qint64 outputBytes) const;
    void tell(qint64 command, Reason reason, TSoundError error = TSoundError::NoError);
    // Lets go of an output that has gone: playing, that is a failure; paused stays paused.
    void noticeLoss();
    void letGoOfOutput();
    void start(qint64 command, CommandDeadline deadline, Reason reason);
    // Plays on from a place (or from where it is) at a speed, in place of what waits at the
    // output.
    void change(std::optional<qint64> placeMs, double speed);
    void fill();
    // Fades out what the output was about to play, which it then plays before it pauses or
    // closes; the place heard where the fade begins.
    qint64 fadeOut();
    void pause(qint64 command);
    // Pause while the output opens: answers command.
    void pauseOpening(qint64 command);
    void resumeOutput();

    SoundPlugin &m_plugin;
    const SoundClock &m_clock;
    Report m_report;
    QString m_path;
    qint64 m_lengthMs = 0;
    Mode m_mode = Mode::Stopped;
    double m_speed = 1;
    // Where the recording stands while no output is open.
    qint64 m_placeMs = 0;
    // Played to the end: the place said is the length, and Play starts from the start.
    bool m_atEnd = false;
    // Made at the first Play and kept.
    std::unique_ptr<PlayerFeed> m_feed;
    // Open while playing or paused, unless it has gone.
    std::unique_ptr<TSoundStream> m_output;
    OutputEnd m_end;
    // Paused: the fade out is still in the output's queue, which pauses once it has played it.
    bool m_pausing = false;
    QByteArray m_fade;
    // Outputs closed by Prev, playing their fade out.
    FadingOutputs m_closing;
    // When the place was last said while playing, on the engine's clock.
    qint64 m_progressAtMs = 0;
    // The output that a Play or resume opens. Last, so that its answer finds the player whole
    // until the player has gone.
    PendingOpen m_open;
};
