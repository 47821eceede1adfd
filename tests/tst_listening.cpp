// The Listening section: the transcript and page buttons in every state and on failures, the
// recording as the window opens it, the transcript following the recording by its timings, and
// the questions and answers windows.
#include "madesounds.h"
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
#include <QPlainTextEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <cmath>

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

// A transcript of a title and three sentences, and its timings: when each is heard, the title
// from the very start.
const QByteArray followedTranscript = "A Title\r\n\r\nTEREZA: One sentence here. Two sentence\r\n"
                                      "there.\r\nPRESENTER: Three!\r\n";
const QByteArray followedTimings = "WEBVTT\n\n00:00.000 --> 00:00.800\nA Title\n\n"
                                   "00:01.000 --> 00:02.000\nOne sentence here.\n\n"
                                   "00:03.000 --> 00:04.000\nTwo sentence there.\n\n"
                                   "00:05.000 --> 00:06.000\nThree!\n";

QPlainTextEdit *transcriptEditor()
{
    return FormListen->Memo1->editor();
}

// The text lit in the transcript panel, "" when none is.
QString litText()
{
    const QList<QTextEdit::ExtraSelection> lit = transcriptEditor()->extraSelections();
    if (lit.isEmpty())
        return "";
    return lit.front().cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

double luminance(QColor colour)
{
    auto channel = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

// Where a learner clicks on the character at a place of the transcript.
QPoint pointAt(qsizetype position)
{
    QTextCursor cursor(transcriptEditor()->document());
    cursor.setPosition(int(position));
    const QRect caret = transcriptEditor()->cursorRect(cursor);
    return QPoint(caret.left() + 4, caret.center().y());
}

TMediaPlayer *player()
{
    return FormListen->MediaPlayer1;
}

// Does what a learner does to the player, and waits until it has been done: "play", "pause",
// "prev", "end" (plays to the end), or "N" (moves to N milliseconds).
void act(const QString &step)
{
    using Glyph = TPlayerButton::Glyph;
    using Reason = TSoundReport::Reason;
    if (step == "play") {
        player()->button(Glyph::Play)->click();
        QTRY_COMPARE(player()->mode(), TMediaDevice::Mode::Playing);
    } else if (step == "pause") {
        player()->button(Glyph::Pause)->click();
        QTRY_COMPARE(player()->mode(), TMediaDevice::Mode::Paused);
    } else if (step == "prev") {
        player()->button(Glyph::Prev)->click();
        QTRY_COMPARE(player()->lastReason(), Reason::Rewound);
    } else if (step == "end") {
        player()->seek(player()->length() - 300);
        QTRY_COMPARE_WITH_TIMEOUT(player()->lastReason(), Reason::AtEnd, 5000);
    } else {
        const qint64 ms = step.toLongLong();
        player()->seek(ms);
        QTRY_VERIFY((player()->lastReason() != Reason::Moved && player()->position() >= ms &&
                     player()->position() < ms + 800) ||
                    (player()->lastReason() == Reason::Moved && player()->position() == ms));
    }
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
    void litSentence_data();
    void litSentence();
    void clickPlaysSentence_data();
    void clickPlaysSentence();
    void selectionLeavesRecording();
    void enterPlaysSentenceAtCaret();
    void litSentenceKeptInView();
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
#ifdef Q_OS_WIN
    QVERIFY(copyMadeSound("tone-1s.mp3", folder.path() + "/poslech/audio.mp3"));
#else
    QProcess sox;
    sox.start("sox", {"-n", "-r", "22050", "-c", "1", folder.path() + "/poslech/audio.mp3", "synth",
                      "1", "sine", "440"});
    QVERIFY(sox.waitForFinished(20000) && sox.exitCode() == 0);
#endif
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

void TestListening::litSentence_data()
{
    QTest::addColumn<QByteArray>("timings");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("lit");

    QTest::newRow("stopped at the start") << followedTimings << QStringList{} << "";
    QTest::newRow("paused in the title")
        << followedTimings << QStringList{"play", "200", "pause"} << "A Title";
    QTest::newRow("playing") << followedTimings << QStringList{"play", "3300"}
                             << "Two sentence\nthere.";
    QTest::newRow("paused") << followedTimings << QStringList{"play", "1200", "pause"}
                            << "One sentence here.";
    QTest::newRow("paused between sentences: the last heard")
        << followedTimings << QStringList{"play", "4400", "pause"} << "Two sentence\nthere.";
    QTest::newRow("moved while paused")
        << followedTimings << QStringList{"play", "1200", "pause", "5200"} << "Three!";
    QTest::newRow("after Prev") << followedTimings << QStringList{"play", "3300", "prev"} << "";
    QTest::newRow("at the end") << followedTimings << QStringList{"play", "end"} << "";
    QTest::newRow("played again after the end")
        << followedTimings << QStringList{"play", "end", "play", "1200"} << "One sentence here.";
    QTest::newRow("no timings") << QByteArray() << QStringList{"play", "3300"} << "";
    QTest::newRow("timings that are not WebVTT")
        << QByteArray("1\n00:00:03,000 --> 00:00:04,000\nTwo sentence there.\n")
        << QStringList{"play", "3300"} << "";
    QTest::newRow("times backwards")
        << QByteArray("WEBVTT\n\n00:03.000 --> 00:04.000\nTwo sentence there.\n\n"
                      "00:01.000 --> 00:02.000\nOne sentence here.\n")
        << QStringList{"play", "3300"} << "";
}

void TestListening::litSentence()
{
    QFETCH(QByteArray, timings);
    QFETCH(QStringList, steps);
    QFETCH(QString, lit);

    DataFolder folder;
    folder.writeStartupFiles();
    folder.write("texty/Listening/ListeningText.txt", followedTranscript);
    if (!timings.isEmpty())
        folder.write("poslech/Audio.VTT", timings);
    StartedProgram program(folder.path());
    FormListen->Show();
    QVERIFY(QTest::qWaitForWindowExposed(FormListen));
    QTest::mouseClick(FormListen->BitBtn1, Qt::LeftButton);
    settle();
    const int caret = transcriptEditor()->textCursor().position();
    const QRect firstLine =
        transcriptEditor()->cursorRect(QTextCursor(transcriptEditor()->document()));

    for (const QString &step : steps) {
        act(step);
        if (QTest::currentTestFailed())
            return;
    }
    QTRY_COMPARE(litText(), lit);
    // Timings that cannot be used are the teacher's to mend, not the learner's.
    QCOMPARE(program.messages, QStringList{});
    // Playing moves neither the caret nor the text.
    QCOMPARE(transcriptEditor()->textCursor().position(), caret);
    QCOMPARE(transcriptEditor()->cursorRect(QTextCursor(transcriptEditor()->document())),
             firstLine);
    QCOMPARE(transcriptEditor()->accessibleDescription(),
             timings == followedTimings ? QStringLiteral("Enter plays the sentence at the caret.")
                                        : QString());
    if (!lit.isEmpty()) {
        // The light keeps the text readable: a contrast of 4.5:1 or more.
        const QColor text = transcriptEditor()->palette().color(QPalette::Text);
        const QColor ground =
            transcriptEditor()->extraSelections().front().format.background().color();
        const double lighter = std::max(luminance(text), luminance(ground));
        const double darker = std::min(luminance(text), luminance(ground));
        QVERIFY2((lighter + 0.05) / (darker + 0.05) >= 4.5, qPrintable(ground.name()));
        // Hiding the transcript puts the light out with it.
        QTest::mouseClick(FormListen->BitBtn2, Qt::LeftButton);
        settle();
        QCOMPARE(litText(), QString());
    }
    player()->Previous();
}

void TestListening::clickPlaysSentence_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QString>("lit");
    QTest::addColumn<QByteArray>("timings");

    QTest::newRow("stopped: starts playing there") << QStringList{} << "Three"
                                                   << "Three!" << QByteArray();
    // A start that falls between two sample frames: the place moved to must come back as the
    // sentence's start, not a millisecond before it.
    QTest::newRow("stopped, a start between two sample frames")
        << QStringList{} << "Two"
        << "Two sentence\nthere."
        << QByteArray(followedTimings).replace("00:03.000 -->", "00:03.001 -->");
    QTest::newRow("playing, a start between two sample frames")
        << QStringList{"play", "5200"} << "Two"
        << "Two sentence\nthere."
        << QByteArray(followedTimings).replace("00:03.000 -->", "00:03.001 -->");
    QTest::newRow("paused: starts playing there") << QStringList{"play", "1200", "pause"} << "there"
                                                  << "Two sentence\nthere." << QByteArray();
    QTest::newRow("playing: goes on from there") << QStringList{"play", "5200"} << "One"
                                                 << "One sentence here." << QByteArray();
    QTest::newRow("after the end") << QStringList{"play", "end"} << "sentence here"
                                   << "One sentence here." << QByteArray();
    QTest::newRow("not on a sentence: nothing changes") << QStringList{} << "PRESENTER"
                                                        << "" << QByteArray();
}

void TestListening::clickPlaysSentence()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, clicked);
    QFETCH(QString, lit);
    QFETCH(QByteArray, timings);

    DataFolder folder;
    folder.writeStartupFiles();
    folder.write("texty/Listening/ListeningText.txt", followedTranscript);
    folder.write("poslech/audio.vtt", timings.isEmpty() ? followedTimings : timings);
    StartedProgram program(folder.path());
    FormListen->Show();
    QVERIFY(QTest::qWaitForWindowExposed(FormListen));
    QTest::mouseClick(FormListen->BitBtn1, Qt::LeftButton);
    settle();
    for (const QString &step : steps) {
        act(step);
        if (QTest::currentTestFailed())
            return;
    }

    const qsizetype at = transcriptEditor()->toPlainText().indexOf(clicked);
    QVERIFY(at >= 0);
    // The sentence lit at each of the player's reports from the move on.
    QStringList litAtReports;
    bool moved = false;
    const QMetaObject::Connection reporting = connect(player(), &TMediaPlayer::changed, [&] {
        moved = moved || player()->lastReason() == TSoundReport::Reason::Moved;
        if (moved)
            litAtReports << litText();
    });
    QTest::mouseClick(transcriptEditor()->viewport(), Qt::LeftButton, {}, pointAt(at + 1));
    const auto disconnecting = qScopeGuard([&] { disconnect(reporting); });
    if (lit.isEmpty()) {
        settle();
        QCOMPARE(player()->mode(), TMediaDevice::Mode::Stopped);
        QCOMPARE(player()->position(), 0);
        QCOMPARE(litText(), QString());
        return;
    }
    QTRY_COMPARE(litText(), lit);
    QTRY_COMPARE(player()->mode(), TMediaDevice::Mode::Playing);
    // Played from the start of the sentence clicked.
    const qsizetype place = FormListen->Follower1->litPlace();
    const qint64 cueStart = FormListen->Follower1->places()[place].startMs;
    QVERIFY2(player()->position() >= cueStart - 1 && player()->position() < cueStart + 900,
             qPrintable(QString::number(player()->position())));
    // Never the sentence before it for a moment.
    QVERIFY(!litAtReports.isEmpty());
    QCOMPARE(litAtReports, QStringList(litAtReports.size(), lit));
    player()->Previous();
}

