// The speaking windows' recorder on a real sound server: a tone comes in at the server's
// default input, and what the recorder plays back is recorded from the output's monitor and
// its pitch compared. Runs in a desktop session of its own (session.sh).
#include "media/recordingdevice.h"
#include "media/soundengine.h"
#include "soundmonitor.h"
#include "testrecorder.h"
#include "toolkit/exceptions.h"
#include "toolkit/trecorder.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestMicrophone : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void playsBackWhatItHeard_data();
    void playsBackWhatItHeard();
    void playBackRightAfterStop();
    void serverBackBetweenTakes_data();
    void serverBackBetweenTakes();
    void takeSoonAfterTheServerCameBack_data();
    void takeSoonAfterTheServerCameBack();
    void stalledServerKeepsTheTake_data();
    void stalledServerKeepsTheTake();
    void microphoneTakenAway();
    void noMicrophone_data();
    void noMicrophone();

private:
    // A tone of the given pitch as the server's default input; the session's handle for it.
    QByteArray loadTone(int hz);
    std::unique_ptr<TRecorder> makeRecorder();

    QByteArray m_tone;
    QStringList m_messages;
};

void TestMicrophone::initTestCase()
{
    QVERIFY2(!qEnvironmentVariable("SORAVIN_SESSION").isEmpty(),
             "run in a desktop session: tests/session.sh tst_microphone");
    TSoundEngine::setPluginPath(QStringLiteral(SORAVIN_PLUGIN));
}

void TestMicrophone::init()
{
    m_messages.clear();
}

void TestMicrophone::cleanup()
{
    if (!m_tone.isEmpty())
        session("--tone-source-remove", {QString::fromLatin1(m_tone)});
    m_tone.clear();
}

QByteArray TestMicrophone::loadTone(int hz)
{
    const QString name = QStringLiteral("soravin_tone%1").arg(hz);
    if (!session("--tone-source", {name, QString::number(hz)}, &m_tone))
        m_tone.clear();
    return m_tone;
}

std::unique_ptr<TRecorder> TestMicrophone::makeRecorder()
{
    return makeTestRecorder(m_messages);
}

void TestMicrophone::playsBackWhatItHeard_data()
{
    QTest::addColumn<int>("hz");
    QTest::newRow("440 Hz") << 440;
    QTest::newRow("880 Hz") << 880;
}

void TestMicrophone::playsBackWhatItHeard()
{
    QFETCH(int, hz);
    QVERIFY(!loadTone(hz).isEmpty());
    Monitor monitor;
    QVERIFY(monitor.started());
    auto recorder = makeRecorder();

    recorder->button(TRecorder::RecordButton)->click();
    QTRY_COMPARE_WITH_TIMEOUT(recorder->mode(), TSoundRecorder::Mode::Recording, 3000);
    QCOMPARE(m_messages, QStringList{});
    // The meter moves with the tone.
    QTRY_VERIFY_WITH_TIMEOUT(recorder->meterLevel() > 0.05, 5000);
    QTest::qWait(3000);
    recorder->button(TRecorder::StopButton)->click();
    QTRY_COMPARE(recorder->mode(), TSoundRecorder::Mode::Idle);
    QVERIFY(recorder->hasTake());
    QVERIFY(recorder->button(TRecorder::PlayBackButton)->isEnabled());
    // Nothing was played while recording.
    QVERIFY(monitor.awaitSound(1).isEmpty());

    recorder->button(TRecorder::PlayBackButton)->click();
    QCOMPARE(m_messages, QStringList{});
    const QList<qint16> heard = monitor.awaitSound(5000, monitorRate);
    QCOMPARE(heard.size(), qsizetype(monitorRate));
    // The session's tone input on PipeWire, a pipe fed by sox, stutters now and then as it
    // starts: the tone's pitch is the one that most of the take has.
    const double pitch = steadyPitchOf(heard.mid(monitorRate / 10));
    QVERIFY2(std::abs(pitch - hz) < hz * 0.03,
             qPrintable(QStringLiteral("heard %1 Hz, recorded %2 Hz").arg(pitch).arg(hz)));
    // It plays to the end of the take and offers it again.
    QTRY_COMPARE_WITH_TIMEOUT(recorder->mode(), TSoundRecorder::Mode::Idle, 15000);
    QVERIFY(recorder->button(TRecorder::PlayBackButton)->isEnabled());
    QCOMPARE(m_messages, QStringList{});
}

