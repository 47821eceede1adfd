// The recording device on a real sound server, as a school computer has one: what reaches the
// server's output is recorded from its monitor and compared with the recording. Runs in a
// desktop session of its own (session.sh), whose sound server plays to a null output.
//
// The test recording is a rising tone, 300 Hz at its start and 100 Hz higher every tenth of
// a second, so the pitch heard tells where in the recording the sound is.
#include "media/recordingdevice.h"
#include "system/soundoutput.h"
#include "soundmonitor.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QScopeGuard>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr double startHz = 300;
constexpr double hzPerSecond = 1000;
constexpr double seconds = 4;

// The pitch that the recording plays at a place in it.
double pitchAt(qint64 ms)
{
    return startHz + hzPerSecond * double(ms) / 1000;
}

// 50 ms of the samples from the first of the offsets (in ms) whose piece holds no stutter of
// the server; the last one tried when all do.
QList<qint16> steadyPiece(const QList<qint16> &samples, std::initializer_list<int> offsetsMs)
{
    QList<qint16> piece;
    for (const int ms : offsetsMs) {
        piece = samples.mid(qsizetype(ms) * monitorRate / 1000, monitorRate / 20);
        if (!holdsStutter(piece))
            break;
    }
    return piece;
}

// The steps recording: second k plays a steady stepPitch(k).
constexpr int stepCount = 12;
double stepPitch(int second)
{
    return 400 + 100 * second;
}

// What was heard, a tenth of a second at a time: the step each tenth's pitch is within 3 % of,
// or -1, also for a tenth that holds a stutter of the server (which would otherwise pass for a
// tenth of the step above or below). Where each step begins tells how long each step was heard.
struct HeardSteps
{
    QList<int> tenths;
    QList<double> pitches;
    QList<bool> stutters;

    explicit HeardSteps(const QList<qint16> &samples)
    {
        const qsizetype tenth = monitorRate / 10;
        for (qsizetype from = 0; from + tenth <= samples.size(); from += tenth) {
            const QList<qint16> heard = samples.mid(from, tenth);
            const double pitch = pitchOf(heard);
            const bool stutter = holdsStutter(heard);
            int step = -1;
            for (int k = 0; k < stepCount && !stutter; ++k) {
                if (std::abs(pitch - stepPitch(k)) <= 0.03 * stepPitch(k))
                    step = k;
            }
            tenths << step;
            pitches << pitch;
            stutters << stutter;
        }
    }
    // Where a step begins, from a tenth on: its first two tenths in a row, so that a lone
    // tenth of a stutter is no beginning; -1 when it never does.
    qsizetype startOf(int step, qsizetype from = 0) const
    {
        for (qsizetype i = std::max<qsizetype>(0, from); i + 1 < tenths.size(); ++i) {
            if (tenths[i] == step && tenths[i + 1] == step)
                return i;
        }
        return -1;
    }
    // How many tenths a step lasted, from its beginning (from a tenth on) to the next step's,
    // so that a stutter of a busy machine inside it does not cut it short; 0 when it was not
    // heard whole. A step counts only when most of its tenths were heard at its pitch.
    int lasting(int step, qsizetype from = 0) const
    {
        const qsizetype first = startOf(step, from);
        const qsizetype next = first < 0 ? -1 : startOf(step + 1, first + 1);
        if (next < 0 || 2 * tenths.mid(first, next - first).count(step) <= next - first)
            return 0;
        return int(next - first);
    }
    // Each tenth as its step and pitch (~ before a stutter), for a failure's message.
    QString describe() const
    {
        QStringList words;
        for (qsizetype i = 0; i < tenths.size(); ++i)
            words << QStringLiteral("%1%2:%3")
                         .arg(stutters[i] ? "~" : "")
                         .arg(tenths[i])
                         .arg(qRound(pitches[i]));
        return words.join(u' ');
    }
};