void TestListening::selectionLeavesRecording()
{
    DataFolder folder;
    folder.writeStartupFiles();
    folder.write("texty/Listening/ListeningText.txt", followedTranscript);
    folder.write("poslech/audio.vtt", followedTimings);
    StartedProgram program(folder.path());
    FormListen->Show();
    QVERIFY(QTest::qWaitForWindowExposed(FormListen));
    QTest::mouseClick(FormListen->BitBtn1, Qt::LeftButton);
    settle();

    // A drag over "sentence here" selects it.
    const QString text = transcriptEditor()->toPlainText();
    const qsizetype from = text.indexOf("sentence here");
    QWidget *viewport = transcriptEditor()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, pointAt(from) - QPoint(3, 0));
    QMouseEvent move(QEvent::MouseMove, pointAt(from + 13) - QPoint(3, 0),
                     viewport->mapToGlobal(pointAt(from + 13) - QPoint(3, 0)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, pointAt(from + 13) - QPoint(3, 0));
    settle();
    QCOMPARE(transcriptEditor()->textCursor().selectedText(), QStringLiteral("sentence here"));
    QCOMPARE(player()->mode(), TMediaDevice::Mode::Stopped);
    QCOMPARE(player()->position(), 0);
    QCOMPARE(litText(), QString());
}

