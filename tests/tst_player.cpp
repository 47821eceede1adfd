// The audio player: its enabled buttons in every state, worked through its buttons against a
// device the test scripts, and the real device's open on recordings made by the test. The
// real device's playback is tested in a desktop session with a sound server (tst_sound).
#include "madesounds.h"
#include "media/mp3probe.h"
#include "media/recordingdevice.h"
#include "scriptedrecorder.h"
#include "toolkit/exceptions.h"
#include "toolkit/tmediaplayer.h"
#include "toolkit/tpositionbar.h"
#include "toolkit/trecorder.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// A device that does what it is told, reports at once as the sound engine would, and writes
// down what it was asked.
class ScriptedDevice : public TMediaDevice
{
public:
    // The result that open and examine give back; zero is success. The test sets this and the
    // switches below directly, between making the player and opening it.
    int openResult = 0;
    QString errorMessage;
    bool playable = true;
    bool refuseResume = false;
    bool refusePlay = false;
    Mode current = Mode::NotReady;
    // The place in milliseconds. A test may move it without a report, to see whether the player or
    // its bar asks for it by itself.
    qint64 at = 0;
    qint64 lengthMs = 1000;
    double speedNow = 1;
    // One entry for each open, play, pause, resume, seek and speed asked for, in order. Questions
    // such as mode() and close() leave no entry, and neither do the events a test stages, such as
    // finish().
    QStringList log;

    int open(const QString &) override
    {
        log << "open";
        // After a failed open the mode stays what it was, NotReady on a new device. No report is
        // sent either way; the result is the whole answer.
        if (openResult == 0)
            current = Mode::Stopped;
        return openResult;
    }
    int examine(const QString &, qint64 &length) const override
    {
        length = lengthMs;
        return openResult;
    }
    void close() override { current = Mode::NotReady; }
    QString errorText(int) const override { return errorMessage; }
    bool canPlay() const override { return playable; }
    Mode mode() const override { return current; }
    qint64 position() const override { return at; }
    qint64 length() const override { return lengthMs; }
    void play() override
    {
        // Written down before the refusal is looked at, so a refused command still stands in the
        // log: with refusePlay set, a click on Play gives "open", "play" and then a Failed report.
        log << "play";
        if (refusePlay) {
            tell(Mode::Stopped, TSoundReport::Reason::Failed, TSoundError::NoOutput);
            return;
        }
        // Played to its end, the recording starts again from the beginning.
        if (at >= length())
            at = 0;
        tell(Mode::Playing, TSoundReport::Reason::Started);
    }
    void pause() override
    {
        log << "pause";
        tell(Mode::Paused, TSoundReport::Reason::Paused);
    }
    void resume() override
    {
        // A refused resume ends in Stopped, not Paused, so the player has to fall back from its
        // paused buttons to those of a stopped recording.
        log << "resume";
        if (refuseResume)
            tell(Mode::Stopped, TSoundReport::Reason::Failed, TSoundError::NoAnswer);
        else
            tell(Mode::Playing, TSoundReport::Reason::Resumed);
    }
    void seekToStart() override
    {
        log << "seek";
        // The place is changed before tell(), which copies it into the report; the other way round
        // the report would carry the old place.
        at = 0;
        tell(Mode::Stopped, TSoundReport::Reason::Rewound);
    }
    void seek(qint64 ms) override
    {
        // The log takes the place as asked, before it is clamped. A caller that asks for 209000 in
        // a recording of 206000 ms is thus seen to do so, although the device itself stops at
        // 206000.
        log << QStringLiteral("seek %1").arg(ms);
        at = std::clamp<qint64>(ms, 0, lengthMs);
        // A move keeps the mode, so a playing recording goes on playing and a paused one stays
        // paused.
        tell(current, TSoundReport::Reason::Moved);
    }
    void setSpeed(double speed) override
    {
        log << QStringLiteral("speed %1").arg(speed);
        speedNow = speed;
        tell(current, TSoundReport::Reason::Speed);
    }
    double speed() const override { return speedNow; }
    // The recording plays to its end.
    void finish()
    {
        // Leaves the place at the length, which is what play() looks for to start again from zero.
        // A test that asks for the place after the end gets the length, not the start.
        at = length();
        tell(Mode::Stopped, TSoundReport::Reason::AtEnd);
    }
    // Repeats the present mode and place without changing either. To stage progress, set the place
    // first and then call this.
    void progressWhilePlaying() { tell(current, TSoundReport::Reason::Progress); }
    // The engine's own answer to a command that waits; the sound plays all the same, as its
    // later reports say.
    void noAnswer() { tell(Mode::Stopped, TSoundReport::Reason::Failed, TSoundError::NoAnswer); }
    void playsAnyway(TSoundReport::Reason reason) { tell(Mode::Playing, reason); }
    void pausedAnyway() { tell(Mode::Paused, TSoundReport::Reason::Progress); }
    // The sound output goes away while playing.
    void lose() { tell(Mode::Stopped, TSoundReport::Reason::Failed, TSoundError::OutputLost); }
    // The sound fails, as the engine would say, with why.
    void fail(TSoundError error, const QString &detail)
    {
        tell(Mode::Stopped, TSoundReport::Reason::Failed, error, detail);
    }

private:
    // The one way by which this device reports. It stores the mode before it reports, so a
    // listener that asks mode() from inside the report gets the new answer. The report is
    // delivered within the call, before the command that caused it returns.
    void tell(Mode mode, TSoundReport::Reason reason, TSoundError error = TSoundError::NoError,
              const QString &detail = {})
    {
        current = mode;
        TSoundReport report;
        // The report has three modes and the device more: whatever is neither Playing nor Paused,
        // NotReady too, is reported as Stopped.
        report.mode = mode == Mode::Playing  ? TSoundReport::Mode::Playing
                      : mode == Mode::Paused ? TSoundReport::Mode::Paused
                                             : TSoundReport::Mode::Stopped;
        report.reason = reason;
        report.error = error;
        report.detail = detail;
        report.positionMs = at;
        report.speed = speedNow;
        // The local variable hides the method of the same name, so the call needs this->.
        this->report(report);
    }
};

// The device made last. The player owns it, so the pointer holds only while that player lives. The
// tests script it before they call Open, which requires that the player has asked the factory for
// its device by then.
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

// The slots run in the order declared. initTestCase installs the factory for scripted devices and
// makes the two recordings the later tests read. Most tests then press a player's buttons and
// compare its state with the device's log; realDeviceOpens and the last test work on a
// TRecordingDevice instead.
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
    void keyboardFocusFollowsThePlayer_data();
    void keyboardFocusFollowsThePlayer();
    void positionBar_data();
    void positionBar();
    void positionBarTakesInput_data();
    void positionBarTakesInput();
    void oneWordingForEachError_data();
    void oneWordingForEachError();
    // Last: it leaves the sound engine without a sound library.
    void soundLibraryThatCannotBeLoadedSaysWhy();