// The longest silence among samples, in milliseconds.
int longestSilenceMs(const QList<qint16> &samples)
{
    qsizetype longest = 0, now = 0;
    for (qint16 sample : samples) {
        now = std::abs(sample) < soundThreshold ? now + 1 : 0;
        longest = std::max(longest, now);
    }
    return int(longest * 1000 / monitorRate);
}

} // namespace

class TestSound : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void playsPausesResumesAndRewinds();
    void playsToTheEndAndAgain();
    void movesAndPlaysSlowerAsHeard();
    void serverGoneWhilePlayingThenBack();
    void followsTheDefaultOutput();
    void playWhileTheServerIsGone();
    void playWhileTheServerDoesNotAnswer();
    void noSoundOutput();
    void monitorJudgesSamplesReceived();
    void stepsReadThroughAStutter();
    void movedWhilePausedOnALostOutput();

private:
    // Plays, and waits for the engine's answer.
    void play();
    // The last report of a change, not of progress.
    TSoundReport lastChange() const
    {
        for (auto report = m_reports.crbegin(); report != m_reports.crend(); ++report) {
            if (report->reason != TSoundReport::Reason::Progress)
                return *report;
        }
        return {};
    }
    QTemporaryDir m_folder;
    QString m_recording;
    QString m_steps;
    std::unique_ptr<TRecordingDevice> m_device;
    QList<TSoundReport> m_reports;
    // Reports that playing ended by itself: at the end or for a failure.
    int m_notices = 0;
};

void TestSound::initTestCase()
{
    QVERIFY2(!qEnvironmentVariable("SORAVIN_SESSION").isEmpty(),
             "run in a desktop session: tests/session.sh tst_sound");
    TSoundEngine::setPluginPath(QStringLiteral(SORAVIN_PLUGIN));
    // Connected to the sound server before the first Play, as the program is once it is up.
    TSoundEngine::instance().prepare();
    m_recording = m_folder.filePath("rising.mp3");
    QProcess sox;
    sox.start("sox",
              {"-n", "-r", "44100", "-c", "1", m_recording, "synth", QString::number(seconds),
               "sine", QStringLiteral("%1:%2").arg(startHz).arg(startHz + hzPerSecond * seconds),
               "vol", "0.5"});
    QVERIFY2(sox.waitForFinished(20000) && sox.exitCode() == 0, sox.readAllStandardError());

    // The steps: a steady tone a second at a time, stepping up in pitch each second.
    QByteArray samples;
    double phase = 0;
    for (int i = 0; i < stepCount * monitorRate; ++i) {
        phase += 2 * M_PI * stepPitch(i / monitorRate) / monitorRate;
        const auto sample = qint16(12000 * std::sin(phase));
        samples.append(reinterpret_cast<const char *>(&sample), 2);
    }
    const QString raw = m_folder.filePath("steps.raw");
    QFile file(raw);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(samples) == samples.size());
    file.close();
    m_steps = m_folder.filePath("steps.mp3");
    sox.start("sox", {"-t", "raw", "-r", QString::number(monitorRate), "-e", "signed", "-b", "16",
                      "-c", "1", raw, "-C", "192", m_steps});
    QVERIFY2(sox.waitForFinished(20000) && sox.exitCode() == 0, sox.readAllStandardError());
}

void TestSound::init()
{
    m_notices = 0;
    m_reports.clear();
    m_device = std::make_unique<TRecordingDevice>();
    m_device->setReportReceiver([this](const TSoundReport &report) {
        m_reports << report;
        using Reason = TSoundReport::Reason;
        if (report.reason == Reason::AtEnd || report.reason == Reason::Failed)
            ++m_notices;
    });
    QCOMPARE(m_device->open(m_recording), 0);
    QVERIFY(m_device->canPlay());
}

void TestSound::play()
{
    const qsizetype before = m_reports.size();
    m_device->play();
    QTRY_VERIFY_WITH_TIMEOUT(m_reports.size() > before, TSoundEngine::answerMs + 2000);
}

