// The recording played through ALSA where no sound server runs, as on a school computer with
// a sound card and no PulseAudio or PipeWire. This machine has no card, so ALSA's default
// device is its file plugin (over its null plugin), set up by the test's own ALSA
// configuration: what the program plays is written to a file, where the test finds the tone.
#include "media/recordingdevice.h"
#include "media/soundengine.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>

class TestAlsa : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void playsThroughAlsa();

private:
    QTemporaryDir m_folder;
    QString m_written;
};

void TestAlsa::initTestCase()
{
    // Only ALSA, through its own configuration: no server's socket is found, and SDL is given
    // its ALSA driver alone, as it would take it when no server answers.
    m_written = m_folder.filePath("played.raw");
    const QString configuration = m_folder.filePath("asound.conf");
    QFile conf(configuration);
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write(QStringLiteral("pcm.default { type file slave.pcm { type null } file \"%1\" "
                              "format \"raw\" }\n")
                   .arg(m_written)
                   .toUtf8());
    conf.close();
    qputenv("ALSA_CONFIG_PATH", QFile::encodeName(configuration));
    qputenv("SDL_AUDIODRIVER", "alsa");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_folder.path()));
    qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(m_folder.filePath("no-server")));
    TSoundEngine::setPluginPath(QStringLiteral(SORAVIN_PLUGIN));
    // The card's check reads /proc/asound; here the file plugin stands in for the card.
    TRecordingDevice::setOutputCheck([] { return true; });
}

void TestAlsa::playsThroughAlsa()
{
    const QString tone = m_folder.filePath("tone.mp3");
    QProcess sox;
    sox.start("sox", {"-n", "-r", "44100", "-c", "2", tone, "synth", "3", "sine", "440", "vol", "0.5"});
    QVERIFY2(sox.waitForFinished(20000) && sox.exitCode() == 0, sox.readAllStandardError());

    TRecordingDevice device;
    QList<TSoundReport> reports;
    device.setReportReceiver([&reports](const TSoundReport &report) { reports << report; });
    QCOMPARE(device.open(tone), 0);
    device.play();
    QTRY_VERIFY_WITH_TIMEOUT(!reports.isEmpty(), 5000);
    QCOMPARE(reports.first().reason, TSoundReport::Reason::Started);
    QCOMPARE(device.mode(), TMediaDevice::Mode::Playing);
    // ALSA's null device takes samples as fast as they come, silence between the engine's
    // pieces included, so the file grows quickly: a moment is enough.
    QTest::qWait(300);
    device.seekToStart();
    QTRY_COMPARE(device.mode(), TMediaDevice::Mode::Stopped);

    // What reached the device is the tone: samples as loud as it, crossing zero at its pitch.
    QFile played(m_written);
    QVERIFY2(played.open(QIODevice::ReadOnly), "nothing was written by ALSA's file plugin");
    const QByteArray bytes = played.readAll();
    QVERIFY2(bytes.size() > 44100, qPrintable(QString::number(bytes.size())));
    // 16-bit stereo at the recording's rate, as SDL opened the device: on the left channel,
    // a tenth of a second from the first sound, which the engine handed on in one piece.
    QList<qint16> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.constData(), size_t(samples.size()) * 2);
    qsizetype first = 0;
    while (first < samples.size() && std::abs(int(samples[first])) < 1000)
        first += 2;
    first -= first % 2;
    const qsizetype frames = 4410;
    QVERIFY2(first + 2 * frames <= samples.size(), "no sound in what ALSA was given");
    int loudest = 0;
    int crossings = 0;
    for (qsizetype i = first + 2; i < first + 2 * frames; i += 2) {
        loudest = std::max(loudest, std::abs(int(samples[i])));
        crossings += (samples[i - 2] < 0) != (samples[i] < 0);
    }
    const double pitch = crossings / 2.0 / (double(frames) / 44100);
    QVERIFY2(loudest > 8000, qPrintable(QString::number(loudest)));
    QVERIFY2(std::abs(pitch - 440) < 440 * 0.03, qPrintable(QString::number(pitch)));
}

QTEST_GUILESS_MAIN(TestAlsa)
#include "tst_alsa.moc"