private:
    // Holds the files the tests make and is deleted together with the test object.
    QTemporaryDir m_folder;
    QString m_shortRecording;
    // The length of the short recording as probeMp3 measures it. The real device is compared with
    // this value rather than with 1500, as the encoder's padding adds to it.
    qint64 m_shortLength = 0;
    QString m_vbrRecording;
};

void TestPlayer::initTestCase()
{
    // The factory is a static setting, so it serves each player made after this line, in all
    // tests, until it is replaced. The plain pointer has to be taken before the return, which
    // gives the ownership away.
    TMediaPlayer::setDeviceFactory([] {
        auto made = std::make_unique<ScriptedDevice>();
        device = made.get();
        return made;
    });
    // A recording of a second and a half, made by the encoder the sample data comes from.
    m_shortRecording = m_folder.filePath("short.mp3");
#ifdef Q_OS_WIN
    // On Windows the recordings come ready made; elsewhere sox makes them during the test and must
    // be installed. If it fails, its own error output becomes the test's message.
    QVERIFY(copyMadeSound("tone-1.5s.mp3", m_shortRecording));
#else
    QProcess sox;
    sox.start("sox",
              {"-n", "-r", "22050", "-c", "1", m_shortRecording, "synth", "1.5", "sine", "440"});
    QVERIFY2(sox.waitForFinished(20000) && sox.exitCode() == 0, sox.readAllStandardError());
#endif
    // A second and a half, and the encoder's padding of its last frame.
    m_shortLength = probeMp3(m_shortRecording).lengthMs;
    // A frame at this rate holds 576 samples, about 26 ms, so a second and a half fills 57 frames
    // and part of another. Whole frames therefore give more than 1500 ms, and the upper limit
    // leaves room for the encoder to add a few.
    QVERIFY2(m_shortLength >= 1500 && m_shortLength < 1650,
             qPrintable(QString::number(m_shortLength)));
    // The same at a variable bitrate: the encoder writes an Info header in the first frame
    // with the number of frames, its delay and its padding, so the length is exact.
    m_vbrRecording = m_folder.filePath("vbr.mp3");
#ifdef Q_OS_WIN
    QVERIFY(copyMadeSound("vbr-1.5s.mp3", m_vbrRecording));
#else
    sox.start("sox", {"-n", "-r", "22050", "-c", "1", "-C", "-4.2", m_vbrRecording, "synth",
                      "1.5", "sine", "440"});
    QVERIFY2(sox.waitForFinished(20000) && sox.exitCode() == 0, sox.readAllStandardError());
#endif
    // Exact only if the delay and the padding are taken off: the 58 or more whole frames that hold
    // this sound would give at least 1515 ms.
    QCOMPARE(probeMp3(m_vbrRecording).lengthMs, 1500);
}

void TestPlayer::enabledSet_data()
{
    // setUp names one fault to script, or is empty. The steps are buttons to click or events of
    // the device. The buttons are written as buttonsEnabled() writes them, and message is the text
    // the player has to raise from its handler, empty for none.
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<QStringList>("deviceLog");
    QTest::addColumn<QString>("message");
    const QString none;

    QTest::newRow("opened") << "" << QStringList{} << "P-P" << QStringList{"open"} << none;
    QTest::newRow("playing") << "" << QStringList{"Play"} << "-PP" << QStringList{"open", "play"}
                             << none;
    QTest::newRow("paused") << "" << QStringList{"Play", "Pause"} << "PPP"
                            << QStringList{"open", "play", "pause"} << none;
    // Resumed is not the same as played: after a resume Play stays enabled, "PPP", while after
    // Play itself it is grey, "-PP". The next row presses it in that state, and Play goes grey
    // again.
    QTest::newRow("playing after resume") << "" << QStringList{"Play", "Pause", "Pause"} << "PPP"
                                          << QStringList{"open", "play", "pause", "resume"} << none;
    QTest::newRow("Play after resume goes on playing")
        << "" << QStringList{"Play", "Pause", "Pause", "Play"} << "-PP"
        << QStringList{"open", "play", "pause", "resume", "play"} << none;
    QTest::newRow("pause again after resume")
        << "" << QStringList{"Play", "Pause", "Pause", "Pause"} << "PPP"
        << QStringList{"open", "play", "pause", "resume", "pause"} << none;
    QTest::newRow("played to the end")
        << "" << QStringList{"Play", "end"} << "P-P" << QStringList{"open", "play"} << none;
    // The log shows a second play and no seek between: the player leaves going back to the start
    // to the device.
    QTest::newRow("Play after the end starts from the beginning")
        << "" << QStringList{"Play", "end", "Play"} << "-PP" << QStringList{"open", "play", "play"}
        << none;
    QTest::newRow("Prev while playing") << "" << QStringList{"Play", "Prev"} << "P-P"
                                        << QStringList{"open", "play", "seek"} << none;
    QTest::newRow("Prev while paused") << "" << QStringList{"Play", "Pause", "Prev"} << "P-P"
                                       << QStringList{"open", "play", "pause", "seek"} << none;
    QTest::newRow("progress while playing changes nothing")
        << "" << QStringList{"Play", "progress"} << "-PP" << QStringList{"open", "play"} << none;
    QTest::newRow("no answer to resume: stands stopped")
        << "refuse resume" << QStringList{"Play", "Pause", "Pause"} << "P-P"
        << QStringList{"open", "play", "pause", "resume"} << soundErrorText(TSoundError::NoAnswer);
    QTest::newRow("no sound output: stands stopped")
        << "refuse play" << QStringList{"Play"} << "P-P" << QStringList{"open", "play"}
        << soundErrorText(TSoundError::NoOutput);
    QTest::newRow("output lost while playing: stands stopped")
        << "" << QStringList{"Play", "lost"} << "P-P" << QStringList{"open", "play"}
        << soundErrorText(TSoundError::OutputLost);
    // The message of the loss stays the only one, and playing again clears the stopped state. A
    // second entry would mean that the old failure was raised again.
    QTest::newRow("Play after the output came back")
        << "" << QStringList{"Play", "lost", "Play"} << "-PP" << QStringList{"open", "play", "play"}
        << soundErrorText(TSoundError::OutputLost);
    // In each of these rows the player was told that the sound failed and then gets a report that
    // it is playing. The report's mode counts, whatever its reason, so the buttons go back to
    // "-PP" without a new command in the log.
    for (const auto &[after, report] :
         {std::pair("progress", "plays anyway"), std::pair("a move", "moved anyway"),
          std::pair("a change of speed", "speed anyway")}) {
        QTest::newRow(qPrintable(QStringLiteral("no answer, then %1 while playing").arg(after)))
            << "" << QStringList{"Play", "no answer", report} << "-PP"
            << QStringList{"open", "play"} << soundErrorText(TSoundError::NoAnswer);
    }
    QTest::newRow("no answer, then paused")
        << "" << QStringList{"Play", "no answer", "paused anyway"} << "PPP"
        << QStringList{"open", "play"} << soundErrorText(TSoundError::NoAnswer);
    // The open succeeds, but both Play and Pause stay grey, so the click on Play does not reach
    // the device and the log ends with the open.
    QTest::newRow("a device that cannot play")
        << "cannot play" << QStringList{"Play"} << "--P" << QStringList{"open"} << none;
    // No message is expected here although the open fails: Open throws to its caller, which the
    // test catches by itself, and nothing passes through the handler runner.
    QTest::newRow("open failed: grey buttons ignore clicks")
        << "open fails" << QStringList{"Play", "Pause", "Prev"} << "---" << QStringList{"open"}
        << none;
}