void TestSound::cleanup()
{
    m_device.reset();
    session("--sound-resume");
    // Whatever a test did to the sound server, the next one has it back.
    QProcess info;
    info.start("pactl", {"info"});
    if (!info.waitForFinished(5000) || info.exitCode() != 0)
        QVERIFY(session("--sound-start"));
}

void TestSound::playsPausesResumesAndRewinds()
{
    Monitor monitor;
    QVERIFY(monitor.started());
    QVERIFY(monitor.silentFor(200));

    // Heard from the start.
    play();
    QCOMPARE(m_device->mode(), TMediaDevice::Mode::Playing);
    QCOMPARE(lastChange().reason, TSoundReport::Reason::Started);
    const QList<qint16> first = monitor.awaitSound(3000);
    QVERIFY2(!first.isEmpty(), "nothing heard after Play");
    QVERIFY2(std::abs(pitchOf(first) - pitchAt(50)) < 120,
             qPrintable(QString::number(pitchOf(first))));

    // Silent while paused, and the place is kept.
    QTest::qWait(1200);
    m_device->pause();
    QTRY_COMPARE(m_device->mode(), TMediaDevice::Mode::Paused);
    const qint64 pausedAt = m_device->position();
    int silentMs = 0;
    const QList<qint16> lastHeard = monitor.lastSound(800, monitorRate / 10, &silentMs);
    QVERIFY2(silentMs >= 500,
             qPrintable(QStringLiteral("sound until %1 ms before the end").arg(silentMs)));
    QVERIFY(lastHeard.size() == monitorRate / 10);
    // 50 ms of what was heard last, before the pause's fade, and not one that a busy server's
    // stutter garbled.
    const QList<qint16> beforePause = steadyPiece(lastHeard, {0, 25});

    // Resumed where it paused: the pitch heard goes on from the last heard before the pause.
    m_device->resume();
    QTRY_COMPARE(m_device->mode(), TMediaDevice::Mode::Playing);
    QCOMPARE(lastChange().reason, TSoundReport::Reason::Resumed);
    // The engine's own place, from what it decoded and what still waits to be heard, stood
    // still while paused.
    QVERIFY2(std::abs(lastChange().positionMs - pausedAt) < 100,
             qPrintable(QStringLiteral("paused at %1 ms, resumed at %2 ms")
                            .arg(pausedAt)
                            .arg(lastChange().positionMs)));
    const QList<qint16> firstHeard = monitor.awaitSound(3000, monitorRate / 10);
    QVERIFY2(firstHeard.size() == monitorRate / 10, "nothing heard after resuming");
    // After the resume's fade in.
    const QList<qint16> resumed = steadyPiece(firstHeard, {10, 40});
    QVERIFY2(std::abs(pitchOf(resumed) - pitchOf(beforePause)) < 250,
             qPrintable(QStringLiteral("heard %1 Hz before the pause and %2 Hz after it")
                            .arg(pitchOf(beforePause))
                            .arg(pitchOf(resumed))));
    // And not from the start: a second into the recording.
    QVERIFY2(pitchOf(resumed) > pitchAt(800), qPrintable(QString::number(pitchOf(resumed))));

    // Prev: silence, and the next Play starts from the beginning.
    m_device->seekToStart();
    QTRY_COMPARE(m_device->mode(), TMediaDevice::Mode::Stopped);
    QCOMPARE(lastChange().reason, TSoundReport::Reason::Rewound);
    QCOMPARE(m_device->position(), 0);
    // What the server had taken before Prev may still be heard for a block (PipeWire's is
    // about 20 ms); after that, nothing.
    QTest::qWait(100);
    QVERIFY2(monitor.silentFor(400), "sound after Prev");
    play();
    const QList<qint16> again = monitor.awaitSound(3000);
    QVERIFY2(!again.isEmpty(), "nothing heard after Prev and Play");
    QVERIFY2(std::abs(pitchOf(again) - pitchAt(50)) < 120,
             qPrintable(QString::number(pitchOf(again))));
}

