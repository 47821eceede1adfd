// The Listening section: the transcript and page buttons in every state and on failures, the
// recording as the window opens it, and the questions and answers windows.
#include "app/unhlavni.h"
#include "listening/unanswers.h"
#include "listening/unexercise.h"
#include "listening/unlisten.h"
#include "media/recordingdevice.h"
#include "speaking/untask1.h"
#include "speaking/untask2.h"
#include "speaking/untask3.h"
#include "testsupport.h"

#include <QAccessible>
#include <QApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

Q_DECLARE_METATYPE(TMediaDevice::Mode)

namespace {

const char *const listeningFiles[] = {"ListeningText", "Glossary1",   "Glossary2",  "Glossary3",
                                      "Glossary4",     "Vocabulary1", "Vocabulary2"};

// The first line of a panel, or "" when it is empty; a panel that holds more than one line
// shows it as "+".
QString panelText(TMemo *memo)
{
    if (memo->lines().isEmpty())
        return "";
    if (memo->lines().count() > 1)
        return "+";
    return QString::fromLatin1(memo->lines().line(0).toByteArray());
}

QString playerButtons()
{
    QString set;
    using Glyph = TPlayerButton::Glyph;
    for (Glyph glyph : {Glyph::Play, Glyph::Pause, Glyph::Prev})
        set += FormListen->MediaPlayer1->button(glyph)->isEnabled() ? u'P' : u'-';
    return set;
}

} // namespace

class TestListening : public QObject
{
    Q_OBJECT
private slots:
    void buttons_data();
    void buttons();
    void recordingAtStartup_data();
    void recordingAtStartup();
    void playingGoesOnWhileHidden();
    void recordingATaskPausesIt_data();
    void recordingATaskPausesIt();
    void questionsAndAnswers();
};