void TestPlayer::enabledSet()
{
    QFETCH(QString, setUp);
    QFETCH(QStringList, steps);
    QFETCH(QString, buttons);
    QFETCH(QStringList, deviceLog);
    QFETCH(QString, message);

    TMediaPlayer player;
    QStringList messages;
    // The player runs its handlers through this function, so an error raised in one is caught here
    // and noted instead of escaping into the event loop. Errors of other types are let through.
    player.setHandlerRunner([&messages](const std::function<void()> &handler) {
        try {
            handler();
        } catch (const EMCIDeviceError &error) {
            messages << error.message();
        }
    });
    player.resize(85, 30);
    player.show();
    // The device exists from the player's making and is opened further down, so its script has to
    // be set between the two. On the failing row it gives no text for its code, and the message
    // expected below is the one for an unknown code.
    device->openResult = setUp == "open fails" ? 263 : 0;
    device->refuseResume = setUp == "refuse resume";
    device->refusePlay = setUp == "refuse play";
    device->playable = setUp != "cannot play";
    // Before Open no button can be pressed, whatever the device is able to do.
    QCOMPARE(buttonsEnabled(player), QStringLiteral("---"));
    player.FileName = "poslech/audio.mp3";
    try {
        player.Open();
        // Reached when Open did not throw, which is wrong for the failing row; the catch below
        // checks the opposite case, that no other row throws.
        QVERIFY(setUp != "open fails");
    } catch (const EMCIDeviceError &error) {
        QCOMPARE(setUp, QStringLiteral("open fails"));
        QCOMPARE(error.message(), QStringLiteral("Unknown error code"));
    }

    using Glyph = TPlayerButton::Glyph;
    for (const QString &step : steps) {
        // Words for the device's own events are looked up first. Any other word is a click, on
        // Play or Pause if it says so and else on Prev, so a new event needs its own branch here.
        // Clicks on grey buttons are sent too and must have no effect.
        if (step == "end")
            device->finish();
        else if (step == "progress")
            device->progressWhilePlaying();
        else if (step == "lost")
            device->lose();
        else if (step == "no answer")
            device->noAnswer();
        else if (step == "plays anyway")
            device->playsAnyway(TSoundReport::Reason::Progress);
        else if (step == "moved anyway")
            device->playsAnyway(TSoundReport::Reason::Moved);
        else if (step == "speed anyway")
            device->playsAnyway(TSoundReport::Reason::Speed);
        else if (step == "paused anyway")
            device->pausedAnyway();
        else
            QTest::mouseClick(player.button(step == "Play"    ? Glyph::Play
                                            : step == "Pause" ? Glyph::Pause
                                                              : Glyph::Prev),
                              Qt::LeftButton);
    }
    // Why the sound stopped is shown once the device's report has returned.
    QCoreApplication::processEvents();
    // The lists are compared whole, so a command sent twice or a message raised twice fails the
    // row as surely as a missing one.
    QCOMPARE(buttonsEnabled(player), buttons);
    QCOMPARE(device->log, deviceLog);
    QCOMPARE(messages, message.isEmpty() ? QStringList{} : QStringList{message});
}

void TestPlayer::keyboardAndScreenReader()
{
    QWidget window;
    auto *player = new TMediaPlayer(&window);
    window.show();
    // The keyboard focus is settled only once the window shows; the checks on focusWidget() below
    // depend on it.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    player->FileName = "recording.mp3";
    player->Open();
    using Glyph = TPlayerButton::Glyph;

    // Enter presses the focused button; the arrow keys move among the enabled ones.
    player->button(Glyph::Play)->setFocus();
    QTest::keyClick(player->button(Glyph::Play), Qt::Key_Return);
    QCOMPARE(device->mode(), TMediaDevice::Mode::Playing);
    // Play has gone grey by its own key press, so it cannot hold the focus any longer. The test
    // puts the focus on Prev itself rather than rely on where it went.
    QVERIFY(!player->button(Glyph::Play)->isEnabled());
    player->button(Glyph::Prev)->setFocus();
    // Left from Prev gives Pause, the enabled button next to it.
    QTest::keyClick(player->button(Glyph::Prev), Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), player->button(Glyph::Pause));
    QTest::keyClick(player->button(Glyph::Pause), Qt::Key_Space);
    QCOMPARE(device->mode(), TMediaDevice::Mode::Paused);

    // A screen reader reads each button's name and whether it can be pressed.
    player->button(Glyph::Prev)->click();
    // After Prev the recording stands stopped, the "P-P" state of the table above, so Pause is the
    // one read out as disabled.
    for (auto [glyph, name, enabled] :
         {std::tuple(Glyph::Play, "Play", true), std::tuple(Glyph::Pause, "Pause", false),
          std::tuple(Glyph::Prev, "Prev", true)}) {
        QAccessibleInterface *button = QAccessible::queryAccessibleInterface(player->button(glyph));
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), QString::fromLatin1(name));
        QCOMPARE(!button->state().disabled, enabled);
    }
}

namespace {

// A player with its position bar under it, as in the Listening window, on a recording of
// 3 min 26 s, or on none when its open fails.
struct PlayerWithBar
{
    // Declared first because the two below are made as its children. It also deletes them, which
    // is why they are plain pointers.
    QWidget window;
    TMediaPlayer *player = new TMediaPlayer(&window);
    TPositionBar *bar = new TPositionBar(&window);

    explicit PlayerWithBar(bool openFails = false)
    {
        player->setGeometry(8, 0, 85, 30);
        bar->applyDesign(TPositionBarDesign{
            .control = nullptr, .name = "PositionBar1", .rect = {0, 34, 162, 26}});
        // The bar is tied to the player before the recording is opened, so what it shows after
        // Open comes from following the player.
        bar->follow(player);
        window.resize(166, 64);
        window.show();
        device->openResult = openFails ? 263 : 0;
        // 206 seconds are 3 minutes 26 seconds. The length is set even when the open is to fail,
        // so a bar that took it from a device that is not open would show 3:26 instead of 0:00.
        device->lengthMs = 206000;
        player->FileName = "recording.mp3";
        // A failed open is one of the states under test, so the error is dropped here and the bar
        // is looked at afterwards.
        try {
            player->Open();
        } catch (const EMCIDeviceError &) {
        }
    }
};

} // namespace

