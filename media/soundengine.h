#pragma once

#include "media/commanddeadline.h"
#include "media/soundbackend.h"
#include "media/soundclock.h"
#include "media/soundreport.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

class SoundCore;
class QThread;

// The one owner of all sound: the listening recording and the recorders' takes, their
// streams and their state live on a thread of the engine's own, which alone talks to the
// sound library (loaded there from the sound plugin). The user-interface thread sends
// commands and gets reports back as events; it never waits on the sound server. A command
// that gets no answer within answerMs is answered by the engine itself with NoAnswer. When the
// thread comes to it too late, a command that would start sound (Play, resume, Record, Play
// back) is dropped; one that stops or changes it is carried out, and its report, like every
// later one, brings this side back to what the sound does.
class TSoundEngine final : public QObject
{
public:
    static constexpr int answerMs = 2000;
    static constexpr int progressMs = TSoundReport::progressMs;
    static constexpr qint64 longestTakeMs = TSoundReport::longestTakeMs;

    // The one engine of the program; made at the first call, on the user-interface thread.
    static TSoundEngine &instance();

    // What makes the back end on the engine's thread; the sound plugin's by default. Tests
    // give their own before the engine starts.
    using BackendFactory = std::function<std::unique_ptr<TSoundBackend>()>;
    static void setBackendFactory(BackendFactory factory);
    static bool hasBackendFactory();
    // Where the sound plugin is looked for first (a test names the one it built); the plugin
    // that would be loaded, empty when there is none.
    static void setPluginPath(const QString &path);
    static QString pluginPath();
    // The clock that both sides read: the beat, the reports' intervals, the microphone's
    // silence, the take's length against the time it took, and the wait for an answer. The
    // machine's steady clock by default; a test gives its own before the engine is first used.
    static void setClock(std::shared_ptr<SoundClock> clock);
    static SoundClock &clock();

    // Starts the thread, at the first command; the back end is loaded there when a command
    // first needs it.
    void start();
    // Starts the thread, which loads the back end and connects to the sound system at once;
    // called once the program is up, so that the first Play is heard at once.
    void prepare();
    // Ends all sound and the thread, waiting at most waitMs for it; whether the thread has
    // ended. A sound server that does not answer may hold it: the program then ends without
    // tearing down what the thread may still reach (see main). Called again, it waits again.
    bool shutdown(int waitMs = 1000);

    // What takes a unit's reports, on this thread.
    using Receiver = std::function<void(const TSoundReport &)>;

private:
    // Only a unit's own handle (TPlayerUnit, TRecorderUnit) sends its commands.
    friend class TPlayerUnit;
    friend class TRecorderUnit;

    // A unit that reports to receive on this thread, until it is removed.
    int addUnit(Receiver receive);
    void removeUnit(int unit);

    // The player's recording, already looked at: its path and length. Kept until the thread
    // runs, so that start-up makes no thread.
    void setRecording(int unit, const QString &path, qint64 lengthMs);
    // Plays from where the recording stands (from the start after the end); resumes a pause.
    void play(int unit);
    // Pauses while playing, resumes while paused, else nothing.
    void pauseOrResume(int unit);
    // Stops and stands at the start.
    void rewind(int unit);
    // Moves to a place in the recording: playing goes on from there, paused or stopped stays so.
    void seek(int unit, qint64 ms);
    // Plays the recording at a speed (0.75 is slower), at the voice's own pitch; from the place
    // heard now when playing.
    void setSpeed(int unit, double speed);
    // A recorder: a new take from the default input, replacing the last one once the new one
    // has begun; playing the take back; stopping either, keeping the take.
    void record(int unit);
    void playBack(int unit);
    void stop(int unit);

    TSoundEngine();
    ~TSoundEngine() override;

    // Every command waits for an answer: its first report, or NoAnswer from the engine. What
    // the engine's thread does for it, given the unit, the command's number and its deadline.
    using Command =
        std::function<void(SoundCore &, int unit, qint64 command, CommandDeadline deadline)>;
    void command(int unit, Command work);
    // A report from the engine's thread, on this one.
    void deliver(int unit, qint64 command, TSoundReport report);
    void noAnswer(int unit);
    struct Unit;
    void handOnRecording(int unit, const Unit &state);

    struct Unit
    {
        Receiver receive;
        // The last report, whose place and take the engine's own answer keeps.
        TSoundReport last;
        // The player's recording, handed to the engine's thread once it runs.
        QString recordingPath;
        qint64 recordingMs = 0;
        // The first command that waits for a report, and when the engine stops waiting.
        qint64 waiting = 0;
        qint64 lastSent = 0;
        std::unique_ptr<SoundClock::Timer> deadline;
        // Commands that this side has given up on and answered itself, shared with the
        // engine's thread, which never carries them out; their late reports are not shown.
        std::shared_ptr<std::atomic<qint64>> givenUpTo = std::make_shared<std::atomic<qint64>>(0);
    };
    std::map<int, Unit> m_units;
    int m_nextUnit = 1;
    qint64 m_nextCommand = 1;
    bool m_shutDown = false;
    QThread *m_thread = nullptr;
    SoundCore *m_core = nullptr;
};

// The listening recording's player as a unit of the sound engine, from its making to its end
// (the sound stops with it): only the player's own commands.
class TPlayerUnit
{
public:
    // The recording, already looked at: its path and length.
    TPlayerUnit(const QString &path, qint64 lengthMs, TSoundEngine::Receiver receive);
    ~TPlayerUnit();
    TPlayerUnit(const TPlayerUnit &) = delete;
    TPlayerUnit &operator=(const TPlayerUnit &) = delete;

    void play() { TSoundEngine::instance().play(m_unit); }
    void pauseOrResume() { TSoundEngine::instance().pauseOrResume(m_unit); }
    void rewind() { TSoundEngine::instance().rewind(m_unit); }
    void seek(qint64 ms) { TSoundEngine::instance().seek(m_unit, ms); }
    void setSpeed(double speed) { TSoundEngine::instance().setSpeed(m_unit, speed); }

private:
    int m_unit = 0;
};

// One recorder as a unit of the sound engine, from its making to its end (its take and its
// sound go with it): only the recorder's own commands.
class TRecorderUnit
{
public:
    explicit TRecorderUnit(TSoundEngine::Receiver receive);
    ~TRecorderUnit();
    TRecorderUnit(const TRecorderUnit &) = delete;
    TRecorderUnit &operator=(const TRecorderUnit &) = delete;

    void record() { TSoundEngine::instance().record(m_unit); }
    void playBack() { TSoundEngine::instance().playBack(m_unit); }
    void stop() { TSoundEngine::instance().stop(m_unit); }

private:
    int m_unit = 0;
};