void TestListening::buttons_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<QStringList>("panels");
    QTest::addColumn<int>("messages");

    const QStringList page1 = {"Memo2", "Memo3"};
    QTest::newRow("first shown") << "" << QStringList{} << QStringList{"BitBtn1"}
                                 << QStringList{"", "", ""} << 0;
    QTest::newRow("Show text") << "" << QStringList{"BitBtn1"} << QStringList{"BitBtn2"}
                               << QStringList{"ListeningText", "", ""} << 0;
    QTest::newRow("Show, Hide, Show: read again, held once")
        << "" << QStringList{"BitBtn1", "BitBtn2", "BitBtn1"} << QStringList{"BitBtn2"}
        << QStringList{"ListeningText", "", ""} << 0;
    QTest::newRow("Show text, Vocabulary: page over the transcript")
        << "" << QStringList{"BitBtn1", "BitBtn5"}
        << QStringList{"Image3", "BitBtn2", "Memo2", "Memo3", "BitBtn9"}
        << QStringList{"ListeningText", "Glossary1", "Vocabulary1"} << 0;
    QTest::newRow("then Hide text: the page stays")
        << "" << QStringList{"BitBtn1", "BitBtn5", "BitBtn2"}
        << QStringList{"Image3", "BitBtn1", "Memo2", "Memo3", "BitBtn9"}
        << QStringList{"", "Glossary1", "Vocabulary1"} << 0;
    QTest::newRow("Show text, Glossary: transcript emptied")
        << "" << QStringList{"BitBtn1", "BitBtn4"}
        << QStringList{"Image2", "BitBtn1", "Memo2", "Memo3", "BitBtn7"}
        << QStringList{"", "Glossary1", "Glossary2"} << 0;
    QTest::newRow("Glossary page 2")
        << "" << QStringList{"BitBtn4", "BitBtn7"}
        << QStringList{"Image2", "BitBtn1", "Memo2", "Memo3", "BitBtn6"}
        << QStringList{"", "Glossary3", "Glossary4"} << 0;
    QTest::newRow("Glossary page 2, back")
        << "" << QStringList{"BitBtn4", "BitBtn7", "BitBtn6"}
        << QStringList{"Image2", "BitBtn1", "Memo2", "Memo3", "BitBtn7"}
        << QStringList{"", "Glossary1", "Glossary2"} << 0;
    QTest::newRow("Glossary page 2, then Glossary")
        << "" << QStringList{"BitBtn4", "BitBtn7", "BitBtn4"}
        << QStringList{"Image2", "BitBtn1", "Memo2", "Memo3", "BitBtn7"}
        << QStringList{"", "Glossary1", "Glossary2"} << 0;
    QTest::newRow("Glossary page 2, then Vocabulary")
        << "" << QStringList{"BitBtn4", "BitBtn7", "BitBtn5"}
        << QStringList{"Image3", "BitBtn1", "Memo2", "Memo3", "BitBtn9"}
        << QStringList{"", "Glossary1", "Vocabulary1"} << 0;
    QTest::newRow("Vocabulary page 2")
        << "" << QStringList{"BitBtn5", "BitBtn9"}
        << QStringList{"Image3", "BitBtn1", "Memo2", "Memo3", "BitBtn8"}
        << QStringList{"", "Glossary3", "Vocabulary2"} << 0;
    QTest::newRow("Vocabulary page 2, back")
        << "" << QStringList{"BitBtn5", "BitBtn9", "BitBtn8"}
        << QStringList{"Image3", "BitBtn1", "Memo2", "Memo3", "BitBtn9"}
        << QStringList{"", "Glossary1", "Vocabulary1"} << 0;
    QTest::newRow("Vocabulary, Show text: the pages go")
        << "" << QStringList{"BitBtn5", "BitBtn1"} << QStringList{"BitBtn2"}
        << QStringList{"ListeningText", "Glossary1", "Vocabulary1"} << 0;
    QTest::newRow("transcript missing") << "ListeningText" << QStringList{"BitBtn1"}
                                        << QStringList{"BitBtn2"} << QStringList{"", "", ""} << 1;
    QTest::newRow("left page missing: right not read")
        << "Glossary3" << QStringList{"BitBtn4", "BitBtn7"}
        << QStringList{"Image2", "BitBtn1", "Memo2", "Memo3", "BitBtn6"} << QStringList{"", "", ""}
        << 1;
    QTest::newRow("left page missing, then back to page 1")
        << "Glossary3" << QStringList{"BitBtn4", "BitBtn7", "BitBtn6"}
        << QStringList{"Image2", "BitBtn1", "Memo2", "Memo3", "BitBtn7"}
        << QStringList{"", "Glossary1", "Glossary2"} << 1;
    QTest::newRow("right page missing: left complete")
        << "Glossary4" << QStringList{"BitBtn4", "BitBtn7"}
        << QStringList{"Image2", "BitBtn1", "Memo2", "Memo3", "BitBtn6"}
        << QStringList{"", "Glossary3", ""} << 1;
    QTest::newRow("Glossary1 missing: Vocabulary shows its page empty")
        << "Glossary1" << QStringList{"BitBtn5"}
        << QStringList{"Image3", "BitBtn1", "Memo2", "Memo3", "BitBtn9"} << QStringList{"", "", ""}
        << 1;
}

