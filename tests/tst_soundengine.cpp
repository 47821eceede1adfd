// The sound engine over a back end that the test scripts: its reports in every state of the
// player and the recorder, and what it does when the sound system fails inside play, record
// and play back, loses its streams, or stops answering. The real sound library is tested in a
// desktop session (tst_sound, tst_microphone).
#include "media/recordingdevice.h"
#include "media/soundengine.h"
#include "media/soundrecorder.h"
#include "scriptedsound.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

Q_DECLARE_METATYPE(TSoundReport::Reason)

namespace {

SoundScript script;

using Reason = TSoundReport::Reason;

// What a unit reported, in order.
struct Reports
{
    QList<TSoundReport> all;
    // The reasons, less the progress reports.
    QList<Reason> reasons() const
    {
        QList<Reason> changes;
        for (const TSoundReport &report : all) {
            if (report.reason != Reason::Progress)
                changes << report.reason;
        }
        return changes;
    }
    const TSoundReport &last() const { return all.last(); }
    // Waits for the next report that is not progress.
    bool next(int ms = TSoundEngine::answerMs + 2000)
    {
        const qsizetype before = reasons().size();
        QElapsedTimer clock;
        clock.start();
        while (reasons().size() == before && clock.elapsed() < ms)
            QTest::qWait(5);
        return reasons().size() > before;
    }
};

} // namespace

class TestSoundEngine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void playerReportsEachChange();
    void playerFailsAndComesBack_data();
    void playerFailsAndComesBack();
    void movesAndKeepsItsMode_data();
    void movesAndKeepsItsMode();
    void slowerAndBack();
    void noAnswerWithinItsTime();
    void recorderKeepsItsTake();
    void microphoneSilentOrGone_data();
    void microphoneSilentOrGone();
    // Last: the engine cannot be used after it.
    void shutdownDoesNotWaitOnAStuckServer();

private:
    QTemporaryDir m_folder;
    QString m_recording;
    QString m_longRecording;
    std::unique_ptr<TRecordingDevice> m_player;
    Reports m_playerReports;
};

void TestSoundEngine::initTestCase()
{
    TSoundEngine::setBackendFactory([] { return std::make_unique<ScriptedBackend>(&script); });
    TRecordingDevice::setOutputCheck([] { return true; });
    m_recording = m_folder.filePath("tone.mp3");
    QProcess sox;
    sox.start("sox", {"-n", "-r", "22050", "-c", "1", m_recording, "synth", "1.5", "sine", "440"});
    QVERIFY2(sox.waitForFinished(20000) && sox.exitCode() == 0, sox.readAllStandardError());
    m_longRecording = m_folder.filePath("long.mp3");
    sox.start("sox", {"-n", "-r", "22050", "-c", "1", m_longRecording, "synth", "8", "sine", "440"});
    QVERIFY2(sox.waitForFinished(20000) && sox.exitCode() == 0, sox.readAllStandardError());
}

void TestSoundEngine::init()
{
    script.reset();
    m_playerReports = {};
    m_player = std::make_unique<TRecordingDevice>();
    m_player->setReportReceiver([this](const TSoundReport &report) { m_playerReports.all << report; });
    QCOMPARE(m_player->open(m_recording), 0);
}

void TestSoundEngine::cleanup()
{
    m_player.reset();
    // Every stream goes with its unit.
    QTRY_COMPARE(script.streamsOpen.load(), 0);
}