// The bar in every state of the player: what it shows, says and takes.
void TestPlayer::positionBar_data()
{
    // Steps are buttons, "end", or "at" with a place in milliseconds. The expected place is given
    // three times, as the written time, as the slider's seconds and as the spoken words; moves
    // says whether the bar goes on without a report.
    QTest::addColumn<bool>("openFails");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<bool>("moves");

    QTest::newRow("no recording") << true << QStringList{} << false << "0:00 / 0:00" << 0
                                  << "0 seconds of 0 seconds" << false;
    QTest::newRow("stopped") << false << QStringList{} << true << "0:00 / 3:26" << 0
                             << "0 seconds of 3 minutes 26 seconds" << false;
    QTest::newRow("playing") << false << QStringList{"Play", "at 42000"} << true << "0:42 / 3:26"
                             << 42 << "42 seconds of 3 minutes 26 seconds" << true;
    QTest::newRow("paused") << false << QStringList{"Play", "at 42000", "Pause"} << true
                            << "0:42 / 3:26" << 42 << "42 seconds of 3 minutes 26 seconds" << false;
    // 61 seconds make one minute and one second, the case where both spoken words are singular and
    // the written seconds need a leading zero.
    QTest::newRow("a minute and a second")
        << false << QStringList{"Play", "at 61000", "Pause"} << true << "1:01 / 3:26" << 61
        << "1 minute 1 second of 3 minutes 26 seconds" << false;
    QTest::newRow("after Prev") << false << QStringList{"Play", "at 42000", "Prev"} << true
                                << "0:00 / 3:26" << 0 << "0 seconds of 3 minutes 26 seconds"
                                << false;
    // The device itself stands at 206000 here, its end. The bar has to show the start instead,
    // because that is where Play would begin.
    QTest::newRow("at the end: back at the start")
        << false << QStringList{"Play", "end"} << true << "0:00 / 3:26" << 0
        << "0 seconds of 3 minutes 26 seconds" << false;
}

void TestPlayer::positionBar()
{
    QFETCH(bool, openFails);
    QFETCH(QStringList, steps);
    QFETCH(bool, enabled);
    QFETCH(QString, shown);
    QFETCH(int, seconds);
    QFETCH(QString, spoken);
    QFETCH(bool, moves);

    PlayerWithBar set(openFails);
    using Glyph = TPlayerButton::Glyph;
    for (const QString &step : steps) {
        // "at 42000" puts the device at 42 s and lets it report that, as a recording that has
        // played so far would.
        if (step.startsWith("at ")) {
            device->at = step.mid(3).toLongLong();
            device->progressWhilePlaying();
        } else if (step == "end") {
            device->finish();
        } else {
            set.player
                ->button(step == "Play"    ? Glyph::Play
                         : step == "Pause" ? Glyph::Pause
                                           : Glyph::Prev)
                ->click();
        }
    }
    QCOMPARE(set.bar->isEnabled(), enabled);
    QCOMPARE(set.bar->slider()->isEnabled(), enabled);
    QCOMPARE(set.bar->speedButton()->isEnabled(), enabled);
    QCOMPARE(set.bar->timeText(), shown);

    QAccessible::setActive(true);
    QAccessibleInterface *slider = QAccessible::queryAccessibleInterface(set.bar->slider());
    QCOMPARE(slider->role(), QAccessible::Slider);
    QCOMPARE(slider->text(QAccessible::Name), QStringLiteral("Position"));
    QCOMPARE(slider->text(QAccessible::Value), spoken);
    QCOMPARE(slider->text(QAccessible::Description), spoken);
    QCOMPARE(slider->state().disabled, !enabled);
    QVERIFY(slider->valueInterface());
    // The slider counts in seconds, not milliseconds: 206000 ms give a maximum of 206. Without a
    // recording the maximum is zero.
    QCOMPARE(slider->valueInterface()->currentValue().toInt(), seconds);
    QCOMPARE(slider->valueInterface()->maximumValue().toInt(), openFails ? 0 : 206);

    // While playing the bar follows the place between the device's reports, several times a
    // second; else it stands still.
    device->at += 5000;
    QTest::qWait(350);
    QCOMPARE(set.bar->timeText() != shown, moves);
}

void TestPlayer::positionBarTakesInput_data()
{
    // asked lists what the device's log has to hold after the input, in order. A "~" before the
    // number allows for the width of a pixel.
    QTest::addColumn<bool>("openFails");
    QTest::addColumn<qint64>("at");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("asked");

    QTest::newRow("Left: 5 s back")
        << false << qint64(42000) << "Left" << QStringList{"seek 37000"};
    QTest::newRow("Right: 5 s on")
        << false << qint64(42000) << "Right" << QStringList{"seek 47000"};
    // 3000 less 5000 is below zero and, in the next row, 204000 plus 5000 is past 206000. The
    // device logs a place before clamping it, so these rows pass only if the limit is kept before
    // the device is asked.
    QTest::newRow("Left near the start: the start")
        << false << qint64(3000) << "Left" << QStringList{"seek 0"};
    QTest::newRow("Right near the end: the end")
        << false << qint64(204000) << "Right" << QStringList{"seek 206000"};
    // -1: played to the end, where the bar shows the start and Play starts from there.
    QTest::newRow("played to the end, Right: 5 s from the start")
        << false << qint64(-1) << "Right" << QStringList{"seek 5000"};
    QTest::newRow("played to the end, Left: the start")
        << false << qint64(-1) << "Left" << QStringList{"seek 0"};
    QTest::newRow("Home: the start") << false << qint64(42000) << "Home" << QStringList{"seek 0"};
    // End leaves something to hear: 206000 less 5000 is 201000. Dragging the handle, further down,
    // does reach the very end.
    QTest::newRow("End: the last 5 s")
        << false << qint64(42000) << "End" << QStringList{"seek 201000"};
    QTest::newRow("click on the bar at 2:30")
        << false << qint64(0) << "click" << QStringList{"seek ~150000"};
    QTest::newRow("drag the handle from the start to the end")
        << false << qint64(0) << "drag" << QStringList{"seek 206000"};
    // The screen reader's value is in seconds, so 100 has to become 100000 ms.
    QTest::newRow("screen reader sets 100 s")
        << false << qint64(0) << "value 100" << QStringList{"seek 100000"};
    QTest::newRow("speed button: slower")
        << false << qint64(0) << "speed" << QStringList{"speed 0.75"};
    QTest::newRow("speed button twice: normal again")
        << false << qint64(0) << "speed speed" << QStringList{"speed 0.75", "speed 1"};
    // Several inputs may stand in one row, separated by spaces; "value" takes the word after it as
    // its number.
    QTest::newRow("no recording: keys, clicks and speed do nothing")
        << true << qint64(0) << "Right End click speed value 100" << QStringList{};
}