// Play back pressed as soon as the learner can after Stop is heard, take after take.
void TestMicrophone::playBackRightAfterStop()
{
    QVERIFY(!loadTone(440).isEmpty());
    Monitor monitor;
    QVERIFY(monitor.started());
    auto recorder = makeRecorder();
    for (int take = 1; take <= 3; ++take) {
        recorder->button(TRecorder::RecordButton)->click();
        QTRY_COMPARE_WITH_TIMEOUT(recorder->mode(), TSoundRecorder::Mode::Recording, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(recorder->meterLevel() > 0.05, 5000);
        QTest::qWait(3000);
        QElapsedTimer sinceStop;
        sinceStop.start();
        recorder->button(TRecorder::StopButton)->click();
        // Pressed the moment it can be: the monitor's silence is judged after the press (it
        // may come a second late), as awaitSound wants silence before the take's sound.
        QTRY_VERIFY_WITH_TIMEOUT(recorder->button(TRecorder::PlayBackButton)->isEnabled(), 3000);
        recorder->button(TRecorder::PlayBackButton)->click();
        qInfo("take %d: Play back pressed %lld ms after Stop", take, sinceStop.elapsed());
        const QList<qint16> heard = monitor.awaitSound(5000, 2 * monitorRate);
        QCOMPARE(m_messages, QStringList{});
        QVERIFY2(heard.size() == 2 * monitorRate,
                 qPrintable(QStringLiteral("take %1 not heard after Play back").arg(take)));
        // As above: the tone input may stutter as it starts, the longer on a busy machine.
        const double pitch = steadyPitchOf(heard.mid(monitorRate / 2));
        QVERIFY2(std::abs(pitch - 440) < 440 * 0.03, qPrintable(QString::number(pitch)));
        recorder->button(TRecorder::StopButton)->click();
        QTRY_COMPARE_WITH_TIMEOUT(recorder->mode(), TSoundRecorder::Mode::Idle, 3000);
    }
}

void TestMicrophone::serverBackBetweenTakes_data()
{
    QTest::addColumn<bool>("playerPaused");
    QTest::newRow("nothing else open") << false;
    QTest::newRow("the listening recording paused") << true;
}

// The sound server goes away and comes back between two takes, as after an update of the
// desktop's sound: the next take records and plays back, and nothing says that an output went
// away, also while the listening recording stands paused on the output that went.
void TestMicrophone::serverBackBetweenTakes()
{
    QFETCH(bool, playerPaused);
    QVERIFY(!loadTone(440).isEmpty());
    auto recorder = makeRecorder();
    QTemporaryDir folder;
    TRecordingDevice player;
    if (playerPaused) {
        const QString recording = folder.filePath(QStringLiteral("tone.mp3"));
        QProcess sox;
        sox.start("sox", {"-n", "-r", "44100", "-c", "1", recording, "synth", "20", "sine", "300",
                          "vol", "0.5"});
        QVERIFY2(sox.waitForFinished(20000) && sox.exitCode() == 0, sox.readAllStandardError());
        QCOMPARE(player.open(recording), 0);
        player.play();
        QTRY_COMPARE_WITH_TIMEOUT(player.mode(), TMediaDevice::Mode::Playing, 3000);
        QTest::qWait(300);
        player.pause();
        QTRY_COMPARE_WITH_TIMEOUT(player.mode(), TMediaDevice::Mode::Paused, 3000);
    }
    const auto takeAndHear = [&](int hz) {
        Monitor monitor;
        QVERIFY(monitor.started());
        recorder->button(TRecorder::RecordButton)->click();
        QTRY_VERIFY_WITH_TIMEOUT(
            recorder->mode() == TSoundRecorder::Mode::Recording || !m_messages.isEmpty(), 3000);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(u' ')));
        QTRY_VERIFY_WITH_TIMEOUT(recorder->meterLevel() > 0.05, 5000);
        QTest::qWait(3000);
        recorder->button(TRecorder::StopButton)->click();
        QTRY_VERIFY_WITH_TIMEOUT(recorder->button(TRecorder::PlayBackButton)->isEnabled(), 3000);
        QVERIFY(monitor.silentFor(100));
        recorder->button(TRecorder::PlayBackButton)->click();
        const QList<qint16> heard = monitor.awaitSound(5000, 2 * monitorRate);
        QVERIFY2(heard.size() == 2 * monitorRate, "the take is not heard after Play back");
        const double pitch = steadyPitchOf(heard.mid(monitorRate / 2));
        QVERIFY2(std::abs(pitch - hz) < hz * 0.03,
                 qPrintable(QStringLiteral("heard %1 Hz, recorded %2 Hz").arg(pitch).arg(hz)));
        QTRY_COMPARE_WITH_TIMEOUT(recorder->mode(), TSoundRecorder::Mode::Idle, 10000);
        QCOMPARE(m_messages, QStringList{});
    };
    takeAndHear(440);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(session("--sound-stop"));
    m_tone.clear();
    QVERIFY(session("--sound-start"));
    QVERIFY(!loadTone(660).isEmpty());
    takeAndHear(660);
}

