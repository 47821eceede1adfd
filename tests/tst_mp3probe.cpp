// The light look at the recording (probeMp3) that the program's player and the teacher's check
// share: sound of another format saved under the recording's name is no MP3, whatever its
// sound data happen to hold.
#include "media/mp3probe.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray sampleRecording()
{
    QFile file(QStringLiteral(SORAVIN_SOURCE_DIR "/data/poslech/audio.mp3"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray littleEndian(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out += char(value >> (8 * i) & 0xff);
    return out;
}

// A RIFF/WAVE file of one channel at 22,050 Hz in the given format, whose data are the bytes
// given: PCM sound data may hold what looks like MP3 frames as well as anything.
QByteArray wave(quint16 format, const QByteArray &data)
{
    const QByteArray fmt = littleEndian(format, 2) + littleEndian(1, 2) + littleEndian(22050, 4) +
                           littleEndian(44100, 4) + littleEndian(2, 2) + littleEndian(16, 2);
    const QByteArray body = "WAVEfmt " + littleEndian(quint32(fmt.size()), 4) + fmt + "data" +
                            littleEndian(quint32(data.size()), 4) + data;
    return "RIFF" + littleEndian(quint32(body.size()), 4) + body;
}

} // namespace

class TestMp3Probe : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void otherFormats_data();
    void otherFormats();

private:
    QTemporaryDir m_folder;
    QByteArray m_mp3;
};

void TestMp3Probe::initTestCase()
{
    QVERIFY2(m_folder.isValid(), qPrintable(m_folder.errorString()));
    m_mp3 = sampleRecording();
    QVERIFY2(m_mp3.size() > 100000, "the sample recording cannot be read");
}

void TestMp3Probe::otherFormats_data()
{
    QTest::addColumn<QString>("kind");
    // Bytes before the sample recording's bytes, or a file made by sox ("sox:TYPE:EFFECT").
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("result");
    QTest::addColumn<qint64>("lengthMs"); // for a playable one, to the second

    const int playable = int(Mp3Probe::Result::Playable);
    const int notMp3 = int(Mp3Probe::Result::NotMp3);
    QTest::newRow("the sample recording") << "mp3" << QByteArray() << playable << qint64(207000);
    // Containers of other formats around bytes that the library would take for frames.
    QTest::newRow("RIFF/WAVE of PCM whose samples look like frames")
        << "wave" << QByteArray("pcm") << notMp3 << qint64(0);
    QTest::newRow("Ogg page, then frames")
        << "prefix" << QByteArray("OggS\0\x02", 6) + QByteArray(22, '\0') << notMp3 << qint64(0);
    QTest::newRow("FLAC stream, then frames")
        << "prefix" << QByteArray("fLaC\0\0\0\x22", 8) + QByteArray(34, '\0') << notMp3
        << qint64(0);
    QTest::newRow("AIFF, then frames")
        << "prefix" << QByteArray("FORM\0\x10\0\0AIFFCOMM\0\0\0\x12", 20) + QByteArray(18, '\0')
        << notMp3 << qint64(0);
    QTest::newRow("MP4 audio, then frames") << "prefix"
                                            << QByteArray("\0\0\0\x20"
                                                          "ftypM4A \0\0\0\0M4A mp42isom",
                                                          28)
                                            << notMp3 << qint64(0);
    QTest::newRow("Matroska or WebM, then frames")
        << "prefix" << QByteArray("\x1a\x45\xdf\xa3\x9f\x42\x86\x81\x01", 9) << notMp3 << qint64(0);
    QTest::newRow("Windows Media, then frames")
        << "prefix"
        << QByteArray("\x30\x26\xb2\x75\x8e\x66\xcf\x11\xa6\xd9\x00\xaa\x00\x62\xce\x6c", 16)
        << notMp3 << qint64(0);
    // Sound of other formats as sox writes it.
    QTest::newRow("WAV of 8 s of noise")
        << "sox" << QByteArray("wav:whitenoise") << notMp3 << qint64(0);
    QTest::newRow("WAV of 8 s of a tone") << "sox" << QByteArray("wav:sine") << notMp3 << qint64(0);
    QTest::newRow("FLAC of 8 s of noise")
        << "sox" << QByteArray("flac:whitenoise") << notMp3 << qint64(0);
    QTest::newRow("Ogg Vorbis of 8 s of noise")
        << "sox" << QByteArray("vorbis:whitenoise") << notMp3 << qint64(0);
    // A WAV file that holds MP3 frames (format 0x55) is an MP3 recording, as the library
    // plays it.
    QTest::newRow("RIFF/WAVE of MPEG layer III")
        << "wave" << QByteArray("mp3") << playable << qint64(207000);
}

void TestMp3Probe::otherFormats()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, before);
    QFETCH(int, result);
    QFETCH(qint64, lengthMs);

    const QString path = m_folder.filePath(QString::number(QTest::currentDataTag()[0]) +
                                           QStringLiteral("-audio.mp3"));
    QFile::remove(path);
    QByteArray bytes;
    if (kind == "mp3")
        bytes = m_mp3;
    else if (kind == "prefix")
        bytes = before + m_mp3;
    else if (kind == "wave")
        bytes = wave(before == "mp3" ? 0x55 : 1, m_mp3);
    if (kind == "sox") {
        const QString type = QString::fromLatin1(before).section(u':', 0, 0);
        const QString sound = QString::fromLatin1(before).section(u':', 1);
        QProcess sox;
        sox.start(QStringLiteral("sox"),
                  {"-n", "-r", "22050", "-c", "1", "-t", type, path, "synth", "8", sound, "440"});
        QVERIFY2(sox.waitForFinished(60000) && sox.exitCode() == 0,
                 sox.readAllStandardError().constData());
    } else {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    const Mp3Probe probe = probeMp3(path);
    QCOMPARE(int(probe.result), result);
    if (result == int(Mp3Probe::Result::Playable))
        QCOMPARE(probe.lengthMs / 1000, lengthMs / 1000);
}

QTEST_GUILESS_MAIN(TestMp3Probe)
#include "tst_mp3probe.moc"