void TestPlayer::positionBarTakesInput()
{
    QFETCH(bool, openFails);
    QFETCH(qint64, at);
    QFETCH(QString, input);
    QFETCH(QStringList, asked);

    PlayerWithBar set(openFails);
    QVERIFY(QTest::qWaitForWindowExposed(&set.window));
    // finish() leaves the device stopped at its full length, which no positive place with a
    // progress report would do.
    if (at < 0) {
        device->finish();
    } else {
        device->at = at;
        device->progressWhilePlaying();
    }
    // Drops the open and whatever the preparation caused, so the log holds only what the input
    // brings about.
    device->log.clear();
    TPositionSlider *slider = set.bar->slider();
    // Where the handle's middle stands at 2:30.
    QStyleOptionSlider option;
    // The style needs the slider's range and direction to say where groove and handle lie. The
    // option is filled in by hand because the widget's own filling is not open to callers.
    option.initFrom(slider);
    option.orientation = Qt::Horizontal;
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    const QRect groove = slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                         QStyle::SC_SliderGroove, slider);
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                         QStyle::SC_SliderHandle, slider);
    // The handle's middle travels the groove's width less the handle's own, starting half a handle
    // in. With 150 pixels of travel, second 150 of 206 would lie 109 pixels along. A plain share
    // of the full width would miss the handle's middle.
    const QPoint at150(groove.x() + handle.width() / 2 +
                           QStyle::sliderPositionFromValue(0, slider->maximum(), 150,
                                                           groove.width() - handle.width()),
                       slider->height() / 2);
    const QStringList words = input.split(' ');
    // Counted by index, since "value" steps on to the next word by itself.
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words[i];
        if (word == "click") {
            QTest::mouseClick(slider, Qt::LeftButton, {}, at150);
        } else if (word == "drag") {
            // Pressed near the left end, where the handle stands at zero, moved by way of the
            // middle and let go 20 pixels past the right edge. The row expects one seek, so the
            // places passed on the way must not be sent to the device.
            QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(4, slider->height() / 2));
            QTest::mouseMove(slider, QPoint(slider->width() / 2, slider->height() / 2));
            QTest::mouseMove(slider, QPoint(slider->width() + 20, slider->height() / 2));
            QTest::mouseRelease(slider, Qt::LeftButton, {},
                                QPoint(slider->width() + 20, slider->height() / 2));
        } else if (word == "speed") {
            QTest::mouseClick(set.bar->speedButton(), Qt::LeftButton);
        } else if (word == "value") {
            QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(slider);
            // Goes through the accessible interface, the way assistive tools set a value, with
            // neither key nor mouse.
            reader->valueInterface()->setCurrentValue(words[++i].toInt());
        } else {
            slider->setFocus();
            QTest::keyClick(slider, word == "Left"    ? Qt::Key_Left
                                    : word == "Right" ? Qt::Key_Right
                                    : word == "Home"  ? Qt::Key_Home
                                                      : Qt::Key_End);
        }
    }
    // Checked before the loop, which reads the log at the index of each expected entry; a shorter
    // log would be read past its end.
    QCOMPARE(device->log.size(), asked.size());
    for (qsizetype i = 0; i < asked.size(); ++i) {
        if (asked[i].startsWith("seek ~")) {
            // A click lands within the seconds one pixel of the bar stands for.
            const qint64 wanted = asked[i].mid(6).toLongLong();
            // One pixel's share of the recording, and a second more for the rounding to whole
            // seconds. With 150 pixels of travel that is 1373 + 1000 = 2373 ms to either side. The
            // lower limit of one keeps the division from meeting zero.
            const qint64 pixelMs = 206000 / std::max(1, groove.width() - handle.width()) + 1000;
            QVERIFY2(device->log[i].startsWith("seek "), qPrintable(device->log[i]));
            QVERIFY2(std::abs(device->log[i].mid(5).toLongLong() - wanted) <= pixelMs,
                     qPrintable(device->log[i]));
        } else {
            QCOMPARE(device->log[i], asked[i]);
        }
    }
    // The speed button's face and name tell the speed the player reported.
    const bool slower = !asked.isEmpty() && asked.last() == "speed 0.75";
    QCOMPARE(set.bar->speedButton()->text(),
             slower ? QStringLiteral("0.75×") : QStringLiteral("1×"));
    QAccessibleInterface *speed = QAccessible::queryAccessibleInterface(set.bar->speedButton());
    QCOMPARE(speed->role(), QAccessible::Button);
    QCOMPARE(speed->text(QAccessible::Name),
             slower ? QStringLiteral("Speed 0.75×") : QStringLiteral("Speed 1×"));
    QCOMPARE(speed->state().disabled, openFails);
}

namespace {

// The lowest byte comes first, as APEv2 stores its numbers: 2000, which is 0x7D0, becomes D0 07 00
// 00.
QByteArray littleEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (8 * i));
    return bytes;
}

// Seven bits to a byte, the highest byte first, so no byte of a size can look like the 0xFF that
// begins a frame. 300 is 2 × 128 + 44 and becomes 00 00 02 2C.
QByteArray syncsafe32(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[3 - i] = char((value >> (7 * i)) & 0x7f);
    return bytes;
}

// Exactly 128 bytes, the three of the mark and 125 more. The title is filled up with zeros, which
// leaves the fields after it empty.
QByteArray id3v1()
{
    return QByteArray("TAG") + QByteArray("Schools in the USA").leftJustified(125, '\0');
}

// An ID3v2.4 tag with a title; with its footer, as a tag at the end of a file has one.
QByteArray id3v2(bool footer)
{
    // The first byte says that the text is UTF-8. It counts as part of the text: 1 + 18 makes the
    // 19 bytes given as the frame's size, without the frame's own ten-byte header.
    const QByteArray text = QByteArray("\x03", 1) + "Schools in the USA";
    const QByteArray frame = "TIT2" + syncsafe32(quint32(text.size())) + QByteArray(2, '\0') + text;
    const char flags = footer ? 0x10 : 0;
    // The tag's size leaves out its header and its footer: 10 + 19 = 29 with or without the
    // footer, while the tag takes up 39 or 49 bytes.
    const QByteArray size = syncsafe32(quint32(frame.size()));
    // The length 5 is given because the text holds a zero byte, at which the array would otherwise
    // end.
    QByteArray tag = QByteArray("ID3\x04\x00", 5) + flags + size + frame;
    if (footer)
        tag += QByteArray("3DI\x04\x00", 5) + flags + size;
    return tag;
}