void TestMicrophone::takeSoonAfterTheServerCameBack_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("the sound connected at start-up") << "prepared";
    QTest::newRow("a take played back before") << "take";
    QTest::newRow("the take before played back") << "take kept";
}

// As a learner meets it: the sound server goes away and comes back, and the learner at once
// records a short take, presses Stop and Play back. The take is heard to its end and nothing
// says that an output went away.
void TestMicrophone::takeSoonAfterTheServerCameBack()
{
    QFETCH(QString, before);
    auto recorder = makeRecorder();
    if (before == "prepared") {
        TSoundEngine::instance().prepare();
        QTest::qWait(500);
    } else {
        QVERIFY(!loadTone(440).isEmpty());
        recorder->button(TRecorder::RecordButton)->click();
        QTRY_COMPARE_WITH_TIMEOUT(recorder->mode(), TSoundRecorder::Mode::Recording, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(recorder->meterLevel() > 0.05, 5000);
        QTest::qWait(500);
        recorder->button(TRecorder::StopButton)->click();
        QTRY_VERIFY_WITH_TIMEOUT(recorder->button(TRecorder::PlayBackButton)->isEnabled(), 3000);
        recorder->button(TRecorder::PlayBackButton)->click();
        QTRY_COMPARE_WITH_TIMEOUT(recorder->mode(), TSoundRecorder::Mode::Playing, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(recorder->mode(), TSoundRecorder::Mode::Idle, 10000);
        QCOMPARE(m_messages, QStringList{});
    }
    QVERIFY(session("--sound-stop"));
    m_tone.clear();
    QVERIFY(session("--sound-start"));
    QVERIFY(!loadTone(660).isEmpty());
    Monitor monitor;
    QVERIFY(monitor.started());
    if (before == "take kept") {
        recorder->button(TRecorder::PlayBackButton)->click();
        QVERIFY2(!monitor.awaitSound(5000, monitorRate / 10).isEmpty(),
                 "the take is not heard after Play back");
        QTRY_COMPARE_WITH_TIMEOUT(recorder->mode(), TSoundRecorder::Mode::Idle, 10000);
        QTest::qWait(1000);
        QCOMPARE(m_messages, QStringList{});
        return;
    }
    recorder->button(TRecorder::RecordButton)->click();
    QTRY_VERIFY_WITH_TIMEOUT(
        recorder->mode() == TSoundRecorder::Mode::Recording || !m_messages.isEmpty(), 3000);
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(u' ')));
    QTRY_VERIFY_WITH_TIMEOUT(recorder->meterLevel() > 0.05, 5000);
    QTest::qWait(1000);
    recorder->button(TRecorder::StopButton)->click();
    QTRY_VERIFY_WITH_TIMEOUT(recorder->button(TRecorder::PlayBackButton)->isEnabled(), 3000);
    recorder->button(TRecorder::PlayBackButton)->click();
    QVERIFY2(!monitor.awaitSound(5000, monitorRate / 2).isEmpty(),
             "the take is not heard after Play back");
    QTRY_COMPARE_WITH_TIMEOUT(recorder->mode(), TSoundRecorder::Mode::Idle, 10000);
    // A false loss would come at the take's end or soon after.
    QTest::qWait(1000);
    QCOMPARE(m_messages, QStringList{});
}

void TestMicrophone::stalledServerKeepsTheTake_data()
{
    QTest::addColumn<bool>("atStart");
    QTest::newRow("as the take begins") << true;
    QTest::newRow("while recording") << false;
}

// The server's processes stopped for 1.2 s, as a busy machine stalls them: no lost microphone,
// the take goes on, and it plays back.
void TestMicrophone::stalledServerKeepsTheTake()
{
    QFETCH(bool, atStart);
    QVERIFY(!loadTone(440).isEmpty());
    auto recorder = makeRecorder();
    recorder->button(TRecorder::RecordButton)->click();
    QTRY_COMPARE_WITH_TIMEOUT(recorder->mode(), TSoundRecorder::Mode::Recording, 3000);
    if (!atStart) {
        QTRY_VERIFY_WITH_TIMEOUT(recorder->meterLevel() > 0.05, 5000);
        QTest::qWait(500);
    }
    QVERIFY(session("--sound-stall"));
    QTest::qWait(1200);
    QVERIFY(session("--sound-resume"));
    // Longer than the microphone may stay silent before it counts as gone.
    QTest::qWait(4000);
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(u' ')));
    QCOMPARE(recorder->mode(), TSoundRecorder::Mode::Recording);
    QVERIFY(recorder->meterLevel() > 0.05);

    Monitor monitor;
    QVERIFY(monitor.started());
    recorder->button(TRecorder::StopButton)->click();
    QTRY_VERIFY_WITH_TIMEOUT(recorder->button(TRecorder::PlayBackButton)->isEnabled(), 3000);
    recorder->button(TRecorder::PlayBackButton)->click();
    const QList<qint16> heard = monitor.awaitSound(5000, monitorRate);
    QVERIFY2(heard.size() == monitorRate, "the take is not heard after Play back");
    QTRY_COMPARE_WITH_TIMEOUT(recorder->mode(), TSoundRecorder::Mode::Idle, 15000);
    QCOMPARE(m_messages, QStringList{});
}