// Moving the place while playing is heard at once, with no gap, and at 0.75 times the steps
// last a third longer at the same pitch; back at 1 they last a second again.
void TestSound::movesAndPlaysSlowerAsHeard()
{
    QCOMPARE(m_device->open(m_steps), 0);
    Monitor monitor;
    QVERIFY(monitor.started());
    play();
    QVERIFY2(!monitor.awaitSound(3000).isEmpty(), "nothing heard after Play");
    // Wherever the monitor stands (PulseAudio's hands its sound over late), what follows a move
    // is heard as the step of the new place.
    auto listen = [&monitor](int ms) {
        QList<qint16> heard;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            heard += monitor.take();
        return heard;
    };
    listen(600);
    // The two whole steps after the step of the new place, heard after a move, each at its
    // pitch, two seconds together.
    auto moveAndHear = [&](qint64 ms) {
        m_device->seek(ms);
        const int next = int(ms / 1000) + 1;
        const QList<qint16> heard = listen(4800);
        const HeardSteps steps(heard);
        // The second step is looked for after the first: the sound before the move may have held
        // it.
        const qsizetype first = steps.startOf(next);
        const int twoSteps = steps.lasting(next) + steps.lasting(next + 1, first);
        QVERIFY2(steps.lasting(next) > 0 && steps.lasting(next + 1, first) > 0 && twoSteps >= 18 &&
                     twoSteps <= 26,
                 qPrintable(QStringLiteral("step %1 after a move to %2 ms: %3")
                                .arg(next)
                                .arg(ms)
                                .arg(steps.describe())));
        QVERIFY2(longestSilenceMs(heard) < 200,
                 qPrintable(QString::number(longestSilenceMs(heard))));
    };
    moveAndHear(6500);
    // 5 seconds back while playing.
    moveAndHear(m_device->position() - 5000);
    if (QTest::currentTestFailed())
        return;

    // Slower: a whole step lasts 1.33 s, at its own pitch.
    m_device->seek(1500);
    m_device->setSpeed(0.75);
    QTRY_COMPARE(m_device->speed(), 0.75);
    QElapsedTimer clock;
    clock.start();
    const qint64 from = m_device->position();
    QList<qint16> heard = listen(5500);
    const qint64 moved = m_device->position() - from;
    const qint64 took = clock.elapsed();
    HeardSteps steps(heard);
    // Two whole steps: 2.67 s, where at the recording's own speed they would take 2. A server
    // that stutters under load only makes them longer.
    const qsizetype first = steps.startOf(2);
    const int twoSteps = steps.lasting(2) + steps.lasting(3, first);
    QVERIFY2(steps.lasting(2) > 0 && steps.lasting(3, first) > 0 && twoSteps >= 24 &&
                 twoSteps <= 34,
             qPrintable(steps.describe()));
    QVERIFY2(longestSilenceMs(heard) < 200, qPrintable(QString::number(longestSilenceMs(heard))));
    // The place moves on at 0.75 seconds a second.
    QVERIFY2(std::abs(double(moved) / double(took) - 0.75) < 0.06,
             qPrintable(QStringLiteral("%1 ms in %2 ms").arg(moved).arg(took)));

    // Normal speed again: the next two whole steps last two seconds.
    m_device->setSpeed(1);
    QTRY_COMPARE(m_device->speed(), 1.0);
    const int next = int(m_device->position() / 1000) + 1;
    QVERIFY(next + 2 < stepCount);
    heard = listen(5000);
    steps = HeardSteps(heard);
    const qsizetype nextStart = steps.startOf(next);
    const int normalSteps = steps.lasting(next) + steps.lasting(next + 1, nextStart);
    QVERIFY2(steps.lasting(next) > 0 && steps.lasting(next + 1, nextStart) > 0 &&
                 normalSteps >= 18 && normalSteps <= 26,
             qPrintable(steps.describe()));
    QVERIFY2(longestSilenceMs(heard) < 200, qPrintable(QString::number(longestSilenceMs(heard))));
}