// An APEv2 tag with one item, with or without the header before the items.
QByteArray apev2(bool header)
{
    const QByteArray value = "Schools in the USA";
    // An item is its value's size, its flags, its name with a closing zero and the value. The
    // length 6 for five letters takes that zero in. Here that is 4 + 4 + 6 + 18 = 32 bytes.
    const QByteArray items =
        littleEndian32(quint32(value.size())) + littleEndian32(0) + QByteArray("Title", 6) + value;
    // The size counts the items and the footer but not the header: 32 + 32 = 64. Reading back from
    // the end by this size alone would leave a header's 32 bytes unaccounted for, which the flag
    // below tells of.
    const quint32 size = quint32(items.size() + 32);
    const quint32 flags = header ? 0x80000000u : 0;
    // Header and footer are built alike, 32 bytes each, and differ in the one bit that marks the
    // header. Both say whether the tag has a header at all.
    auto frame = [&](quint32 extra) {
        return "APETAGEX" + littleEndian32(2000) + littleEndian32(size) + littleEndian32(1) +
               littleEndian32(flags | extra) + QByteArray(8, '\0');
    };
    return (header ? frame(0x20000000u) : QByteArray()) + items + frame(0);
}

// A Lyrics3v2 tag: its fields, their size in six digits, and its closing mark.
QByteArray lyrics3v2()
{
    // The digits in the field names are the lengths of what follows, 2 and 20, so a changed text
    // needs a changed number. The whole body is 49 bytes, written as 000049; the six digits and
    // the closing mark are not counted in it.
    const QByteArray body =
        QByteArray("LYRICSBEGIN") + "IND00002" + "10" + "LYR00020" + "School starts at six";
    return body + QByteArray::number(body.size()).rightJustified(6, '0') + "LYRICS200";
}

// Bytes that are no frame and no tag, the same at every run. The library, searching them for
// a next frame, takes some of the first 6,000 for frames of other kinds.
QByteArray junk(qsizetype size)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator random(2001);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

// Where the frames of an MP3 made by the test begin, and where the last one ends: MPEG-2
// layer III at 22,050 Hz, as sox writes it here.
QList<qsizetype> frameStarts(const QByteArray &mp3)
{
    static const int kbps[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    QList<qsizetype> starts;
    qsizetype at = 0;
    // Stops at the first place that does not begin with the sync bits of this kind of frame, or
    // where fewer than four bytes are left. The lowest bit of the second byte, which says whether
    // a checksum follows, may be either.
    while (at + 4 <= mp3.size() && uchar(mp3[at]) == 0xff && (uchar(mp3[at + 1]) & 0xfe) == 0xf2) {
        starts << at;
        const int bitrate = kbps[uchar(mp3[at + 2]) >> 4] * 1000;
        // The length follows from the bitrate, plus one byte if the padding bit is set: at 64
        // kbit/s, 72 × 64000 / 22050 gives 208, or 209 with padding.
        at += 72 * bitrate / 22050 + ((uchar(mp3[at + 2]) >> 1) & 1);
    }
    // The end is added after the last start, so the list has one entry more than there are frames,
    // and the last frame starts at the entry before the last.
    starts << at;
    return starts;
}

} // namespace

void TestPlayer::realDeviceOpens_data()
{
    // before and after are put around the bytes that kind stands for. error is the code open() has
    // to give, zero for a recording it takes.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("error");
    const QByteArray none;
    QTest::newRow("short recording") << "short" << none << none << 0;
    // Tags and padding that tools add around the frames: taken, and not counted as sound.
    QTest::newRow("ID3v1 at the end") << "short" << none << id3v1() << 0;
    QTest::newRow("ID3v2 at the start") << "short" << id3v2(false) << none << 0;
    QTest::newRow("ID3v2 at the end, with its footer") << "short" << none << id3v2(true) << 0;
    QTest::newRow("APEv2 with its header") << "short" << none << apev2(true) << 0;
    QTest::newRow("APEv2 without a header") << "short" << none << apev2(false) << 0;
    QTest::newRow("APEv2 and ID3v1") << "short" << none << apev2(true) + id3v1() << 0;
    QTest::newRow("Lyrics3v2 and ID3v1") << "short" << none << lyrics3v2() + id3v1() << 0;
    QTest::newRow("a few zero bytes") << "short" << none << QByteArray(700, '\0') << 0;
    QTest::newRow("8 KB of zero bytes, then a tag")
        << "short" << none << QByteArray(8192, '\0') + apev2(false) << 0;
    QTest::newRow("all of them") << "short" << id3v2(false)
                                 << QByteArray(100, '\0') + apev2(true) + lyrics3v2() + id3v1()
                                 << 0;

    // Bytes after the last whole frame that are no frame are not played, and not counted.
    QTest::newRow("one stray byte") << "short" << none << QByteArray("X") << 0;
    QTest::newRow("one zero byte") << "short" << none << QByteArray(1, '\0') << 0;
    QTest::newRow("a few hundred junk bytes") << "short" << none << junk(300) << 0;
    QTest::newRow("6,000 junk bytes") << "short" << none << junk(6000) << 0;
    QTest::newRow("a tag not known here")
        << "short" << none << QByteArray("TAGX\x01\x00") + QByteArray("Schools in the USA") << 0;
    // With 100 of its 128 bytes the tag is no longer one and has to pass as junk, which costs the
    // recording nothing.
    QTest::newRow("an ID3v1 tag cut short") << "short" << none << id3v1().left(100) << 0;
    // A frame header of the recording's kind in the junk, its frame followed by more junk.
    QTest::newRow("junk with a frame header in it")
        << "short" << none << junk(300) + QByteArray("\xff\xf3\x40\xc4", 4) + junk(400) << 0;
    QTest::newRow("junk, then a tag") << "short" << none << junk(300) + id3v1() << 0;
    QTest::newRow("VBR with its Info header") << "vbr" << none << none << 0;
    QTest::newRow("VBR, then junk") << "vbr" << none << junk(6000) << 0;
    // A frame that has begun and is not whole means a cut recording, unlike the stray bytes above,
    // which begin no frame. The next row makes sure that a tag behind the cut does not hide it.
    QTest::newRow("cut in its last frame")
        << "cut in last frame" << none << none << int(TRecordingDevice::Truncated);
    QTest::newRow("cut in its last frame, then tagged")
        << "cut in last frame" << none << id3v1() << int(TRecordingDevice::Truncated);
    QTest::newRow("cut in the header of its last frame")
        << "cut in last header" << none << none << int(TRecordingDevice::Truncated);
    // Each frame left is whole, so the cut shows only by comparing their number with the one in
    // the Info header.
    QTest::newRow("fewer frames than its Info header says")
        << "cut between frames" << none << none << int(TRecordingDevice::Truncated);
    QTest::newRow("fewer frames than its Info header says, then junk")
        << "cut between frames" << none << junk(300) << int(TRecordingDevice::Truncated);

    QTest::newRow("missing") << "missing" << none << none << int(TRecordingDevice::Missing);
    QTest::newRow("empty") << "empty" << none << none << int(TRecordingDevice::Empty);
    QTest::newRow("text named .mp3") << "text" << none << none << int(TRecordingDevice::NotMp3);
    // Noise may hold what the library takes for a frame or two: no recording.
    QTest::newRow("two frames, then text")
        << "frames, then text" << none << none << int(TRecordingDevice::NotMp3);
    // The file is still named .mp3, so the refusal has to come from its contents.
    QTest::newRow("sound in another format")
        << "wav" << none << none << int(TRecordingDevice::NotMp3);
    QTest::newRow("cut short") << "truncated" << none << none << int(TRecordingDevice::Truncated);
    QTest::newRow("cut short, then tagged")
        << "truncated" << none << apev2(true) + id3v1() << int(TRecordingDevice::Truncated);
    QTest::newRow("a folder") << "folder" << none << none << int(TRecordingDevice::Unreadable);
    // Opening a pipe that nobody writes to must not wait for a writer.
    QTest::newRow("a named pipe") << "pipe" << none << none << int(TRecordingDevice::Unreadable);
    // The file is good in this row and the next. Here the expected error decides what the test
    // takes away, the sound output or the sound plugin.
    QTest::newRow("no sound output") << "short" << none << none << int(TRecordingDevice::NoOutput);
    QTest::newRow("no sound plugin") << "short" << none << none << int(TRecordingDevice::NoPlayer);
}

