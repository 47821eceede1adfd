// The recorder's buttons, time and messages against a scripted device: what the learner can
// press after each sequence of presses and device events.
#include "scriptedrecorder.h"
#include "testrecorder.h"
#include "toolkit/exceptions.h"
#include "toolkit/trecorder.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

class TestRecorder : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void states_data();
    void states();
    void keyboardAndScreenReader();
    void stopsByItselfAtFiveMinutes();
    void recordQuietsTheOtherRecorders();
    void recordRunsTheWindowsStepFirst();

private:
    // A recorder whose errors are collected as the error display would show them.
    std::unique_ptr<TRecorder> makeRecorder(QWidget *parent = nullptr);

    ScriptedRecorder::Script m_script;
    QStringList m_messages;
};

void TestRecorder::init()
{
    m_script = {};
    m_messages.clear();
    ScriptedRecorder::install(&m_script);
}

void TestRecorder::cleanup()
{
    TSoundRecorder::setFactory({});
}

std::unique_ptr<TRecorder> TestRecorder::makeRecorder(QWidget *parent)
{
    return makeTestRecorder(m_messages, parent);
}

void TestRecorder::states_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("recordError");
    QTest::addColumn<int>("playBackError");
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("message");

    const QString none;
    const QString noMicrophone = QStringLiteral("No microphone was found on this computer.");
    // enabled: R for Record, S for Stop, P for Play back.
    QTest::newRow("fresh") << QStringList{} << 0 << 0 << "R"
                           << "0:00" << none;
    QTest::newRow("recording") << QStringList{"record"} << 0 << 0 << "S"
                               << "0:12" << none;
    QTest::newRow("recorded") << QStringList{"record", "stop"} << 0 << 0 << "RP"
                              << "0:12" << none;
    QTest::newRow("playing back") << QStringList{"record", "stop", "play"} << 0 << 0 << "RS"
                                  << "0:03" << none;
    QTest::newRow("played to the end")
        << QStringList{"record", "stop", "play", "end"} << 0 << 0 << "RP"
        << "0:12" << none;
    QTest::newRow("play back stopped")
        << QStringList{"record", "stop", "play", "stop"} << 0 << 0 << "RP"
        << "0:12" << none;
    QTest::newRow("recording again") << QStringList{"record", "stop", "record"} << 0 << 0 << "S"
                                     << "0:12" << none;
    QTest::newRow("record while playing back")
        << QStringList{"record", "stop", "play", "record"} << 0 << 0 << "S"
        << "0:12" << none;
    QTest::newRow("no microphone")
        << QStringList{"record"} << int(TSoundError::NoMicrophone) << 0 << "R"
        << "0:00" << noMicrophone;
    QTest::newRow("access refused")
        << QStringList{"record"} << int(TSoundError::MicrophoneRefused) << 0 << "R"
        << "0:00" << soundErrorText(TSoundError::MicrophoneRefused);
    // What came before the microphone went is kept and can be played back.
    QTest::newRow("microphone taken away") << QStringList{"record", "fail"} << 0 << 0 << "RP"
                                           << "0:12" << soundErrorText(TSoundError::MicrophoneLost);
    QTest::newRow("no sound output")
        << QStringList{"record", "stop", "play"} << 0 << int(TSoundError::NoOutput) << "RP"
        << "0:12" << soundErrorText(TSoundError::NoOutput);
}