void TestSoundEngine::playerReportsEachChange()
{
    using Mode = TMediaDevice::Mode;
    m_player->play();
    QVERIFY(m_playerReports.next());
    QCOMPARE(m_player->mode(), Mode::Playing);
    QTest::qWait(300);
    m_player->pause();
    QVERIFY(m_playerReports.next());
    QCOMPARE(m_player->mode(), Mode::Paused);
    const qint64 pausedAt = m_player->position();
    QVERIFY2(pausedAt >= 200 && pausedAt < 900, qPrintable(QString::number(pausedAt)));
    // Paused, the place stands still.
    QTest::qWait(300);
    QCOMPARE(m_player->position(), pausedAt);
    m_player->resume();
    QVERIFY(m_playerReports.next());
    QCOMPARE(m_player->mode(), Mode::Playing);
    // Plays to its end, once, and stands at its length; Play then starts from the beginning.
    QVERIFY(m_playerReports.next(3000));
    QCOMPARE(m_player->mode(), Mode::Stopped);
    QCOMPARE(m_player->position(), m_player->length());
    m_player->play();
    QVERIFY(m_playerReports.next());
    QVERIFY2(m_playerReports.last().positionMs < 200,
             qPrintable(QString::number(m_playerReports.last().positionMs)));
    m_player->seekToStart();
    QVERIFY(m_playerReports.next());
    QCOMPARE(m_player->mode(), Mode::Stopped);
    QCOMPARE(m_player->position(), 0);
    QCOMPARE(m_playerReports.reasons(),
             (QList<Reason>{Reason::Started, Reason::Paused, Reason::Resumed, Reason::AtEnd,
                            Reason::Started, Reason::Rewound}));
    // Each Play opened the default output anew; the resume kept its own.
    QCOMPARE(script.outputsOpened.load(), 2);
    // All of the recording was handed on, and no more: 1.5 s of 16-bit mono at 22.05 kHz,
    // with the encoder's padding of its last frame.
    QVERIFY2(script.written >= 1500 * 22050 / 1000 * 2, qPrintable(QString::number(script.written)));
}

void TestSoundEngine::playerFailsAndComesBack_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("error");
    QTest::newRow("no output at Play") << "no output" << int(TSoundReport::NoOutput);
    QTest::newRow("output lost while playing") << "lost" << int(TSoundReport::OutputLost);
    QTest::newRow("output lost while paused, then resumed") << "lost paused" << int(TSoundReport::NoOutput);
}

void TestSoundEngine::playerFailsAndComesBack()
{
    QFETCH(QString, failure);
    QFETCH(int, error);
    using Mode = TMediaDevice::Mode;
    if (failure == "no output") {
        script.outputOpens = false;
        m_player->play();
    } else {
        m_player->play();
        QVERIFY(m_playerReports.next());
        QTest::qWait(400);
        if (failure == "lost paused") {
            m_player->pause();
            QVERIFY(m_playerReports.next());
            script.outputOpens = false;
            ++script.generation;
            QTest::qWait(100);
            m_player->resume();
        } else {
            ++script.generation;
        }
    }
    QVERIFY(m_playerReports.next());
    QCOMPARE(m_playerReports.last().reason, Reason::Failed);
    QCOMPARE(m_playerReports.last().error, error);
    QCOMPARE(m_player->mode(), Mode::Stopped);
    const qint64 place = m_player->position();
    QVERIFY2(failure == "no output" ? place == 0 : place >= 300,
             qPrintable(QString::number(place)));

    // The sound back: the next Play plays, from where the sound went.
    script.outputOpens = true;
    m_player->play();
    QVERIFY(m_playerReports.next());
    QCOMPARE(m_playerReports.last().reason, Reason::Started);
    QCOMPARE(m_player->mode(), Mode::Playing);
    QVERIFY2(std::abs(m_playerReports.last().positionMs - place) < 100,
             qPrintable(QStringLiteral("%1 against %2").arg(m_playerReports.last().positionMs).arg(place)));
}

void TestSoundEngine::movesAndKeepsItsMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("playing goes on playing from there") << "playing";
    QTest::newRow("paused stays paused there") << "paused";
    QTest::newRow("stopped stays stopped, Play starts there") << "stopped";
}

void TestSoundEngine::movesAndKeepsItsMode()
{
    QFETCH(QString, mode);
    using Mode = TMediaDevice::Mode;
    QCOMPARE(m_player->open(m_longRecording), 0);
    const Mode expected = mode == "playing" ? Mode::Playing
                          : mode == "paused" ? Mode::Paused
                                             : Mode::Stopped;
    if (mode != "stopped") {
        m_player->play();
        QVERIFY(m_playerReports.next());
        QTest::qWait(300);
        if (mode == "paused") {
            m_player->pause();
            QVERIFY(m_playerReports.next());
        }
    }
    const int outputs = script.outputsOpened;
    m_player->seek(5000);
    QVERIFY(m_playerReports.next());
    QCOMPARE(m_playerReports.last().reason, Reason::Moved);
    QCOMPARE(m_player->mode(), expected);
    QVERIFY2(std::abs(m_playerReports.last().positionMs - 5000) < 60,
             qPrintable(QString::number(m_playerReports.last().positionMs)));
    // The output that was open stays open: the new place is heard at once.
    QCOMPARE(script.outputsOpened.load(), outputs);
    QTest::qWait(400);
    m_player->seek(m_player->position() - 3000);
    QVERIFY(m_playerReports.next());
    const qint64 back = m_playerReports.last().positionMs;
    if (mode == "playing")
        QVERIFY2(back >= 2300 && back < 2600, qPrintable(QString::number(back)));
    else
        QCOMPARE(back, 2000);
    if (mode != "playing") {
        m_player->play();
        QVERIFY(m_playerReports.next());
        QCOMPARE(m_player->mode(), Mode::Playing);
        QVERIFY2(std::abs(m_playerReports.last().positionMs - 2000) < 60,
                 qPrintable(QString::number(m_playerReports.last().positionMs)));
    }
    // Before the start and past the end are the start and the end.
    m_player->seek(-4000);
    QVERIFY(m_playerReports.next());
    QVERIFY2(m_playerReports.last().positionMs < 60,
             qPrintable(QString::number(m_playerReports.last().positionMs)));
}