void TestListening::enterPlaysSentenceAtCaret()
{
    DataFolder folder;
    folder.writeStartupFiles();
    folder.write("texty/Listening/ListeningText.txt", followedTranscript);
    folder.write("poslech/audio.vtt", followedTimings);
    StartedProgram program(folder.path());
    FormListen->Show();
    QVERIFY(QTest::qWaitForWindowExposed(FormListen));
    QTest::mouseClick(FormListen->BitBtn1, Qt::LeftButton);
    settle();

    // The reader's caret just after "there.", reached with the arrow keys.
    QPlainTextEdit *editor = transcriptEditor();
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_End);
    const int caret = editor->textCursor().position();
    QCOMPARE(editor->toPlainText().mid(caret - 6, 6), QStringLiteral("there."));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(litText(), QStringLiteral("Two sentence\nthere."));
    QTRY_COMPARE(player()->mode(), TMediaDevice::Mode::Playing);
    QVERIFY(player()->position() >= 3000 && player()->position() < 3900);
    // Playing on into the next sentence leaves the caret where the reader put it.
    player()->seek(4900);
    QTRY_COMPARE(litText(), QStringLiteral("Three!"));
    QCOMPARE(editor->textCursor().position(), caret);
    QCOMPARE(editor->toPlainText(),
             QString::fromLatin1(followedTranscript).replace("\r\n", "\n").trimmed());
    // The screen reader says what Enter does.
    QAccessibleInterface *panel = QAccessible::queryAccessibleInterface(editor);
    QCOMPARE(panel->text(QAccessible::Description),
             QStringLiteral("Enter plays the sentence at the caret."));
    // On a speaker's name, which no cue holds, Enter does nothing to the recording.
    player()->Pause();
    QTRY_COMPARE(player()->mode(), TMediaDevice::Mode::Paused);
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Home);
    QCOMPARE(editor->toPlainText().mid(editor->textCursor().position(), 9), "PRESENTER");
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    QCOMPARE(player()->mode(), TMediaDevice::Mode::Paused);
    player()->Previous();
}