void TestRecorder::states()
{
    QFETCH(QStringList, steps);
    QFETCH(int, recordError);
    QFETCH(int, playBackError);
    QFETCH(QString, enabled);
    QFETCH(QString, time);
    QFETCH(QString, message);
    m_script.recordError = TSoundError(recordError);
    m_script.playBackError = TSoundError(playBackError);
    m_script.playedMs = 3000;
    auto recorder = makeRecorder();
    for (const QString &step : steps) {
        if (step == "record")
            recorder->button(TRecorder::RecordButton)->click();
        else if (step == "stop")
            recorder->button(TRecorder::StopButton)->click();
        else if (step == "play")
            recorder->button(TRecorder::PlayBackButton)->click();
        else if (step == "end" || step == "fail") {
            QVERIFY(m_script.device);
            if (step == "end")
                m_script.device->endByItself(TSoundReport::Reason::AtEnd);
            else
                m_script.device->endByItself(TSoundReport::Reason::Failed,
                                             TSoundError::MicrophoneLost);
        }
    }
    // A failure that ends recording by itself is shown once its notice has returned.
    QCoreApplication::processEvents();

    QString now;
    if (recorder->button(TRecorder::RecordButton)->isEnabled())
        now += 'R';
    if (recorder->button(TRecorder::StopButton)->isEnabled())
        now += 'S';
    if (recorder->button(TRecorder::PlayBackButton)->isEnabled())
        now += 'P';
    QCOMPARE(now, enabled);
    QCOMPARE(recorder->timeText(), time);
    QCOMPARE(m_messages, message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(recorder->meterLevel() > 0, recorder->mode() == TSoundRecorder::Mode::Recording);
}

void TestRecorder::keyboardAndScreenReader()
{
    QWidget window;
    auto recorder = makeRecorder(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAccessible::setActive(true);
    auto name = [](QObject *object) {
        return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
    };
    auto disabled = [](QObject *object) {
        return QAccessible::queryAccessibleInterface(object)->state().disabled;
    };
    TPlayerButton *record = recorder->button(TRecorder::RecordButton);
    TPlayerButton *stop = recorder->button(TRecorder::StopButton);
    TPlayerButton *playBack = recorder->button(TRecorder::PlayBackButton);
    QCOMPARE(name(record), QStringLiteral("Record"));
    QCOMPARE(name(stop), QStringLiteral("Stop"));
    QCOMPARE(name(playBack), QStringLiteral("Play back"));
    QVERIFY(!disabled(record) && disabled(stop) && disabled(playBack));

    // Space records and hands the keyboard to Stop; Enter there stops and hands it to Play
    // back, which Space starts.
    record->setFocus();
    QTest::keyClick(record, Qt::Key_Space);
    QCOMPARE(recorder->mode(), TSoundRecorder::Mode::Recording);
    QVERIFY(stop->hasFocus());
    QVERIFY(disabled(record) && !disabled(stop));
    QTest::keyClick(stop, Qt::Key_Return);
    QCOMPARE(recorder->mode(), TSoundRecorder::Mode::Idle);
    QVERIFY(playBack->hasFocus());
    QTest::keyClick(playBack, Qt::Key_Space);
    QCOMPARE(recorder->mode(), TSoundRecorder::Mode::Playing);
    QCOMPARE(m_script.playBacks, 1);

    const QLabel *time = recorder->findChild<QLabel *>(QStringLiteral("Time"));
    QVERIFY(time);
    QCOMPARE(name(const_cast<QLabel *>(time)), recorder->timeText());
    QCOMPARE(recorder->timeText(), QStringLiteral("0:00"));
}

void TestRecorder::stopsByItselfAtFiveMinutes()
{
    auto recorder = makeRecorder();
    m_script.takeMs = 1000;
    recorder->Record();
    QVERIFY(recorder->noteText().isEmpty());
    m_script.takeMs = TRecorder::longestTakeMs;
    m_script.device->endByItself(TSoundReport::Reason::Limit);
    QCOMPARE(recorder->mode(), TSoundRecorder::Mode::Idle);
    QCOMPARE(recorder->timeText(), QStringLiteral("5:00"));
    QCOMPARE(recorder->noteText(), QStringLiteral("Recording stopped at 5 minutes."));
    QVERIFY(recorder->button(TRecorder::PlayBackButton)->isEnabled());
    // A new take clears the note.
    recorder->Record();
    QVERIFY(recorder->noteText().isEmpty());
}

void TestRecorder::recordQuietsTheOtherRecorders()
{
    ScriptedRecorder::Script second;
    auto first = makeRecorder();
    first->Record();
    first->Stop();
    first->PlayBack();
    QCOMPARE(first->mode(), TSoundRecorder::Mode::Playing);
    ScriptedRecorder::install(&second);
    auto other = makeRecorder();
    other->Record();
    QCOMPARE(other->mode(), TSoundRecorder::Mode::Recording);
    QCOMPARE(first->mode(), TSoundRecorder::Mode::Idle);
    QVERIFY(first->button(TRecorder::PlayBackButton)->isEnabled());
    // Playing back in the first window leaves the other recording.
    first->PlayBack();
    QCOMPARE(other->mode(), TSoundRecorder::Mode::Recording);
    QCOMPARE(first->mode(), TSoundRecorder::Mode::Playing);
}

void TestRecorder::recordRunsTheWindowsStepFirst()
{
    TRecorder recorder;
    TSoundRecorder::Mode modeWhenAsked = TSoundRecorder::Mode::Recording;
    int asked = 0;
    recorder.applyDesign({.control = nullptr,
                          .name = QStringLiteral("Recorder1"),
                          .rect = {0, 0, 560, 30},
                          .onRecord = [&] {
                              ++asked;
                              modeWhenAsked = recorder.mode();
                          }});
    recorder.Record();
    QCOMPARE(asked, 1);
    QCOMPARE(modeWhenAsked, TSoundRecorder::Mode::Idle);
    QCOMPARE(m_script.records, 1);
}

QTEST_MAIN(TestRecorder)
#include "tst_recorder.moc"