void TestSoundEngine::slowerAndBack()
{
    QCOMPARE(m_player->open(m_longRecording), 0);
    m_player->play();
    QVERIFY(m_playerReports.next());
    QTest::qWait(500);
    // How far the place moves in a second of playing, at the speed last asked for, between
    // two reports as they come.
    auto secondOfPlaying = [this]() -> qint64 {
        QElapsedTimer clock;
        auto nextReport = [&] {
            const qsizetype before = m_playerReports.all.size();
            while (m_playerReports.all.size() == before)
                QTest::qWait(1);
            return std::pair(clock.elapsed(), m_playerReports.last().positionMs);
        };
        clock.start();
        const auto [startMs, from] = nextReport();
        QTest::qWait(1500);
        const auto [endMs, to] = nextReport();
        return (to - from) * 1000 / std::max<qint64>(1, endMs - startMs);
    };
    m_player->setSpeed(0.75);
    QVERIFY(m_playerReports.next());
    QCOMPARE(m_playerReports.last().reason, Reason::Speed);
    QCOMPARE(m_playerReports.last().speed, 0.75);
    QCOMPARE(m_player->mode(), TMediaDevice::Mode::Playing);
    const qint64 slower = secondOfPlaying();
    QVERIFY2(slower >= 650 && slower <= 850, qPrintable(QString::number(slower)));
    m_player->setSpeed(1);
    QVERIFY(m_playerReports.next());
    QCOMPARE(m_playerReports.last().speed, 1.0);
    const qint64 normal = secondOfPlaying();
    QVERIFY2(normal >= 900 && normal <= 1100, qPrintable(QString::number(normal)));
    // The speed stays as asked through a pause and a new Play.
    m_player->setSpeed(0.75);
    QVERIFY(m_playerReports.next());
    m_player->seekToStart();
    QVERIFY(m_playerReports.next());
    m_player->play();
    QVERIFY(m_playerReports.next());
    QCOMPARE(m_playerReports.last().speed, 0.75);
    const qint64 again = secondOfPlaying();
    QVERIFY2(again >= 650 && again <= 850, qPrintable(QString::number(again)));
}

void TestSoundEngine::noAnswerWithinItsTime()
{
    // Every open waits longer than the engine waits for an answer, as with a sound server
    // whose process is stopped.
    script.openWaitMs = 3500;
    QElapsedTimer clock;
    clock.start();
    int beats = 0;
    QTimer beat;
    connect(&beat, &QTimer::timeout, [&] { ++beats; });
    beat.start(50);
    m_player->play();
    QVERIFY(m_playerReports.next(TSoundEngine::answerMs + 1000));
    const qint64 answeredMs = clock.elapsed();
    QVERIFY2(answeredMs >= TSoundEngine::answerMs && answeredMs <= TSoundEngine::answerMs + 1000,
             qPrintable(QString::number(answeredMs)));
    // Nothing on this thread waited meanwhile: the beat went on (at least half of it, on a
    // busy machine).
    QVERIFY2(beats >= answeredMs / 50 / 2, qPrintable(QString::number(beats)));
    QCOMPARE(m_playerReports.last().error, int(TSoundReport::NoAnswer));
    QCOMPARE(m_player->mode(), TMediaDevice::Mode::Stopped);

    // Once the open comes back, too late, its stream is closed unheard and nothing more is
    // said of it; the next Play plays.
    script.openWaitMs = 0;
    QTest::qWait(2000);
    QCOMPARE(script.outputsOpened.load(), 1);
    QCOMPARE(script.streamsOpen.load(), 0);
    QCOMPARE(m_playerReports.reasons(), QList<Reason>{Reason::Failed});
    m_player->play();
    QVERIFY(m_playerReports.next());
    QCOMPARE(m_playerReports.last().reason, Reason::Started);
}