void TestSound::playsToTheEndAndAgain()
{
    Monitor monitor;
    QVERIFY(monitor.started());
    play();
    QTRY_COMPARE_WITH_TIMEOUT(m_notices, 1, int(seconds * 1000) + 5000);
    QCOMPARE(m_device->mode(), TMediaDevice::Mode::Stopped);
    QCOMPARE(lastChange().reason, TSoundReport::Reason::AtEnd);
    QCOMPARE(m_device->position(), m_device->length());
    QVERIFY(monitor.silentFor(300));

    // Play after the end starts again from the beginning.
    monitor.take();
    play();
    const QList<qint16> again = monitor.awaitSound(3000);
    QVERIFY2(!again.isEmpty(), "nothing heard after the end and Play");
    QVERIFY2(std::abs(pitchOf(again) - pitchAt(50)) < 120,
             qPrintable(QString::number(pitchOf(again))));
}

void TestSound::serverGoneWhilePlayingThenBack()
{
    {
        Monitor monitor;
        QVERIFY(monitor.started());
        play();
        QVERIFY2(!monitor.awaitSound(3000).isEmpty(), "nothing heard after Play");
    }
    // The server goes away: playback stops and says why, so that Play can be pressed again.
    QVERIFY(session("--sound-stop"));
    QTRY_COMPARE_WITH_TIMEOUT(m_device->mode(), TMediaDevice::Mode::Stopped, 10000);
    QCOMPARE(m_notices, 1);
    QCOMPARE(lastChange().reason, TSoundReport::Reason::Failed);
    QCOMPARE(int(lastChange().error), int(TSoundError::OutputLost));
    const qint64 lostAt = m_device->position();
    QVERIFY2(lostAt > 0, "the place where the sound went is kept");

    // The server back: the next Play is heard, from where the sound went.
    QVERIFY(session("--sound-start"));
    Monitor monitor;
    QVERIFY(monitor.started());
    play();
    QCOMPARE(m_device->mode(), TMediaDevice::Mode::Playing);
    const QList<qint16> heard = monitor.awaitSound(5000);
    QVERIFY2(!heard.isEmpty(), "nothing heard after the server came back");
    QVERIFY2(pitchOf(heard) > pitchAt(lostAt) - 250,
             qPrintable(QStringLiteral("heard %1 Hz after the sound went at %2 ms")
                            .arg(pitchOf(heard))
                            .arg(lostAt)));
}

void TestSound::playWhileTheServerIsGone()
{
    QVERIFY(session("--sound-stop"));
    // No output answers: the device stands stopped and says so, within the engine's time.
    QElapsedTimer clock;
    clock.start();
    play();
    QVERIFY2(clock.elapsed() <= TSoundEngine::answerMs + 1000,
             qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(m_device->mode(), TMediaDevice::Mode::Stopped);
    QCOMPARE(lastChange().reason, TSoundReport::Reason::Failed);
    QVERIFY2(lastChange().error == TSoundError::NoOutput ||
                 lastChange().error == TSoundError::NoAnswer,
             qPrintable(QString::number(int(lastChange().error))));

    QVERIFY(session("--sound-start"));
    Monitor monitor;
    QVERIFY(monitor.started());
    play();
    QCOMPARE(m_device->mode(), TMediaDevice::Mode::Playing);
    QVERIFY2(!monitor.awaitSound(5000).isEmpty(), "nothing heard after the server came back");
}

void TestSound::playWhileTheServerDoesNotAnswer()
{
    // The server's processes stopped: it holds its connections and answers nothing.
    QVERIFY(session("--sound-stall"));
    QElapsedTimer clock;
    clock.start();
    m_device->play();
    // The test's own events go on meanwhile: nothing here waits on the server.
    int beats = 0;
    QTimer beat;
    connect(&beat, &QTimer::timeout, [&] { ++beats; });
    beat.start(100);
    QTRY_VERIFY_WITH_TIMEOUT(!m_reports.isEmpty(), TSoundEngine::answerMs + 2000);
    QVERIFY2(clock.elapsed() <= TSoundEngine::answerMs + 1000,
             qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(beats >= clock.elapsed() / 100 / 2, qPrintable(QString::number(beats)));
    QCOMPARE(m_device->mode(), TMediaDevice::Mode::Stopped);
    QCOMPARE(int(lastChange().error), int(TSoundError::NoAnswer));

    // The server answers again: the Play that got no answer is never heard, and a new Play is.
    QVERIFY(session("--sound-resume"));
    Monitor monitor;
    QVERIFY(monitor.started());
    QVERIFY2(monitor.silentFor(1500), "the Play that got no answer was heard");
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            play();
            return m_device->mode() == TMediaDevice::Mode::Playing;
        }(),
        40000);
    QVERIFY2(!monitor.awaitSound(5000).isEmpty(), "nothing heard once the server answered");
}