void TestListening::buttons()
{
    QFETCH(QString, missing);
    QFETCH(QStringList, presses);
    QFETCH(QStringList, visible);
    QFETCH(QStringList, panels);
    QFETCH(int, messages);

    DataFolder folder;
    folder.writeStartupFiles();
    for (const char *name : listeningFiles) {
        if (missing != QLatin1String(name))
            folder.write(QStringLiteral("texty/Listening/%1.txt").arg(name),
                         QByteArray(name) + "\r\n");
    }
    StartedProgram program(folder.path());
    QCOMPARE(program.messages, QStringList{});
    FormListen->Show();
    QVERIFY(QTest::qWaitForWindowExposed(FormListen));

    for (const QString &name : presses) {
        auto *button = FormListen->findChild<TBitBtn *>(name);
        // A learner can only press a button that shows.
        QVERIFY2(button && button->isVisible(), qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    settle();

    QStringList shown;
    for (const char *name : {"Image2", "Image3", "BitBtn1", "BitBtn2", "Memo2", "Memo3", "BitBtn6",
                             "BitBtn7", "BitBtn8", "BitBtn9"}) {
        if (FormListen->findChild<QWidget *>(name)->isVisible())
            shown << name;
    }
    QCOMPARE(shown, visible);
    QCOMPARE((QStringList{panelText(FormListen->Memo1), panelText(FormListen->Memo2),
                          panelText(FormListen->Memo3)}),
             panels);
    QCOMPARE(program.messages.size(), messages);
    if (messages)
        QCOMPARE(program.messages.front(), QStringLiteral("File not found."));
    // What is always there: the transcript panel, the player and the other three buttons.
    for (QWidget *always : std::initializer_list<QWidget *>{
             FormListen->Memo1, FormListen->MediaPlayer1, FormListen->BitBtn3, FormListen->BitBtn4,
             FormListen->BitBtn5})
        QVERIFY(always->isVisible());
}

void TestListening::recordingAtStartup_data()
{
    QTest::addColumn<QString>("recording");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("buttons");

    QTest::newRow("sample recording") << "sample"
                                      << ""
                                      << "P-P";
    QTest::newRow("missing") << "missing"
                             << "The recording poslech\\audio.mp3 was not found."
                             << "---";
    QTest::newRow("empty") << "empty"
                           << "The recording is an empty file."
                           << "---";
    QTest::newRow("text") << "text"
                          << "The recording is not an MP3 file."
                          << "---";
    QTest::newRow("cut short")
        << "truncated"
        << "The recording is cut short: its file ends before the recording does."
        << "---";
    QTest::newRow("other letter case") << "AUDIO.MP3"
                                       << ""
                                       << "P-P";
    QTest::newRow("no sound output") << "no output"
                                     << "No sound output was found on this computer."
                                     << "---";
}

void TestListening::recordingAtStartup()
{
    QFETCH(QString, recording);
    QFETCH(QString, message);
    QFETCH(QString, buttons);

    DataFolder folder;
    folder.writeStartupFiles();
    QFile sample(QStringLiteral(SORAVIN_SOURCE_DIR "/data/poslech/audio.mp3"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const QByteArray whole = sample.readAll();
    QDir(folder.path() + "/poslech").removeRecursively();
    if (recording == "sample" || recording == "no output")
        folder.write("poslech/audio.mp3", whole);
    else if (recording == "AUDIO.MP3")
        folder.write("Poslech/AUDIO.MP3", whole);
    else if (recording == "empty")
        folder.write("poslech/audio.mp3", {});
    else if (recording == "text")
        folder.write("poslech/audio.mp3", "not a recording\r\n");
    else if (recording == "truncated")
        folder.write("poslech/audio.mp3", whole.first(whole.size() / 3));

    TRecordingDevice::setOutputCheck([recording] { return recording != "no output"; });
    const auto outputBack =
        qScopeGuard([] { TRecordingDevice::setOutputCheck([] { return true; }); });
    StartedProgram program(folder.path());
    QCOMPARE(program.messages, message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(playerButtons(), buttons);
    // The player takes the keyboard first when it can; the rest of the window works anyway.
    FormListen->Show();
    QVERIFY(QTest::qWaitForWindowExposed(FormListen));
    QTRY_COMPARE(QApplication::focusWidget(),
                 buttons == "---" ? static_cast<QWidget *>(FormListen->BitBtn1)
                                  : FormListen->MediaPlayer1->button(TPlayerButton::Glyph::Play));
    QTest::mouseClick(FormListen->MediaPlayer1->button(TPlayerButton::Glyph::Play), Qt::LeftButton);
    QTRY_COMPARE(playerButtons(), buttons == "---" ? "---" : "-PP");
    QTest::mouseClick(FormListen->BitBtn3, Qt::LeftButton);
    QVERIFY(FormExercise->isVisible());
}

void TestListening::playingGoesOnWhileHidden()
{
    DataFolder folder;
    folder.writeStartupFiles();
    QProcess sox;
    sox.start("sox", {"-n", "-r", "22050", "-c", "1", folder.path() + "/poslech/audio.mp3", "synth",
                      "1", "sine", "440"});
    QVERIFY(sox.waitForFinished(20000) && sox.exitCode() == 0);
    StartedProgram program(folder.path());
    QCOMPARE(program.messages, QStringList{});

    FormListen->Show();
    FormListen->MediaPlayer1->button(TPlayerButton::Glyph::Play)->click();
    QTRY_COMPARE(playerButtons(), QStringLiteral("-PP"));
    // Other buttons and windows leave it playing; so does closing the window.
    FormListen->BitBtn4->click();
    FormListen->BitBtn3->click();
    FormListen->Close();
    QCOMPARE(FormListen->MediaPlayer1->device().mode(), TMediaDevice::Mode::Playing);
    // It ends while hidden; shown again, the window offers Play and not Pause.
    QTRY_COMPARE_WITH_TIMEOUT(FormListen->MediaPlayer1->device().mode(),
                              TMediaDevice::Mode::Stopped, 5000);
    FormListen->Show();
    QCOMPARE(playerButtons(), QStringLiteral("P-P"));
}

void TestListening::recordingATaskPausesIt_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<TMediaDevice::Mode>("after");
    QTest::newRow("Task1 while playing") << 1 << true << TMediaDevice::Mode::Paused;
    QTest::newRow("Task2 while playing") << 2 << true << TMediaDevice::Mode::Paused;
    QTest::newRow("Task3 while playing") << 3 << true << TMediaDevice::Mode::Paused;
    QTest::newRow("not playing: left stopped") << 1 << false << TMediaDevice::Mode::Stopped;
}

void TestListening::recordingATaskPausesIt()
{
    QFETCH(int, task);
    QFETCH(bool, playing);
    QFETCH(TMediaDevice::Mode, after);
    DataFolder folder;
    folder.writeStartupFiles();
    StartedProgram program(folder.path());
    QCOMPARE(program.messages, QStringList{});
    FormListen->Show();
    if (playing) {
        FormListen->MediaPlayer1->button(TPlayerButton::Glyph::Play)->click();
        QTRY_COMPARE(FormListen->MediaPlayer1->device().mode(), TMediaDevice::Mode::Playing);
    }
    TRecorder *recorder = task == 1   ? FormTask1->Recorder1
                          : task == 2 ? FormTask2->Recorder1
                                      : FormTask3->Recorder1;
    recorder->button(TRecorder::RecordButton)->click();
    QCOMPARE(recorder->mode(), TSoundRecorder::Mode::Recording);
    QTRY_COMPARE(FormListen->MediaPlayer1->device().mode(), after);
    // The learner resumes it with Pause, as after any pause.
    if (playing) {
        QCOMPARE(playerButtons(), QStringLiteral("PPP"));
        FormListen->MediaPlayer1->button(TPlayerButton::Glyph::Pause)->click();
        QTRY_COMPARE(FormListen->MediaPlayer1->device().mode(), TMediaDevice::Mode::Playing);
    }
    recorder->Stop();
    QCOMPARE(program.messages, QStringList{});
}

void TestListening::questionsAndAnswers()
{
    DataFolder folder;
    folder.writeStartupFiles();
    StartedProgram program(folder.path());
    QCOMPARE(FormExercise->Memo1->displayedText(),
             QStringLiteral("texty/Listening/questions listening.txt"));
    QCOMPARE(FormAnswers->Memo1->displayedText(), QStringLiteral("texty/Listening/ANSWERS.txt"));

    // The first answer field has the keyboard; typing changes nothing else.
    FormExercise->Show();
    QVERIFY(QTest::qWaitForWindowExposed(FormExercise));
    QTRY_COMPARE(QApplication::focusWidget(), FormExercise->Edit1->editor());
    QTest::keyClicks(FormExercise->Edit1->editor(), "a year");
    QTest::keyClick(FormExercise, Qt::Key_Tab);
    QTest::keyClicks(FormExercise->Edit2->editor(), "Ohio");
    QTest::mouseClick(FormExercise->BitBtn1, Qt::LeftButton);
    QTest::mouseClick(FormExercise->BitBtn1, Qt::LeftButton);
    QVERIFY(FormAnswers->isVisible());
    QCOMPARE(program.messages, QStringList{});

    // Typed answers stay through closing and showing, and the panels are not read again.
    QFile::remove(folder.path() + "/texty/Listening/ANSWERS.txt");
    FormExercise->Close();
    FormAnswers->Close();
    FormListen->Show();
    FormListen->BitBtn3->click();
    QCOMPARE(FormExercise->Edit1->text(), QStringLiteral("a year"));
    QCOMPARE(FormExercise->Edit2->text(), QStringLiteral("Ohio"));
    FormExercise->BitBtn1->click();
    QCOMPARE(FormAnswers->Memo1->displayedText(), QStringLiteral("texty/Listening/ANSWERS.txt"));

    // Screen readers find each field by the answer it takes.
    QAccessibleInterface *field =
        QAccessible::queryAccessibleInterface(FormExercise->Edit3->editor());
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Answer 3"));
}

QTEST_MAIN(TestListening)
#include "tst_listening.moc"