void TestSoundEngine::recorderKeepsItsTake()
{
    const auto recorder = TSoundRecorder::make();
    Reports reports;
    recorder->reported = [&reports](const TSoundReport &report) { reports.all << report; };
    recorder->record();
    QVERIFY(reports.next());
    QCOMPARE(recorder->mode(), TSoundRecorder::Mode::Recording);
    QTRY_VERIFY(recorder->level() > 0.1);
    QTest::qWait(500);
    recorder->stop();
    QVERIFY(reports.next());
    const qint64 take = recorder->recordedMs();
    QVERIFY2(take >= 400, qPrintable(QString::number(take)));

    // A Record that fails leaves the take as it was, and it plays back.
    for (const auto &[opens, refused, error] :
         {std::tuple(false, false, int(TSoundReport::NoMicrophone)),
          std::tuple(true, true, int(TSoundReport::MicrophoneRefused))}) {
        script.inputOpens = opens;
        script.inputRefused = refused;
        recorder->record();
        QVERIFY(reports.next());
        QCOMPARE(reports.last().reason, Reason::Failed);
        QCOMPARE(reports.last().error, error);
        QCOMPARE(recorder->recordedMs(), take);
    }
    recorder->playBack();
    QVERIFY(reports.next());
    QCOMPARE(recorder->mode(), TSoundRecorder::Mode::Playing);
    QTRY_VERIFY(recorder->playedMs() > 100);
    QVERIFY(reports.next(take + 2000));
    QCOMPARE(reports.last().reason, Reason::AtEnd);

    // A new take replaces the last one only once it has begun: stopped before its first
    // samples, the last take stays.
    script.inputOpens = true;
    script.inputRefused = false;
    script.inputHeld = true;
    recorder->record();
    QVERIFY(reports.next());
    QCOMPARE(reports.last().reason, Reason::Started);
    recorder->stop();
    QVERIFY(reports.next());
    QCOMPARE(recorder->recordedMs(), take);
}

void TestSoundEngine::microphoneSilentOrGone_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("lost");
    QTest::newRow("silent for 1.2 s: goes on") << "silent 1200" << false;
    QTest::newRow("silent for 3.5 s: lost") << "silent 3500" << true;
    QTest::newRow("the input gone") << "gone" << true;
}

void TestSoundEngine::microphoneSilentOrGone()
{
    QFETCH(QString, what);
    QFETCH(bool, lost);
    const auto recorder = TSoundRecorder::make();
    Reports reports;
    recorder->reported = [&reports](const TSoundReport &report) { reports.all << report; };
    recorder->record();
    QVERIFY(reports.next());
    QTest::qWait(300);
    if (what == "gone") {
        ++script.generation;
    } else {
        script.inputHeld = true;
        QTest::qWait(what.section(' ', 1).toInt());
        script.inputHeld = false;
    }
    QTest::qWait(500);
    QCOMPARE(recorder->mode() == TSoundRecorder::Mode::Idle, lost);
    if (lost) {
        QCOMPARE(reports.last().reason, Reason::Failed);
        QCOMPARE(reports.last().error, int(TSoundReport::MicrophoneLost));
    } else {
        recorder->stop();
        QVERIFY(reports.next());
    }
    // What came before is kept.
    QVERIFY2(recorder->recordedMs() >= 250, qPrintable(QString::number(recorder->recordedMs())));
    QVERIFY(!reports.reasons().contains(Reason::Failed) || lost);
}

void TestSoundEngine::shutdownDoesNotWaitOnAStuckServer()
{
    // The engine's thread waits inside an open, as on a sound server whose process is stopped:
    // the program still ends at once.
    script.openWaitMs = 3000;
    m_player->play();
    QTest::qWait(200);
    QElapsedTimer clock;
    clock.start();
    TSoundEngine::instance().shutdown();
    QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
    // Commands after the end are refused quietly.
    m_player->play();
    QTest::qWait(100);
    QCOMPARE(m_playerReports.reasons(), QList<Reason>{});
}

QTEST_GUILESS_MAIN(TestSoundEngine)
#include "tst_soundengine.moc"