void TestSound::followsTheDefaultOutput()
{
    // Headphones plugged in: another output, which becomes the default while nothing plays.
    QProcess load;
    load.start("pactl", {"load-module", "module-null-sink", "sink_name=soravin_other"});
    QVERIFY(load.waitForFinished(5000) && load.exitCode() == 0);
    const QString module = QString::fromLatin1(load.readAllStandardOutput()).trimmed();
    const auto unload = qScopeGuard([&] {
        QProcess::execute("pactl", {"set-default-sink", "soravin_null"});
        QProcess::execute("pactl", {"unload-module", module});
    });

    QTest::qWait(500);
    QCOMPARE(QProcess::execute("pactl", {"set-default-sink", "soravin_other"}), 0);
    // Qt learns of the new output from the server's events; a loaded machine may take a while.
    QTest::qWait(1000);

    Monitor other(QStringLiteral("soravin_other"));
    QVERIFY(other.started());
    play();
    QVERIFY2(!other.awaitSound(3000).isEmpty(), "nothing heard on the new default output");
}

void TestSound::noSoundOutput()
{
    QVERIFY(hasSoundOutput());
    QVERIFY(session("--sound-stop"));
    QFile alsa(QStringLiteral("/proc/asound/pcm"));
    if (alsa.open(QIODevice::ReadOnly) && alsa.readAll().contains(": playback "))
        QSKIP("this computer has a sound card besides the session's sound server");
    QVERIFY(!hasSoundOutput());
    TRecordingDevice device;
    QCOMPARE(device.open(m_recording), int(TRecordingDevice::NoOutput));
    QCOMPARE(device.errorText(TRecordingDevice::NoOutput),
             QStringLiteral("No sound output was found on this computer"));
}

// The monitor that judges the other tests: silence is what it received, not the time that
// passed, and the rest of a sound that goes on is no new sound.
void TestSound::monitorJudgesSamplesReceived()
{
    Monitor monitor;
    QVERIFY(monitor.started());
    QVERIFY(monitor.silentFor(200));
    // A stalled server delivers nothing to the monitor: that is no silence.
    QVERIFY(session("--sound-stall"));
    const bool silent = monitor.silentFor(300);
    QVERIFY(session("--sound-resume"));
    QVERIFY2(!silent, "a monitor that delivered nothing was taken for silence");

    QVERIFY(monitor.silentFor(200));
    play();
    QVERIFY2(!monitor.awaitSound(3000).isEmpty(), "nothing heard after Play");
    QVERIFY2(monitor.awaitSound(1000).isEmpty(), "the sound going on was taken for a new one");
}