void TestPlayer::realDeviceOpens()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(int, error);

#ifdef Q_OS_WIN
    if (kind == "pipe")
        QSKIP("a named pipe among the files is a Linux case: Windows' pipes live apart");
#endif
    // Named after the row, so each row has a file of its own and nothing is left over from an
    // earlier one. That matters most for "missing", which no branch below writes.
    const QString path = m_folder.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".mp3");
    // A check that fails in here leaves the lambda alone, not the test function, but the row still
    // counts as failed.
    auto write = [&](const QByteArray &bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(before + bytes + after), before.size() + bytes.size() + after.size());
    };
    auto recording = [](const QString &name) {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray shortBytes = recording(m_shortRecording);
    const QByteArray vbrBytes = recording(m_vbrRecording);
    // The cuts below are made at these places, so they fall where the row says whatever sizes the
    // encoder chose.
    const QList<qsizetype> shortFrames = frameStarts(shortBytes);
    const QList<qsizetype> vbrFrames = frameStarts(vbrBytes);
    // Every frame of both recordings, and nothing else.
    QCOMPARE(shortFrames.last(), shortBytes.size());
    QCOMPARE(vbrFrames.last(), vbrBytes.size());
    if (kind == "short") {
        write(shortBytes);
    } else if (kind == "vbr") {
        write(vbrBytes);
    } else if (kind == "cut in last frame") {
        // The entry before the last is where the last frame starts; 40 bytes of it stay, its
        // header and some of its contents. The next branch keeps 2 bytes, half of the four-byte
        // header.
        write(shortBytes.first(shortFrames[shortFrames.size() - 2] + 40));
    } else if (kind == "cut in last header") {
        write(shortBytes.first(shortFrames[shortFrames.size() - 2] + 2));
    } else if (kind == "frames, then text") {
        // The third frame's start is the end of the second, so two whole frames stay in front of
        // the text.
        write(shortBytes.first(shortFrames[2]) +
              QByteArray("This is not a recording.\r\n").repeated(200));
    } else if (kind == "cut between frames") {
        // Two thirds of the frames, whole, of a recording whose first frame counts them all.
        write(vbrBytes.first(vbrFrames[vbrFrames.size() * 2 / 3]));
    } else if (kind == "empty") {
        write({});
    } else if (kind == "text") {
        write(QByteArray("This is not a recording.\r\n").repeated(200));
    } else if (kind == "wav") {
#ifdef Q_OS_WIN
        QVERIFY(copyMadeSound("tone-1s.wav", path));
#else
        QProcess sox;
        // The format is named because sox would otherwise take it from the ending of the file
        // name, which is .mp3 here.
        sox.start("sox",
                  {"-n", "-r", "22050", "-c", "1", "-t", "wav", path, "synth", "1", "sine", "440"});
        QVERIFY(sox.waitForFinished(20000) && sox.exitCode() == 0);
#endif
    } else if (kind == "truncated") {
        // Half of a recording from the sample data, cut by size without regard to its frames.
        QFile whole(QStringLiteral(SORAVIN_SOURCE_DIR "/data/poslech/audio.mp3"));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        write(whole.read(whole.size() / 2));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "pipe") {
#ifdef Q_OS_UNIX
        // Nobody opens the pipe's other end, so a plain blocking open for reading would hang the
        // test at this row.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
    }

    const bool noOutput = error == TRecordingDevice::NoOutput;
    // The output check and the plugin path are static and outlast the row, so both are set afresh
    // each time, to the working values too. The check also makes the result independent of whether
    // the machine has a sound output.
    TRecordingDevice::setOutputCheck([noOutput] { return !noOutput; });
    TSoundEngine::setPluginPath(error == TRecordingDevice::NoPlayer
                                    ? m_folder.filePath("nothing here.so")
                                    : QStringLiteral(SORAVIN_PLUGIN));
    TRecordingDevice real;
    QCOMPARE(real.open(path), error);
    QCOMPARE(real.canPlay(), error == 0);
    if (error == 0) {
        // The frames alone count: as long as the recording without tags, padding or junk.
        QCOMPARE(real.length(), kind == "vbr" ? 1500 : m_shortLength);
        QCOMPARE(real.mode(), TMediaDevice::Mode::Stopped);
    } else {
        // A failed open has to leave words for its code and a device that is not ready, as if
        // nothing had been opened.
        QVERIFY(!real.errorText(error).isEmpty());
        QCOMPARE(real.mode(), TMediaDevice::Mode::NotReady);
    }
}

void TestPlayer::keyboardFocusFollowsThePlayer_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QStringList>("deviceLog");
    // Each key goes to the button that has the keyboard.
    QTest::newRow("Enter on Play: Pause has the keyboard")
        << QStringList{"Play", "Enter"} << "Pause" << QStringList{"open", "play"};
    // The second Enter is sent to whichever button has the focus by then. It pauses only because
    // the focus went to Pause when Play turned grey.
    QTest::newRow("Enter twice on Play pauses")
        << QStringList{"Play", "Enter", "Enter"} << "Pause" << QStringList{"open", "play", "pause"};
    QTest::newRow("a third Enter resumes")
        << QStringList{"Play", "Enter", "Enter", "Enter"} << "Pause"
        << QStringList{"open", "play", "pause", "resume"};
    // Prev stays enabled after it is pressed, yet the focus goes on to Play, so that the next
    // Enter starts the recording.
    QTest::newRow("Enter on Prev while playing: Play has the keyboard")
        << QStringList{"Play", "Enter", "Prev", "Enter"} << "Play"
        << QStringList{"open", "play", "seek"};
    QTest::newRow("the end while on Pause: Play has the keyboard")
        << QStringList{"Play", "Enter", "end"} << "Play" << QStringList{"open", "play"};
}

