// The audio player: its enabled buttons in every state, worked through its buttons against a
// device the test scripts, and the real device on short recordings made by the test.
#include "toolkit/exceptions.h"
#include "toolkit/qtmediadevice.h"
#include "toolkit/tmediaplayer.h"

#include <QAccessible>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// A device that does what it is told and writes down what it was asked.
class ScriptedDevice : public TMediaDevice
{
public:
    int openResult = 0;
    QString errorMessage;
    bool playable = true;
    bool refuseResume = false;
    bool refusePlay = false;
    Mode current = Mode::NotReady;
    qint64 at = 0;
    QStringList log;

    int open(const QString &) override
    {
        log << "open";
        if (openResult == 0)
            current = Mode::Stopped;
        return openResult;
    }
    void close() override { current = Mode::NotReady; }
    QString errorText(int) const override { return errorMessage; }
    bool canPlay() const override { return playable; }
    Mode mode() const override { return current; }
    qint64 position() const override { return at; }
    qint64 length() const override { return 1000; }
    int play() override
    {
        log << "play";
        if (refusePlay)
            return 1;
        current = Mode::Playing;
        return 0;
    }
    int pause() override
    {
        log << "pause";
        current = Mode::Paused;
        return 0;
    }
    int resume() override
    {
        log << "resume";
        if (refuseResume)
            return 1;
        current = Mode::Playing;
        return 0;
    }
    int seekToStart() override
    {
        log << "seek";
        current = Mode::Stopped;
        at = 0;
        return 0;
    }
    // The recording plays to its end.
    void finish()
    {
        current = Mode::Stopped;
        at = length();
        notifyCompletion();
    }
    void noticeWhilePlaying() { notifyCompletion(); }
};

ScriptedDevice *device = nullptr;

// "P" for an enabled button, "-" for a disabled one: Play, Pause, Prev.
QString buttonsEnabled(const TMediaPlayer &player)
{
    QString set;
    using Glyph = TPlayerButton::Glyph;
    for (Glyph glyph : {Glyph::Play, Glyph::Pause, Glyph::Prev})
        set += player.button(glyph)->isEnabled() ? u'P' : u'-';
    return set;
}

} // namespace

class TestPlayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void enabledSet_data();
    void enabledSet();
    void keyboardAndScreenReader();
    void realDeviceOpens_data();
    void realDeviceOpens();
    void realDevicePlaysToTheEnd();

private:
    QTemporaryDir m_folder;
    QString m_shortRecording;
};

void TestPlayer::initTestCase()
{
    TMediaPlayer::setDeviceFactory([] {
        auto made = std::make_unique<ScriptedDevice>();
        device = made.get();
        return made;
    });
    // A recording of a second and a half, made by the encoder the sample data comes from.
    m_shortRecording = m_folder.filePath("short.mp3");
    QProcess sox;
    sox.start("sox",
              {"-n", "-r", "22050", "-c", "1", m_shortRecording, "synth", "1.5", "sine", "440"});
    QVERIFY2(sox.waitForFinished(20000) && sox.exitCode() == 0, sox.readAllStandardError());
}