void TestMicrophone::microphoneTakenAway()
{
    QVERIFY(!loadTone(440).isEmpty());
    auto recorder = makeRecorder();
    recorder->button(TRecorder::RecordButton)->click();
    QTRY_COMPARE_WITH_TIMEOUT(recorder->mode(), TSoundRecorder::Mode::Recording, 3000);
    QTRY_VERIFY_WITH_TIMEOUT(recorder->meterLevel() > 0.05, 5000);

    // A server that stops answering for a moment, as a busy machine's does, is no lost
    // microphone: the take goes on.
    QVERIFY(session("--sound-stall"));
    QTest::qWait(1200);
    QVERIFY(session("--sound-resume"));
    QTest::qWait(1000);
    QCOMPARE(recorder->mode(), TSoundRecorder::Mode::Recording);
    QCOMPARE(m_messages, QStringList{});

    QVERIFY(session("--tone-source-remove", {QString::fromLatin1(std::exchange(m_tone, {}))}));
    QTRY_COMPARE_WITH_TIMEOUT(recorder->mode(), TSoundRecorder::Mode::Idle, 10000);
    QTRY_COMPARE(m_messages, QStringList{soundErrorText(TSoundError::MicrophoneLost)});
    // What came before is kept and plays back.
    QVERIFY(recorder->hasTake());
    QVERIFY(recorder->button(TRecorder::RecordButton)->isEnabled());
    QVERIFY(recorder->button(TRecorder::PlayBackButton)->isEnabled());

    // A Record with no microphone leaves the take as it was: it still plays back.
    m_messages.clear();
    const QString take = recorder->timeText();
    recorder->button(TRecorder::RecordButton)->click();
    QTRY_COMPARE_WITH_TIMEOUT(m_messages.size(), 1, 5000);
    QCOMPARE(m_messages.first(), soundErrorText(TSoundError::NoMicrophone));
    QCOMPARE(recorder->timeText(), take);
    QVERIFY(recorder->button(TRecorder::PlayBackButton)->isEnabled());
    Monitor monitor;
    QVERIFY(monitor.started());
    recorder->button(TRecorder::PlayBackButton)->click();
    QVERIFY2(!monitor.awaitSound(5000).isEmpty(), "the take kept is not heard");
}

void TestMicrophone::noMicrophone_data()
{
    // The server's only input is then the output's monitor; without the server, none at all.
    QTest::addColumn<bool>("serverStopped");
    QTest::newRow("no input but the monitor") << false;
    QTest::newRow("no sound server") << true;
}

void TestMicrophone::noMicrophone()
{
    QFETCH(bool, serverStopped);
    if (serverStopped)
        QVERIFY(session("--sound-stop"));
    auto recorder = makeRecorder();
    recorder->button(TRecorder::RecordButton)->click();
    QTRY_VERIFY_WITH_TIMEOUT(!m_messages.isEmpty(), 5000);
    if (serverStopped)
        QVERIFY(session("--sound-start"));
    QCOMPARE(m_messages, QStringList{QStringLiteral("No microphone was found on this computer.")});
    QCOMPARE(recorder->mode(), TSoundRecorder::Mode::Idle);
    QVERIFY(recorder->button(TRecorder::RecordButton)->isEnabled());
    QVERIFY(!recorder->button(TRecorder::StopButton)->isEnabled());
    QVERIFY(!recorder->button(TRecorder::PlayBackButton)->isEnabled());

    // Once there is a microphone (the server back, with an input), the recorder records.
    m_messages.clear();
    QVERIFY(!loadTone(440).isEmpty());
    recorder->button(TRecorder::RecordButton)->click();
    QTRY_COMPARE_WITH_TIMEOUT(recorder->mode(), TSoundRecorder::Mode::Recording, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(recorder->meterLevel() > 0.05, 5000);
    QCOMPARE(m_messages, QStringList{});
}

QTEST_MAIN(TestMicrophone)
#include "tst_microphone.moc"