void TestPlayer::keyboardFocusFollowsThePlayer()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, focus);
    QFETCH(QStringList, deviceLog);

    QWidget window;
    auto *player = new TMediaPlayer(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The application has a focus widget only while one of its windows is active, and the keys
    // below are sent to that widget.
    QApplication::setActiveWindow(&window);
    player->FileName = "recording.mp3";
    player->Open();
    using Glyph = TPlayerButton::Glyph;
    for (const QString &key : keys) {
        if (key == "Play" || key == "Prev") {
            player->button(key == "Play" ? Glyph::Play : Glyph::Prev)->setFocus();
        } else if (key == "end") {
            device->finish();
        } else {
            // Without a button in focus the key would be sent to a null widget, so the row fails
            // here first.
            QVERIFY(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
    }
    QVERIFY(QApplication::focusWidget());
    // The buttons are told apart by their object names, which have to be "Play" and "Pause" for
    // this table.
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(device->log, deviceLog);
}

void TestPlayer::oneWordingForEachError_data()
{
    QTest::addColumn<TSoundError>("error");
    // The rows come from the list of all errors, so a new error is tested as soon as it is listed.
    // The row is named by the first 40 letters of its text.
    for (const TSoundError error : allSoundErrors)
        QTest::newRow(qPrintable(soundErrorText(error).left(40))) << error;
}

void TestPlayer::oneWordingForEachError()
{
    // Every error has words of its own, and they are the same wherever the learner meets it:
    // the player's open, a failure of the player's sound and a failure of the recorder's.
    QFETCH(TSoundError, error);
    const QString words = soundErrorText(error);
    QVERIFY(!words.isEmpty());
    for (const TSoundError other : allSoundErrors)
        QVERIFY2(other == error || soundErrorText(other) != words, qPrintable(words));
    // The player's error code is the error's, both ways, and the open's text is the same.
    const int code = TMediaDevice::codeOf(error);
    QCOMPARE(TMediaDevice::errorOf(code), error);
    QCOMPARE(TRecordingDevice().errorText(code), words);
    // Depends on the order of the errors: those about the file stand before NoOutput, those about
    // the sound from there on. A new error belongs on its proper side.
    if (error < TSoundError::NoOutput)
        return; // what the open finds of the recording's file, never a report of the sound

    // Only the sound library's failure says why, in the message's detail.
    const QString why =
        error == TSoundError::NoSoundLibrary ? QStringLiteral("libSDL2-2.0.so.0: not found") : "";
    QStringList said;
    // Serves the player and the recorder alike. It catches the common base of their errors and
    // joins message and detail with a bar, so one comparison covers both.
    const auto collect = [&said](const std::function<void()> &handler) {
        try {
            handler();
        } catch (const Exception &raised) {
            said << QStringLiteral("%1|%2").arg(raised.message(), raised.detail());
        }
    };
    TMediaPlayer player;
    player.setHandlerRunner(collect);
    device->openResult = 0;
    player.Open();
    player.Play();
    device->fail(error, why);
    // The message is raised after the device's report has returned, so the event loop has to run
    // once before it can be seen.
    QCoreApplication::processEvents();
    QCOMPARE(said, QStringList{words + u'|' + why});
    QCOMPARE(player.errorCode(), code);

    // Declared before the recorder, and so still there when the recorder is destroyed. The guard
    // in between puts the usual factory back on every way out, a failed check included.
    ScriptedRecorder::Script script;
    ScriptedRecorder::install(&script);
    const auto restore = qScopeGuard([] { TSoundRecorder::setFactory({}); });
    TRecorder recorder;
    recorder.setHandlerRunner(collect);
    recorder.Record();
    QVERIFY(script.device);
    script.device->endByItself(TSoundReport::Reason::Failed, error, why);
    QCoreApplication::processEvents();
    // The list still holds the player's entry, and the recorder's has to equal it in words and
    // detail.
    QCOMPARE(said, QStringList(2, words + u'|' + why));
}

void TestPlayer::soundLibraryThatCannotBeLoadedSaysWhy()
{
    // A file by the sound library's name that is no library: Play fails with the library's
    // own reason in the message's detail, from the sound engine's thread to the player.
    const QString bogus = m_folder.filePath(QFileInfo(QStringLiteral(SORAVIN_PLUGIN)).fileName());
    QFile file(bogus);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a library");
    file.close();
    TSoundEngine::setPluginPath(bogus);
    TRecordingDevice::setOutputCheck([] { return true; });
    TMediaPlayer::setDeviceFactory([] { return std::make_unique<TRecordingDevice>(); });
    // Later players would otherwise get the real device and the broken library. The guard restores
    // both settings even when a check below ends the test early.
    const auto restore = qScopeGuard([] {
        TMediaPlayer::setDeviceFactory([] {
            auto made = std::make_unique<ScriptedDevice>();
            device = made.get();
            return made;
        });
        TSoundEngine::setPluginPath(QStringLiteral(SORAVIN_PLUGIN));
    });
    QStringList messages;
    QStringList details;
    TMediaPlayer player;
    player.setHandlerRunner([&](const std::function<void()> &handler) {
        try {
            handler();
        } catch (const EMCIDeviceError &error) {
            messages << error.message();
            details << error.detail();
        }
    });
    player.FileName = m_shortRecording;
    player.Open();
    player.Play();
    // The failure comes from another thread at a time of its own, so the check is repeated, with
    // events handled in between, until it holds or its time runs out.
    QTRY_COMPARE(messages, QStringList{soundErrorText(TSoundError::NoSoundLibrary)});
    QCOMPARE(player.errorCode(), TMediaDevice::codeOf(TSoundError::NoSoundLibrary));
    // The loader may write the path with either kind of slash, so both are accepted.
    QVERIFY2(details.first().contains(bogus) ||
                 details.first().contains(QDir::toNativeSeparators(bogus)),
             qPrintable(details.first()));
    // The path alone is no reason: the detail has to be more than ten characters longer than it.
    QVERIFY2(details.first().size() > bogus.size() + 10, qPrintable(details.first()));
}

// The buttons and the bar are widgets and need the full application object this macro makes.
QTEST_MAIN(TestPlayer)
#include "tst_player.moc"