void TestPlayer::enabledSet_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<QStringList>("deviceLog");

    QTest::newRow("opened") << "" << QStringList{} << "P-P" << QStringList{"open"};
    QTest::newRow("playing") << "" << QStringList{"Play"} << "-PP" << QStringList{"open", "play"};
    QTest::newRow("paused") << "" << QStringList{"Play", "Pause"} << "PPP"
                            << QStringList{"open", "play", "pause"};
    QTest::newRow("playing after resume") << "" << QStringList{"Play", "Pause", "Pause"} << "PPP"
                                          << QStringList{"open", "play", "pause", "resume"};
    QTest::newRow("Play after resume goes on playing")
        << "" << QStringList{"Play", "Pause", "Pause", "Play"} << "-PP"
        << QStringList{"open", "play", "pause", "resume", "play"};
    QTest::newRow("pause again after resume")
        << "" << QStringList{"Play", "Pause", "Pause", "Pause"} << "PPP"
        << QStringList{"open", "play", "pause", "resume", "pause"};
    QTest::newRow("played to the end")
        << "" << QStringList{"Play", "end"} << "P-P" << QStringList{"open", "play"};
    QTest::newRow("Play after the end starts from the beginning")
        << "" << QStringList{"Play", "end", "Play"} << "-PP"
        << QStringList{"open", "play", "seek", "play"};
    QTest::newRow("Prev while playing")
        << "" << QStringList{"Play", "Prev"} << "P-P" << QStringList{"open", "play", "seek"};
    QTest::newRow("Prev while paused") << "" << QStringList{"Play", "Pause", "Prev"} << "P-P"
                                       << QStringList{"open", "play", "pause", "seek"};
    QTest::newRow("a notice while playing changes nothing")
        << "" << QStringList{"Play", "notice"} << "-PP" << QStringList{"open", "play"};
    QTest::newRow("resume refused: plays as Play does")
        << "refuse resume" << QStringList{"Play", "Pause", "Pause"} << "PPP"
        << QStringList{"open", "play", "pause", "resume", "play"};
    QTest::newRow("play refused: nothing changes")
        << "refuse play" << QStringList{"Play"} << "P-P" << QStringList{"open", "play"};
    QTest::newRow("a device that cannot play")
        << "cannot play" << QStringList{"Play"} << "--P" << QStringList{"open"};
    QTest::newRow("open failed: grey buttons ignore clicks")
        << "open fails" << QStringList{"Play", "Pause", "Prev"} << "---" << QStringList{"open"};
}

void TestPlayer::enabledSet()
{
    QFETCH(QString, setUp);
    QFETCH(QStringList, steps);
    QFETCH(QString, buttons);
    QFETCH(QStringList, deviceLog);

    TMediaPlayer player;
    player.resize(85, 30);
    player.show();
    device->openResult = setUp == "open fails" ? 263 : 0;
    device->refuseResume = setUp == "refuse resume";
    device->refusePlay = setUp == "refuse play";
    device->playable = setUp != "cannot play";
    QCOMPARE(buttonsEnabled(player), QStringLiteral("---"));
    player.FileName = "poslech/audio.mp3";
    try {
        player.Open();
        QVERIFY(setUp != "open fails");
    } catch (const EMCIDeviceError &error) {
        QCOMPARE(setUp, QStringLiteral("open fails"));
        QCOMPARE(error.message(), QStringLiteral("Unknown error code"));
    }

    using Glyph = TPlayerButton::Glyph;
    for (const QString &step : steps) {
        if (step == "end")
            device->finish();
        else if (step == "notice")
            device->noticeWhilePlaying();
        else
            QTest::mouseClick(player.button(step == "Play"    ? Glyph::Play
                                            : step == "Pause" ? Glyph::Pause
                                                              : Glyph::Prev),
                              Qt::LeftButton);
    }
    QCOMPARE(buttonsEnabled(player), buttons);
    QCOMPARE(device->log, deviceLog);
}

void TestPlayer::keyboardAndScreenReader()
{
    QWidget window;
    auto *player = new TMediaPlayer(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    player->FileName = "recording.mp3";
    player->Open();
    using Glyph = TPlayerButton::Glyph;

    // Enter presses the focused button; the arrow keys move among the enabled ones.
    player->button(Glyph::Play)->setFocus();
    QTest::keyClick(player->button(Glyph::Play), Qt::Key_Return);
    QCOMPARE(device->mode(), TMediaDevice::Mode::Playing);
    QVERIFY(!player->button(Glyph::Play)->isEnabled());
    player->button(Glyph::Prev)->setFocus();
    QTest::keyClick(player->button(Glyph::Prev), Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), player->button(Glyph::Pause));
    QTest::keyClick(player->button(Glyph::Pause), Qt::Key_Space);
    QCOMPARE(device->mode(), TMediaDevice::Mode::Paused);

    // A screen reader reads each button's name and whether it can be pressed.
    player->button(Glyph::Prev)->click();
    for (auto [glyph, name, enabled] :
         {std::tuple(Glyph::Play, "Play", true), std::tuple(Glyph::Pause, "Pause", false),
          std::tuple(Glyph::Prev, "Prev", true)}) {
        QAccessibleInterface *button = QAccessible::queryAccessibleInterface(player->button(glyph));
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), QString::fromLatin1(name));
        QCOMPARE(!button->state().disabled, enabled);
    }
}

