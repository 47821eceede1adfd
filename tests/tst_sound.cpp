// The recording device on a real sound server, as a school computer has one: what reaches the
// server's output is recorded from its monitor and compared with the recording. Runs in a
// desktop session of its own (session.sh), whose sound server plays to a null output.
//
// The test recording is a rising tone, 300 Hz at its start and 100 Hz higher every tenth of
// a second, so the pitch heard tells where in the recording the sound is.
#include "media/recordingdevice.h"
#include "media/soundoutput.h"
#include "soundmonitor.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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
    void serverGoneWhilePlayingThenBack();
    void followsTheDefaultOutput();
    void noSoundOutput();

private:
    QTemporaryDir m_folder;
    QString m_recording;
    std::unique_ptr<TRecordingDevice> m_device;
    int m_notices = 0;
};

void TestSound::initTestCase()
{
    QVERIFY2(!qEnvironmentVariable("SORAVIN_SESSION").isEmpty(),
             "run in a desktop session: tests/session.sh tst_sound");
    TRecordingDevice::setPluginPath(QStringLiteral(SORAVIN_PLUGIN));
    m_recording = m_folder.filePath("rising.mp3");
    QProcess sox;
    sox.start("sox",
              {"-n", "-r", "44100", "-c", "1", m_recording, "synth", QString::number(seconds),
               "sine", QStringLiteral("%1:%2").arg(startHz).arg(startHz + hzPerSecond * seconds),
               "vol", "0.5"});
    QVERIFY2(sox.waitForFinished(20000) && sox.exitCode() == 0, sox.readAllStandardError());
}

void TestSound::init()
{
    m_notices = 0;
    m_device = std::make_unique<TRecordingDevice>();
    m_device->setCompletionNotice([this] { ++m_notices; });
    QCOMPARE(m_device->open(m_recording), 0);
    QVERIFY(m_device->canPlay());
}

void TestSound::cleanup()
{
    m_device.reset();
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
    QCOMPARE(m_device->play(), 0);
    QCOMPARE(m_device->mode(), TMediaDevice::Mode::Playing);
    const QList<qint16> first = monitor.awaitSound(3000);
    QVERIFY2(!first.isEmpty(), "nothing heard after Play");
    QVERIFY2(std::abs(pitchOf(first) - pitchAt(50)) < 120,
             qPrintable(QString::number(pitchOf(first))));

    // Silent while paused, and the place is kept.
    QTest::qWait(1200);
    QCOMPARE(m_device->pause(), 0);
    QCOMPARE(m_device->mode(), TMediaDevice::Mode::Paused);
    const qint64 pausedAt = m_device->position();
    int silentMs = 0;
    const QList<qint16> beforePause = monitor.lastSound(800, monitorRate / 20, &silentMs);
    QVERIFY2(silentMs >= 500,
             qPrintable(QStringLiteral("sound until %1 ms before the end").arg(silentMs)));
    QCOMPARE(m_device->position(), pausedAt);
    QVERIFY(beforePause.size() == monitorRate / 20);

    // Resumed where it paused: the pitch heard goes on from the last heard before the pause.
    QCOMPARE(m_device->resume(), 0);
    const QList<qint16> resumed = monitor.awaitSound(3000, monitorRate / 20);
    QVERIFY2(!resumed.isEmpty(), "nothing heard after resuming");
    QVERIFY2(std::abs(pitchOf(resumed) - pitchOf(beforePause)) < 250,
             qPrintable(QStringLiteral("heard %1 Hz before the pause and %2 Hz after it")
                            .arg(pitchOf(beforePause))
                            .arg(pitchOf(resumed))));
    // And not from the start: a second into the recording.
    QVERIFY2(pitchOf(resumed) > pitchAt(800), qPrintable(QString::number(pitchOf(resumed))));

    // Prev: silence, and the next Play starts from the beginning.
    QCOMPARE(m_device->seekToStart(), 0);
    QCOMPARE(m_device->mode(), TMediaDevice::Mode::Stopped);
    QCOMPARE(m_device->position(), 0);
    QVERIFY2(monitor.silentFor(400), "sound after Prev");
    QCOMPARE(m_device->play(), 0);
    const QList<qint16> again = monitor.awaitSound(3000);
    QVERIFY2(!again.isEmpty(), "nothing heard after Prev and Play");
    QVERIFY2(std::abs(pitchOf(again) - pitchAt(50)) < 120,
             qPrintable(QString::number(pitchOf(again))));
}

void TestSound::playsToTheEndAndAgain()
{
    Monitor monitor;
    QVERIFY(monitor.started());
    QCOMPARE(m_device->play(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_notices, 1, int(seconds * 1000) + 5000);
    QCOMPARE(m_device->mode(), TMediaDevice::Mode::Stopped);
    QCOMPARE(m_device->position(), m_device->length());
    QVERIFY(monitor.silentFor(300));

    // Play after the end starts again from the beginning.
    monitor.take();
    QCOMPARE(m_device->play(), 0);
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
        QCOMPARE(m_device->play(), 0);
        QVERIFY2(!monitor.awaitSound(3000).isEmpty(), "nothing heard after Play");
    }
    // The server goes away: playback stops and says so, so that Play can be pressed again.
    QVERIFY(session("--sound-stop"));
    QTRY_COMPARE_WITH_TIMEOUT(m_device->mode(), TMediaDevice::Mode::Stopped, 10000);
    QVERIFY(m_notices >= 1);

    // The server back: the next Play is heard.
    QVERIFY(session("--sound-start"));
    Monitor monitor;
    QVERIFY(monitor.started());
    QCOMPARE(m_device->play(), 0);
    QCOMPARE(m_device->mode(), TMediaDevice::Mode::Playing);
    QVERIFY2(!monitor.awaitSound(5000).isEmpty(), "nothing heard after the server came back");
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

    // Ready on the first output, as the program is once it has started.
    m_device->prepare();
    QTest::qWait(1000);
    QCOMPARE(QProcess::execute("pactl", {"set-default-sink", "soravin_other"}), 0);
    // Qt learns of the new output from the server's events; a loaded machine may take a while.
    QTest::qWait(1000);

    Monitor other(QStringLiteral("soravin_other"));
    QVERIFY(other.started());
    QCOMPARE(m_device->play(), 0);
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

QTEST_GUILESS_MAIN(TestSound)
#include "tst_sound.moc"