// A long transcript: playing on, the lit sentence is scrolled into view, unless the learner
// has just scrolled the panel.
void TestListening::litSentenceKeptInView()
{
    DataFolder folder;
    folder.writeStartupFiles();
    QByteArray transcript = "A Title\r\n";
    QByteArray timings = "WEBVTT\n";
    for (int i = 0; i < 40; ++i) {
        const QByteArray sentence = "Sentence number " + QByteArray::number(i) + " is here.";
        transcript += "\r\nTEREZA: " + sentence + "\r\n";
        timings += QStringLiteral("\n00:%1.000 --> 00:%1.900\n")
                       .arg(i + 10, 2, 10, QChar(u'0'))
                       .toLatin1() +
                   sentence + "\n";
    }
    folder.write("texty/Listening/ListeningText.txt", transcript);
    folder.write("poslech/audio.vtt", timings);
    StartedProgram program(folder.path());
    FormListen->Show();
    QVERIFY(QTest::qWaitForWindowExposed(FormListen));
    QTest::mouseClick(FormListen->BitBtn1, Qt::LeftButton);
    settle();
    QPlainTextEdit *editor = transcriptEditor();
    QScrollBar *bar = editor->verticalScrollBar();
    QCOMPARE(bar->value(), 0);

    act("play");
    act("30200");
    QTRY_COMPARE(litText(), QStringLiteral("Sentence number 20 is here."));
    const int at = editor->document()->findBlockByNumber(2 * 20 + 2).firstLineNumber();
    QTRY_VERIFY(bar->value() > 0);
    QVERIFY2(bar->value() <= at && bar->value() >= at - 2,
             qPrintable(QString::number(bar->value())));

    // The learner scrolls back to the top: the next sentence lights where it is, unseen.
    bar->setValue(0);
    act("31200");
    QTRY_COMPARE(litText(), QStringLiteral("Sentence number 21 is here."));
    QCOMPARE(bar->value(), 0);
    player()->Previous();
}

QTEST_MAIN(TestListening)
#include "tst_listening.moc"