void TestPlayer::realDeviceOpens_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("error");
    QTest::newRow("short recording") << "short" << 0;
    QTest::newRow("missing") << "missing" << int(TQtMediaDevice::Missing);
    QTest::newRow("empty") << "empty" << int(TQtMediaDevice::Empty);
    QTest::newRow("text named .mp3") << "text" << int(TQtMediaDevice::NotMp3);
    QTest::newRow("sound in another format") << "wav" << int(TQtMediaDevice::NotMp3);
    QTest::newRow("cut short") << "truncated" << int(TQtMediaDevice::Truncated);
    QTest::newRow("a folder") << "folder" << int(TQtMediaDevice::Unreadable);
    // Opening a pipe that nobody writes to must not wait for a writer.
    QTest::newRow("a named pipe") << "pipe" << int(TQtMediaDevice::Unreadable);
}

void TestPlayer::realDeviceOpens()
{
    QFETCH(QString, kind);
    QFETCH(int, error);

    QString path = m_folder.filePath(kind + ".mp3");
    auto write = [&](const QByteArray &bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    if (kind == "short") {
        path = m_shortRecording;
    } else if (kind == "empty") {
        write({});
    } else if (kind == "text") {
        write(QByteArray("This is not a recording.\r\n").repeated(200));
    } else if (kind == "wav") {
        QProcess sox;
        sox.start("sox",
                  {"-n", "-r", "22050", "-c", "1", "-t", "wav", path, "synth", "1", "sine", "440"});
        QVERIFY(sox.waitForFinished(20000) && sox.exitCode() == 0);
    } else if (kind == "truncated") {
        QFile whole(QStringLiteral(SORAVIN_SOURCE_DIR "/data/poslech/audio.mp3"));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        write(whole.read(whole.size() / 2));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }

    TQtMediaDevice real;
    QCOMPARE(real.open(path), error);
    QCOMPARE(real.canPlay(), error == 0);
    if (error == 0) {
        // A second and a half, and the encoder's padding of its last frame.
        QVERIFY2(real.length() >= 1500 && real.length() < 1650,
                 qPrintable(QString::number(real.length())));
        QCOMPARE(real.mode(), TMediaDevice::Mode::Stopped);
    } else {
        QVERIFY(!real.errorText(error).isEmpty());
        QCOMPARE(real.mode(), TMediaDevice::Mode::NotReady);
    }
}

void TestPlayer::realDevicePlaysToTheEnd()
{
    TQtMediaDevice real;
    QCOMPARE(real.open(m_shortRecording), 0);
    int notices = 0;
    real.setCompletionNotice([&] { ++notices; });

    QCOMPARE(real.play(), 0);
    QCOMPARE(real.mode(), TMediaDevice::Mode::Playing);
    QTRY_VERIFY_WITH_TIMEOUT(real.position() > 200, 5000);
    QCOMPARE(real.pause(), 0);
    QCOMPARE(real.mode(), TMediaDevice::Mode::Paused);
    const qint64 pausedAt = real.position();
    QTest::qWait(300);
    // A paused recording keeps its place.
    QCOMPARE(real.position(), pausedAt);
    QCOMPARE(notices, 0);

    QCOMPARE(real.resume(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(notices, 1, 5000);
    QCOMPARE(real.mode(), TMediaDevice::Mode::Stopped);
    QCOMPARE(real.position(), real.length());

    // Back to the start, stopped.
    QCOMPARE(real.seekToStart(), 0);
    QCOMPARE(real.position(), 0);
    QCOMPARE(real.mode(), TMediaDevice::Mode::Stopped);
}

QTEST_MAIN(TestPlayer)
#include "tst_player.moc"