// A stutter of the server inside a step, as a busy PipeWire makes one at the null output's
// monitor (bench_sound_layers): 10 ms garbled to twice the pitch, or 10 ms lost, in a tenth of
// step 6 would read as a tenth of step 7 or 5; a whole tenth of step 7 is one.
void TestSound::stepsReadThroughAStutter()
{
    QList<qint16> samples;
    double phase = 0;
    auto tone = [&](double hz, int count) {
        for (int i = 0; i < count; ++i) {
            phase += 2 * M_PI * hz / monitorRate;
            samples << qint16(12000 * std::sin(phase));
        }
    };
    const int tenth = monitorRate / 10, hundredth = monitorRate / 100;
    // Tenths: 6, 6 garbled, 6, 6 with a gap, 6, 7, 6. The stutters fall across hundredths.
    tone(stepPitch(6), tenth);
    tone(stepPitch(6), 37 * monitorRate / 1000);
    tone(2 * stepPitch(6), hundredth);
    tone(stepPitch(6), tenth - 37 * monitorRate / 1000 - hundredth);
    tone(stepPitch(6), tenth);
    tone(stepPitch(6), 52 * monitorRate / 1000);
    samples += QList<qint16>(hundredth, 0);
    tone(stepPitch(6), tenth - 52 * monitorRate / 1000 - hundredth);
    tone(stepPitch(6), tenth);
    tone(stepPitch(7), tenth);
    tone(stepPitch(6), tenth);
    // Read by the tenth's pitch alone, each stutter is a step.
    QCOMPARE(qRound(pitchOf(samples.mid(tenth, tenth)) / 100), 11);
    QCOMPARE(qRound(pitchOf(samples.mid(3 * tenth, tenth)) / 100), 9);

    const HeardSteps steps(samples);
    QCOMPARE(steps.tenths, (QList<int>{6, -1, 6, -1, 6, 7, 6}));
    QCOMPARE(steps.stutters, (QList<bool>{false, true, false, true, false, false, false}));
}

// Paused, the sound server restarted, the bar moved and the speed changed: the place reported
// is the new one, and Play goes on from it, at the new speed.
void TestSound::movedWhilePausedOnALostOutput()
{
    QCOMPARE(m_device->open(m_steps), 0);
    play();
    QTRY_VERIFY_WITH_TIMEOUT(m_device->position() > 1000, 5000);
    m_device->pause();
    QTRY_COMPARE(m_device->mode(), TMediaDevice::Mode::Paused);
    QVERIFY(session("--sound-stop"));
    QVERIFY(session("--sound-start"));

    m_device->seek(8000);
    QTRY_COMPARE_WITH_TIMEOUT(lastChange().reason, TSoundReport::Reason::Moved, 3000);
    QVERIFY2(std::abs(lastChange().positionMs - 8000) < 100,
             qPrintable(QString::number(lastChange().positionMs)));
    m_device->setSpeed(0.75);
    QTRY_COMPARE_WITH_TIMEOUT(lastChange().reason, TSoundReport::Reason::Speed, 3000);
    QVERIFY2(std::abs(lastChange().positionMs - 8000) < 100,
             qPrintable(QString::number(lastChange().positionMs)));
    QCOMPARE(m_device->speed(), 0.75);

    Monitor monitor;
    QVERIFY(monitor.started());
    play();
    QCOMPARE(m_device->mode(), TMediaDevice::Mode::Playing);
    const QList<qint16> heard = monitor.awaitSound(5000, monitorRate / 2);
    QVERIFY2(heard.size() == monitorRate / 2, "nothing heard after Play");
    const double pitch = steadyPitchOf(heard);
    QVERIFY2(std::abs(pitch - stepPitch(8)) < 0.03 * stepPitch(8),
             qPrintable(QStringLiteral("heard %1 Hz after a move to 8 s, where %2 Hz plays")
                            .arg(pitch)
                            .arg(stepPitch(8))));
    QCOMPARE(m_notices, 0);
}

QTEST_GUILESS_MAIN(TestSound)
#include "tst_sound.moc"
