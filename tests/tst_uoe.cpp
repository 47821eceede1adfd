// The Use of English section worked as a learner does: the menu, Task 1's theory, exercise
// and answer key, the two results windows, typed answers, the covers and failed loads.
#include "app/dataplaces.h"
#include "common/look.h"
#include "testsupport.h"
#include "uoe/unresults1.h"
#include "uoe/unresults2.h"
#include "uoe/unuoe1.h"
#include "uoe/unuoe2.h"
#include "uoe/unuoe3.h"
#include "uoe/unuoeng.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

namespace {

// Paths are relative to the data folder and use forward slashes; badStartupFile() turns the
// program's backslashes into these before it compares.
const QString theoryFile = QStringLiteral("texty/teorie.txt");
const QString exerciseFile = QStringLiteral("texty/cviceni dve.txt");

// The data folder: every start-up file, each Use of English text with a first and a last line
// of its own, and Task 1's exercise.
void writeUoEFiles(DataFolder &folder)
{
    // Comes first, because the writes below replace some of the start-up files with texts whose
    // ends can be told apart.
    folder.writeStartupFiles();
    folder.write(theoryFile, "Theory first\r\nEach and every\r\nTheory last\r\n");
    folder.write(exerciseFile, "Exercise first\r\n(1) ... (5)\r\nExercise last\r\n");
    folder.write("texty/cviceni jedna.txt", "Gap-fill first\r\nGap-fill last\r\n");
    folder.write("texty/results2.txt", "Results of task 2 first\r\nResults of task 2 last\r\n");
    folder.write("texty/results3.txt", "Results of task 3 first\r\nResults of task 3 last\r\n");
}

// The controls of a window that the learner can see in it, by name.
QStringList visibleControls(QWidget *form)
{
    // Looks at direct children alone, so the text controls inside fields and panels are not
    // listed, and children without a name are skipped. A control lying under a cover still counts
    // as visible here; coversHideTheKey() checks the pixels.
    QStringList names;
    for (QWidget *child : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->objectName().isEmpty() && child->isVisibleTo(form))
            names << child->objectName();
    }
    // Children come in stacking order, so the names are sorted to compare with a sorted list.
    names.sort();
    return names;
}

// The button of a window whose face reads label, which must be visible to be pressed.
TBitBtn *visibleButton(QWidget *form, const QString &label)
{
    // Gives null when no button has the face or when it is hidden. Callers check for that before
    // clicking where the button may be gone, so a test cannot press what the learner could not.
    for (TBitBtn *button : form->findChildren<TBitBtn *>()) {
        if (button->faceLabel() == label && button->isVisibleTo(form))
            return button;
    }
    return nullptr;
}

// Gives the first and last line shown. An empty panel gives two empty strings, since splitting an
// empty text leaves one empty piece, and a text of one line gives that line twice.
QStringList panelEnds(TMemo *memo)
{
    const QStringList lines = memo->displayedText().split(QLatin1Char('\n'));
    return {lines.first(), lines.last()};
}

QStringList repeated(const QString &message, int times)
{
    QStringList messages;
    for (int i = 0; i < times; ++i)
        messages << message;
    return messages;
}

} // namespace

Q_DECLARE_METATYPE(DataText)
// A window, and a label's member in its window, reached once the program has started.
using FormOf = TForm *(*)();
using LabelOf = TLabel **(*)();
// Data rows are made before the program of their test has started, when the windows do not exist
// yet. A row therefore stores a plain function, and the test calls it later.
Q_DECLARE_METATYPE(FormOf)
Q_DECLARE_METATYPE(LabelOf)

class TestUoE : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void taskOneStates_data();
    void taskOneStates();
    void taskButtonsShowTasks_data();
    void taskButtonsShowTasks();
    void resultsButtonsShowModelAnswers_data();
    void resultsButtonsShowModelAnswers();
    void labelsTakeTheirPlaces_data();
    void labelsTakeTheirPlaces();
    void onlyTheGapFillScrolls();
    void typedAnswersStay();
    void coversHideTheKey();
    void controlsSayWhatTheyAre();
    void keyboardOrder_data();
    void keyboardSwitchesKeepFocus();
    void keyboardOrder();
    void badStartupFile_data();
    void badStartupFile();

private:
    // What the windows before the Use of English ones report at start-up in a complete data
    // folder; the Use of English windows are created last, so their messages follow these.
    QStringList m_earlierMessages;
};

void TestUoE::initTestCase()
{
    DataFolder folder;
    writeUoEFiles(folder);
    // Declared after the folder here and in each test, so the program ends before its data folder
    // goes away.
    StartedProgram program(folder.path());
    // The messages of a fault-free start serve as the baseline: later tests expect exactly these,
    // followed by the ones their own fault causes.
    m_earlierMessages = program.messages;
}

// The three states are "theory", "covered" (exercise with the key hidden) and "shown" (exercise
// with the key open). The rows fix which steps read a file and that a failed read still changes
// the state but leaves the panel empty.
void TestUoE::taskOneStates_data()
{
    QTest::addColumn<QString>("missingAtStart");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("panel");
    QTest::addColumn<QStringList>("messages");

    const QStringList theory{"Theory first", "Theory last"};
    const QStringList exercise{"Exercise first", "Exercise last"};
    const QStringList empty{"", ""};
    const QStringList none;
    const QString notFound = QStringLiteral("File not found.");

    // Steps: a face pressed, "close" (closed and shown again with "TASK 1"), or a change of
    // the data folder while the program runs.
    QTest::newRow("start-up") << "" << QStringList{} << "theory" << theory << none;
    QTest::newRow("exercise") << "" << QStringList{"Exercise"} << "covered" << exercise << none;
    QTest::newRow("results") << "" << QStringList{"Exercise", "RESULTS"} << "shown" << exercise
                             << none;
    QTest::newRow("hide") << "" << QStringList{"Exercise", "RESULTS", "HIDE"} << "covered"
                          << exercise << none;
    QTest::newRow("results again") << "" << QStringList{"Exercise", "RESULTS", "HIDE", "RESULTS"}
                                   << "shown" << exercise << none;
    QTest::newRow("theory from covered key")
        << "" << QStringList{"Exercise", "Theory"} << "theory" << theory << none;
    QTest::newRow("theory from shown key")
        << "" << QStringList{"Exercise", "RESULTS", "Theory"} << "theory" << theory << none;
    // The key was open when the learner left for the theory; coming back covers it again.
    QTest::newRow("exercise again starts covered")
        << "" << QStringList{"Exercise", "RESULTS", "Theory", "Exercise"} << "covered" << exercise
        << none;
    // The files change before the window is closed, yet the old text is still there, so showing
    // the window again reads nothing.
    QTest::newRow("close and show keeps state and text")
        << "" << QStringList{"Exercise", "RESULTS", "rewrite files", "close"} << "shown" << exercise
        << none;
    // The theory was read once at start-up, but "Theory" reads the file anew. The new text has a
    // single line, which is why both ends are the same.
    QTest::newRow("each switch reads again")
        << "" << QStringList{"Exercise", "rewrite files", "Theory"} << "theory"
        << QStringList{"Changed theory", "Changed theory"} << none;
    QTest::newRow("exercise missing") << "" << QStringList{"delete exercise", "Exercise"}
                                      << "covered" << empty << QStringList{notFound};
    QTest::newRow("exercise missing, then theory")
        << "" << QStringList{"delete exercise", "Exercise", "Theory"} << "theory" << theory
        << QStringList{notFound};
    QTest::newRow("exercise missing, key still works")
        << "" << QStringList{"delete exercise", "Exercise", "RESULTS"} << "shown" << empty
        << QStringList{notFound};
    // One message for three presses: "Exercise" tries to read, while "RESULTS" and "HIDE" just
    // uncover and cover the key.
    QTest::newRow("exercise is a folder")
        << "" << QStringList{"exercise folder", "Exercise", "RESULTS", "HIDE"} << "covered" << empty
        << QStringList{"File access denied."};
    QTest::newRow("theory missing on switching back")
        << "" << QStringList{"Exercise", "RESULTS", "delete theory", "Theory"} << "theory" << empty
        << QStringList{notFound};
    QTest::newRow("theory missing at start-up")
        << theoryFile << QStringList{} << "theory" << empty << QStringList{notFound};
    // The first message comes from start-up and the second from pressing "Theory". The exercise
    // between them loads without one.
    QTest::newRow("theory missing, exercise works")
        << theoryFile << QStringList{"Exercise", "RESULTS", "Theory"} << "theory" << empty
        << repeated(notFound, 2);
}

void TestUoE::taskOneStates()
{
    QFETCH(QString, missingAtStart);
    QFETCH(QStringList, steps);
    QFETCH(QString, state);
    QFETCH(QStringList, panel);
    QFETCH(QStringList, messages);

    DataFolder folder;
    writeUoEFiles(folder);
    // Removed before the program starts, so the failure happens at start-up. Removals among the
    // steps show up when a button reads the file again.
    if (!missingAtStart.isEmpty())
        QVERIFY(QFile::remove(folder.path() + "/" + missingAtStart));
    StartedProgram program(folder.path());
    FormUoE->Show();
    // Calls the menu's handler directly to open Task 1; the steps below use real clicks.
    FormUoE->BitBtn1Click();
    QVERIFY(QTest::qWaitForWindowExposed(FormUoE1));

    for (const QString &step : steps) {
        if (step == "close") {
            FormUoE1->Close();
            QVERIFY(!FormUoE1->isVisible());
            // Reopened through the menu, as a learner would do it.
            QTest::mouseClick(visibleButton(FormUoE, "TASK 1"), Qt::LeftButton);
            QVERIFY(FormUoE1->isVisible());
        } else if (step == "rewrite files") {
            folder.write(theoryFile, "Changed theory\n");
            folder.write(exerciseFile, "Changed exercise\n");
        } else if (step == "delete exercise") {
            QVERIFY(QFile::remove(folder.path() + "/" + exerciseFile));
        } else if (step == "delete theory") {
            QVERIFY(QFile::remove(folder.path() + "/" + theoryFile));
        } else if (step == "exercise folder") {
            // The file has to go first, because a folder cannot be made under a name still in use.
            QVERIFY(QFile::remove(folder.path() + "/" + exerciseFile));
            folder.makeFolder(exerciseFile);
        } else {
            // Any other step is the face of a button. It must be visible in the present state, so
            // a row also proves that its path can be walked.
            TBitBtn *button = visibleButton(FormUoE1, step);
            QVERIFY2(button, qPrintable(step + " is not there to press"));
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }

    // In view in each state. The labels are among them even while covered, since a cover hides
    // their pixels and not the controls.
    const QStringList always{"Image1", "Label1", "Label2", "Label3", "Label4",
                             "Label5", "Label6", "Label7", "Label8", "Memo1"};
    const QStringList fields{"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"};
    // Image2 covers the gap numbers and Image3 the key. Theory has both covers, the covered
    // exercise keeps Image3, and the open key has neither. BitBtn2 and BitBtn4 take turns, as do
    // BitBtn1 and BitBtn3.
    QStringList expected = always;
    if (state == "theory")
        expected << "BitBtn1"
                 << "Image2"
                 << "Image3";
    else if (state == "covered")
        expected << "BitBtn3" << fields << "BitBtn2"
                 << "Image3";
    else
        expected << "BitBtn3" << fields << "BitBtn4";
    expected.sort();
    QCOMPARE(visibleControls(FormUoE1), expected);
    QCOMPARE(panelEnds(FormUoE1->Memo1), panel);
    // Compares the whole list, so an extra message fails the test just as a lost one does.
    QCOMPARE(program.messages, m_earlierMessages + messages);
}

void TestUoE::taskButtonsShowTasks_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<FormOf>("window");
    QTest::newRow("task 1") << "TASK 1" << FormOf([]() -> TForm * { return FormUoE1; });
    QTest::newRow("task 2") << "TASK 2" << FormOf([]() -> TForm * { return FormUoE2; });
    QTest::newRow("task 3") << "TASK 3" << FormOf([]() -> TForm * { return FormUoE3; });
}

void TestUoE::taskButtonsShowTasks()
{
    QFETCH(QString, face);
    QFETCH(FormOf, window);

    DataFolder folder;
    writeUoEFiles(folder);
    StartedProgram program(folder.path());
    // Lists the visible forms in the order the application keeps them, so the comparisons check
    // both which windows are open and that no further one is.
    auto visibleWindows = [&program] {
        std::vector<TForm *> shown;
        for (TForm *form : program.application().Forms()) {
            if (form->isVisible())
                shown.push_back(form);
        }
        return shown;
    };
    // Called after the start on purpose: the row's function reads the global pointer, which is set
    // by then.
    TForm *task = window();

    FormUoE->Show();
    TBitBtn *button = visibleButton(FormUoE, face);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    // The menu stays open behind the task it opened.
    QCOMPARE(visibleWindows(), (std::vector<TForm *>{FormUoE, task}));
    QTRY_COMPARE(QApplication::activeWindow(), task);

    // Pressed again while the task is open behind the menu: the same window, where the
    // learner left it, comes to the front.
    const int windows = QApplication::topLevelWidgets().size();
    // A position of its own lets the test tell that the window came back where it was left.
    task->move(40, 30);
    FormUoE->Show();
    QTRY_COMPARE(QApplication::activeWindow(), FormUoE);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(QApplication::activeWindow(), task);
    QCOMPARE(task->pos(), QPoint(40, 30));
    QCOMPARE(visibleWindows(), (std::vector<TForm *>{FormUoE, task}));
    // The same number of top-level windows as before, so the second press made no new one.
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
}

void TestUoE::resultsButtonsShowModelAnswers_data()
{
    QTest::addColumn<QString>("task");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("panel");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("task 2") << "TFormUoE2"
                            << "texty/results2.txt"
                            << QStringList{"Results of task 2 first", "Results of task 2 last"}
                            << Look::yellow;
    QTest::newRow("task 3") << "TFormUoE3"
                            << "texty/results3.txt"
                            << QStringList{"Results of task 3 first", "Results of task 3 last"}
                            << Look::lightYellow;
}

void TestUoE::resultsButtonsShowModelAnswers()
{
    QFETCH(QString, task);
    QFETCH(QString, file);
    QFETCH(QStringList, panel);
    QFETCH(QColor, colour);

    DataFolder folder;
    writeUoEFiles(folder);
    StartedProgram program(folder.path());
    // The two windows are of different classes, so one side is cast to give the conditional a
    // common type.
    TForm *form = task == "TFormUoE2" ? static_cast<TForm *>(FormUoE2) : FormUoE3;
    TForm *results = task == "TFormUoE2" ? static_cast<TForm *>(FormResults1) : FormResults2;
    // Found by name, because the variable has the base type TForm, which does not have the member.
    auto *memo = results->findChild<TMemo *>("Memo1");
    QVERIFY(memo);
    QCOMPARE(memo->editor()->palette().color(QPalette::Base), colour);

    form->Show();
    TBitBtn *button = visibleButton(form, "RESULTS");
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(results->isVisible());
    // The results open beside the task, which stays visible so the learner can compare.
    QVERIFY(form->isVisible());
    QCOMPARE(panelEnds(memo), panel);

    // Whatever the learner typed, and however the file changed since start-up, the window
    // shows what it read then.
    for (TEdit *edit : form->findChildren<TEdit *>())
        QTest::keyClicks(edit->editor(), "typed");
    // The read-only text of task 2 is skipped; the columns of task 3 take typing.
    for (TMemo *column : form->findChildren<TMemo *>()) {
        if (!column->isReadOnly())
            QTest::keyClicks(column->editor(), "typed");
    }
    // Changed after start-up. The panel must still show the old text when it is opened again, so
    // the button does not read the file.
    folder.write(file, "Changed\r\n");
    results->Close();
    QVERIFY(!results->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(results->isVisible());
    QCOMPARE(panelEnds(memo), panel);
    QCOMPARE(program.messages, m_earlierMessages);
}

void TestUoE::labelsTakeTheirPlaces_data()
{
    QTest::addColumn<LabelOf>("label");
    QTest::addColumn<int>("lines");
    // Labels take the size of their text in their real fonts, which is their designed size
    // to within a few pixels; the number columns of task 2 keep their width and wrap into
    // one number a line, level with the answer fields 24 pixels apart.
    QTest::newRow("task 1 (1)") << LabelOf([] { return &FormUoE1->Label1; }) << 1;
    QTest::newRow("task 1 (4)") << LabelOf([] { return &FormUoE1->Label4; }) << 1;
    QTest::newRow("task 1 key 1") << LabelOf([] { return &FormUoE1->Label6; }) << 1;
    QTest::newRow("task 1 key 2") << LabelOf([] { return &FormUoE1->Label7; }) << 1;
    QTest::newRow("task 1 key 3") << LabelOf([] { return &FormUoE1->Label8; }) << 1;
    QTest::newRow("task 2 instruction") << LabelOf([] { return &FormUoE2->Label1; }) << 1;
    QTest::newRow("task 2 (1)-(3)") << LabelOf([] { return &FormUoE2->Label2; }) << 3;
    QTest::newRow("task 2 (7)-(9)") << LabelOf([] { return &FormUoE2->Label4; }) << 3;
    QTest::newRow("task 2 (10)-(11)") << LabelOf([] { return &FormUoE2->Label5; }) << 2;
    QTest::newRow("task 3 American") << LabelOf([] { return &FormUoE3->Label3; }) << 1;
    QTest::newRow("task 3 instruction") << LabelOf([] { return &FormUoE3->Label4; }) << 1;
}

void TestUoE::labelsTakeTheirPlaces()
{
    QFETCH(LabelOf, label);
    QFETCH(int, lines);

    DataFolder folder;
    writeUoEFiles(folder);
    StartedProgram program(folder.path());
    // The address of the window's member and not the label itself: the description is searched by
    // that address below.
    TLabel **member = label();
    QVERIFY(*member);
    // The place its window's description gives it.
    QRect place;
    for (const TControlDesign &control :
         static_cast<TForm *>((*member)->window())->description().controls) {
        // The list holds several kinds of control. get_if() gives null for those that are not
        // labels, and the address picks the right label among the rest.
        if (const auto *design = std::get_if<TLabelDesign>(&control);
            design && design->control == member)
            place = design->rect;
    }
    // If no label in the description matched, the rectangle is still the default one, which is not
    // valid.
    QVERIFY(place.isValid());
    // A label fits its text when it first shows, with its window.
    TForm *form = static_cast<TForm *>((*member)->window());
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    const QRect actual = (*member)->geometry();
    QCOMPARE(actual.topLeft(), place.topLeft());
    const QString sizes = QStringLiteral("%1 x %2").arg(actual.width()).arg(actual.height());
    // The slack grows with the width: a label 60 wide may be off by 60 / 30 + 1 = 3 pixels, one
    // 300 wide by 11.
    QVERIFY2(qAbs(actual.width() - place.width()) <= place.width() / 30 + 1, qPrintable(sizes));
    // The height may not fall short and may exceed the design by one pixel a line, so a label of
    // three lines may be up to 3 higher. A wrong number of lines would go far beyond that.
    QVERIFY2(actual.height() >= place.height() && actual.height() <= place.height() + lines,
             qPrintable(sizes));
}

void TestUoE::onlyTheGapFillScrolls()
{
    DataFolder folder;
    writeUoEFiles(folder);
    QByteArray longText;
    for (int line = 1; line <= 100; ++line)
        longText += "Line " + QByteArray::number(line) + "\r\n";
    // Written before the start, because this text is read at start-up.
    folder.write("texty/cviceni jedna.txt", longText);
    StartedProgram program(folder.path());
    FormUoE2->Show();
    QVERIFY(QTest::qWaitForWindowExposed(FormUoE2));
    // Lets the layout finish, so that the scroll bar has its range before it is read.
    settle();

    QPlainTextEdit *shown = FormUoE2->Memo1->editor();
    QCOMPARE(shown->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QScrollBar *bar = shown->verticalScrollBar();
    // Proves that the 100 lines do not fit. Without this the scrolling below would show nothing.
    QVERIFY(bar->maximum() > 0);
    // The text opens at its first line; the learner scrolls on to its end.
    QCOMPARE(shown->cursorForPosition(QPoint(5, 5)).block().text(), QString("Line 1"));
    bar->setValue(bar->maximum());
    // The top line has changed, so the text itself moved and not just the bar.
    QVERIFY(shown->cursorForPosition(QPoint(5, 5)).block().text() != "Line 1");
    // The other panels have no bar at all, whatever the length of their text.
    for (TMemo *memo : {FormUoE1->Memo1, FormUoE3->Memo1, FormUoE3->Memo2, FormUoE3->Memo3,
                        FormResults1->Memo1, FormResults2->Memo1})
        QCOMPARE(memo->editor()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void TestUoE::typedAnswersStay()
{
    DataFolder folder;
    writeUoEFiles(folder);
    StartedProgram program(folder.path());
    FormUoE->Show();
    FormUoE->BitBtn1Click();
    FormUoE->BitBtn2Click();
    FormUoE->BitBtn3Click();

    // The answer fields are hidden in the theory state, so the exercise is opened before anything
    // is typed.
    QTest::mouseClick(FormUoE1->BitBtn1, Qt::LeftButton);
    QTest::keyClicks(FormUoE1->Edit1->editor(), "each");
    QTest::keyClicks(FormUoE1->Edit5->editor(), "every");
    QTest::keyClicks(FormUoE2->Edit1->editor(), "schooling");
    QTest::keyClicks(FormUoE2->Edit11->editor(), "GCSE exams");
    QTest::keyClicks(FormUoE3->Memo2->editor(), "sixth form");
    // Return must start a new line in the column; the text compared at the end has both lines.
    QTest::keyClick(FormUoE3->Memo2->editor(), Qt::Key_Return);
    QTest::keyClicks(FormUoE3->Memo2->editor(), "Harrow");

    // Back to the theory first, so the fields of Task 1 go through being hidden by a switch and
    // then through closing the window.
    QTest::mouseClick(FormUoE1->BitBtn3, Qt::LeftButton);
    for (TForm *form : {static_cast<TForm *>(FormUoE1), static_cast<TForm *>(FormUoE2),
                        static_cast<TForm *>(FormUoE3)})
        form->Close();
    QTest::mouseClick(FormUoE->BitBtn1, Qt::LeftButton);
    QTest::mouseClick(FormUoE->BitBtn2, Qt::LeftButton);
    QTest::mouseClick(FormUoE->BitBtn3, Qt::LeftButton);
    // Task 1 was closed on its theory and opens there again, so this brings the fields back before
    // they are read.
    QTest::mouseClick(FormUoE1->BitBtn1, Qt::LeftButton);

    QCOMPARE(FormUoE1->Edit1->text(), QString("each"));
    QCOMPARE(FormUoE1->Edit5->text(), QString("every"));
    QCOMPARE(FormUoE2->Edit1->text(), QString("schooling"));
    QCOMPARE(FormUoE2->Edit11->text(), QString("GCSE exams"));
    QCOMPARE(FormUoE3->Memo2->editor()->toPlainText(), QString("sixth form\nHarrow"));
    // Nothing was typed in the first column, so it must be empty: the columns do not share their
    // text.
    QCOMPARE(FormUoE3->Memo1->editor()->toPlainText(), QString());
}

void TestUoE::coversHideTheKey()
{
    DataFolder folder;
    writeUoEFiles(folder);
    StartedProgram program(folder.path());
    FormUoE1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(FormUoE1));

    // Where a cover lies over a label, the window shows the cover's own pixels; once it is
    // gone, the label itself.
    const QImage cover = FormUoE1->Image2->picture().toImage();
    QVERIFY(!cover.isNull());
    // Needs the label to lie wholly under the cover, then compares that part of the window with
    // the same part of the cover's picture. Both covers are checked against the picture of Image2.
    auto showsCover = [&](const QImage &window, TImage *image, TLabel *label) {
        const QRect place = label->geometry();
        if (!image->geometry().contains(place))
            return false;
        // Turns window coordinates into the cover's own: with a cover at 100 and a label at 120,
        // the comparison starts at column 20 of the picture.
        const QPoint offset = place.topLeft() - image->pos();
        return window.copy(place) == cover.copy(QRect(offset, place.size()));
    };
    // Compares the window with the label drawn by itself, which nothing can cover.
    auto showsLabel = [&](const QImage &window, TLabel *label) {
        // Images in different formats do not compare as equal, so the label's picture is given the
        // window's format first.
        const QImage own = label->grab().toImage().convertToFormat(window.format());
        // The label's own pixels hold letters, not only its orange ground.
        bool lettered = false;
        for (int y = 0; y < own.height() && !lettered; ++y) {
            for (int x = 0; x < own.width() && !lettered; ++x)
                lettered = own.pixelColor(x, y) == Look::yellow;
        }
        // A label without letters could match plain ground, so at least one pixel of the letter
        // colour is required too.
        return lettered && window.copy(label->geometry()) == own;
    };
    const QList<TLabel *> numbers{FormUoE1->Label1, FormUoE1->Label2, FormUoE1->Label3,
                                  FormUoE1->Label4, FormUoE1->Label5};
    const QList<TLabel *> key{FormUoE1->Label6, FormUoE1->Label7, FormUoE1->Label8};

    // The window starts in its theory state, with both covers in place. The clicks below go
    // through exercise, key shown and key hidden, with a new grab each time because a grab does
    // not follow later changes.
    QImage window = FormUoE1->grab().toImage();
    for (TLabel *label : numbers)
        QVERIFY2(showsCover(window, FormUoE1->Image2, label), qPrintable(label->text()));
    for (TLabel *label : key)
        QVERIFY2(showsCover(window, FormUoE1->Image3, label), qPrintable(label->text()));

    QTest::mouseClick(FormUoE1->BitBtn1, Qt::LeftButton);
    window = FormUoE1->grab().toImage();
    for (TLabel *label : numbers)
        QVERIFY2(showsLabel(window, label), qPrintable(label->text()));
    for (TLabel *label : key)
        QVERIFY2(showsCover(window, FormUoE1->Image3, label), qPrintable(label->text()));

    QTest::mouseClick(FormUoE1->BitBtn2, Qt::LeftButton);
    window = FormUoE1->grab().toImage();
    for (TLabel *label : key)
        QVERIFY2(showsLabel(window, label), qPrintable(label->text()));

    // After "HIDE" the cover has to be back on top, not merely visible.
    QTest::mouseClick(FormUoE1->BitBtn4, Qt::LeftButton);
    window = FormUoE1->grab().toImage();
    for (TLabel *label : key)
        QVERIFY2(showsCover(window, FormUoE1->Image3, label), qPrintable(label->text()));
}

void TestUoE::controlsSayWhatTheyAre()
{
    DataFolder folder;
    writeUoEFiles(folder);
    StartedProgram program(folder.path());

    // Each answer field says which gap it answers, and each column which system it is for.
    for (TForm *form : {static_cast<TForm *>(FormUoE1), static_cast<TForm *>(FormUoE2)}) {
        const QList<TEdit *> fields = form->findChildren<TEdit *>();
        // Without a field the loop below would pass having checked nothing.
        QVERIFY(!fields.isEmpty());
        for (TEdit *field : fields) {
            // The number is what follows "Edit" in the control's name: Edit11 gives "Answer 11".
            QCOMPARE(field->editor()->accessibleName(),
                     "Answer " + field->objectName().mid(QStringLiteral("Edit").size()));
        }
    }
    const std::pair<TMemo *, TLabel *> columns[] = {{FormUoE3->Memo1, FormUoE3->Label1},
                                                    {FormUoE3->Memo2, FormUoE3->Label2},
                                                    {FormUoE3->Memo3, FormUoE3->Label3}};
    for (const auto &[column, heading] : columns) {
        QVERIFY(!column->isReadOnly());
        const QString name = column->editor()->accessibleName();
        // The spoken name must hold the heading drawn above that column, so changing a heading
        // without the name fails here.
        QVERIFY2(name.contains(heading->text()), qPrintable(name));
    }

    // The buttons are named by the words on their faces.
    QCOMPARE(FormUoE->BitBtn2->accessibleName(), QString("TASK 2"));
    QCOMPARE(FormUoE1->BitBtn3->accessibleName(), QString("Theory"));
    QCOMPARE(FormUoE1->BitBtn4->accessibleName(), QString("HIDE"));
    QCOMPARE(FormUoE3->BitBtn1->accessibleName(), QString("RESULTS"));

    // The word box and the word table list what they show; the covers say they are covers.
    for (const char *word : {"schooling", "\"A-level\" exams", "collage", "'senior high'",
                             "secundary school", "GCSE exams"})
        QVERIFY2(FormUoE2->Image2->accessibleDescription().contains(word), word);
    for (const char *word : {"junior high school", "GCSE", "Harrow", "most soravin for free",
                             "very broad soravin", "private schools"})
        QVERIFY2(FormUoE3->Image2->accessibleDescription().contains(word), word);
    QVERIFY(FormUoE1->Image2->accessibleDescription().startsWith("Cover"));
    QVERIFY(FormUoE1->Image3->accessibleDescription().startsWith("Cover"));
}

// Each row lists one full round of Tab from its first entry. What is hidden in that state, or
// skipped by Tab, is left out.
void TestUoE::keyboardOrder_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("menu") << "TFormUoE" << QStringList{}
                          << QStringList{"BitBtn1", "BitBtn2", "BitBtn3"};
    // The single button is the whole round, so Tab comes back to it.
    QTest::newRow("task 1 theory") << "TFormUoE1" << QStringList{} << QStringList{"BitBtn1"};
    QTest::newRow("task 1 exercise")
        << "TFormUoE1" << QStringList{"Exercise"}
        << QStringList{"BitBtn2", "BitBtn3", "Edit1", "Edit2", "Edit3", "Edit4", "Edit5"};
    // The order is a ring. "HIDE" is listed last because the round starts at "Theory"; it holds
    // the place just before it, where "RESULTS" stands in the covered state.
    QTest::newRow("task 1 key shown")
        << "TFormUoE1" << QStringList{"Exercise", "RESULTS"}
        << QStringList{"BitBtn3", "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "BitBtn4"};
    // The read-only text of this window is missing from the list, so Tab passes it by.
    QTest::newRow("task 2") << "TFormUoE2" << QStringList{}
                            << QStringList{"BitBtn1", "Edit1", "Edit2",  "Edit3",
                                           "Edit4",   "Edit5", "Edit6",  "Edit7",
                                           "Edit8",   "Edit9", "Edit10", "Edit11"};
    QTest::newRow("task 3") << "TFormUoE3" << QStringList{}
                            << QStringList{"BitBtn1", "Memo1", "Memo2", "Memo3"};
}

void TestUoE::keyboardOrder()
{
    QFETCH(QString, window);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, order);

    DataFolder folder;
    writeUoEFiles(folder);
    StartedProgram program(folder.path());
    TForm *form = nullptr;
    // The row gives the class name as text, and the form is found through its meta-object.
    for (TForm *candidate : program.application().Forms()) {
        if (candidate->metaObject()->className() == window)
            form = candidate;
    }
    QVERIFY(form);
    form->Show();
    // Keyboard focus follows the active window, so keys are sent after this one has become active.
    QTRY_COMPARE(QApplication::activeWindow(), form);
    // The buttons are pressed from the keyboard, with Space.
    for (const QString &step : steps) {
        TBitBtn *button = visibleButton(form, step);
        QVERIFY(button);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
    }
    QWidget *first = form->findChild<QWidget *>(order.first());
    first->setFocus();
    QCOMPARE(QApplication::focusWidget(), first);

    // Tab goes round the visible buttons and fields in order and back to the first.
    QStringList reached;
    for (int i = 0; i < order.size(); ++i) {
        // A field's or a panel's text control takes the keyboard for it.
        QWidget *focused = QApplication::focusWidget();
        // Reports the control's name in place of that of the text control inside it, which the
        // learner knows as one field.
        if (qobject_cast<TDeferredControl *>(focused->parentWidget()))
            focused = focused->parentWidget();
        reached << focused->objectName();
        // Sent to the widget that really has the focus. In task 3 this also proves that Tab leaves
        // a column and does not type a tab into it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(reached, order);
    // As many Tabs as there are entries must lead back to the start, so nothing unlisted takes
    // part in the round.
    QCOMPARE(QApplication::focusWidget(), first);
}

void TestUoE::keyboardSwitchesKeepFocus()
{
    DataFolder folder;
    writeUoEFiles(folder);
    // The exercise is not read at start-up, so removing it adds no message until "Exercise" is
    // pressed.
    QVERIFY(QFile::remove(folder.path() + "/" + exerciseFile));
    StartedProgram program(folder.path());
    FormUoE1->Show();
    QTRY_COMPARE(QApplication::activeWindow(), FormUoE1);
    QCOMPARE(QApplication::focusWidget(), FormUoE1->BitBtn1);

    // A key pressed on a button of a pair leaves the focus on the button that takes its
    // place, even when the exercise cannot be read; keys never reach a hidden button.
    const std::pair<Qt::Key, const char *> keys[] = {
        {Qt::Key_Space, "Theory"},    {Qt::Key_Return, "Exercise"}, {Qt::Key_Space, "Theory"},
        {Qt::Key_Backtab, "RESULTS"}, {Qt::Key_Space, "HIDE"},      {Qt::Key_Return, "RESULTS"},
        {Qt::Key_Space, "HIDE"},      {Qt::Key_Tab, "Theory"},      {Qt::Key_Space, "Exercise"}};
    // Each pair is a key and the face that must have the focus afterwards. The first Space presses
    // "Exercise", and the focus goes to "Theory", which takes its place. Every key goes to
    // whatever the one before it left focused.
    for (const auto &[key, face] : keys) {
        QTest::keyClick(QApplication::focusWidget(), key);
        auto *focused = qobject_cast<TBitBtn *>(QApplication::focusWidget());
        QVERIFY2(focused, face);
        QVERIFY2(focused->isVisible(), face);
        QCOMPARE(focused->faceLabel(), QString(face));
    }
    // "Exercise" is pressed twice in the list, by the first and the third key, and each press
    // fails to read the file. The theory reads succeed.
    QCOMPARE(program.messages, m_earlierMessages + repeated("File not found.", 2));
}

// Three faults for each of the four texts give twelve rows. An empty message means that the text
// must load without any error.
void TestUoE::badStartupFile_data()
{
    QTest::addColumn<DataText>("text");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");

    for (const DataText &text : {DataFiles::theory, DataFiles::task2Exercise,
                                 DataFiles::task2Results, DataFiles::task3Results}) {
        // The part after the folder, used to give each row a name of its own.
        const QString name = QString::fromLatin1(text.path).section('\\', 1);
        QTest::addRow("%s missing", qPrintable(name)) << text << "missing"
                                                      << "File not found.";
        QTest::addRow("%s a folder", qPrintable(name)) << text << "folder"
                                                       << "File access denied.";
        QTest::addRow("%s any bytes", qPrintable(name)) << text << "bytes"
                                                        << "";
    }
}

void TestUoE::badStartupFile()
{
    QFETCH(DataText, text);
    QFETCH(QString, fault);
    QFETCH(QString, message);
    const QString file = QString::fromLatin1(text.path).replace(u'\\', u'/');

    DataFolder folder;
    writeUoEFiles(folder);
    // Removed for each fault: it stays away for "missing", and for the other two it makes room for
    // the folder or the new bytes.
    QVERIFY(QFile::remove(folder.path() + "/" + file));
    QByteArray bytes;
    // Each round adds the 255 byte values other than 26, 765 in all, including the zero byte and
    // both line-end characters.
    for (int round = 0; round < 3; ++round) {
        for (int byte = 0; byte < 256; ++byte) {
            if (byte != 26)
                bytes.append(char(byte));
        }
    }
    if (fault == "folder")
        folder.makeFolder(file);
    else if (fault == "bytes")
        folder.write(file, bytes);
    StartedProgram program(folder.path());

    // One message, at start-up, after those of the earlier windows.
    QStringList startMessages = m_earlierMessages;
    if (!message.isEmpty())
        startMessages << message;
    QCOMPARE(program.messages, startMessages);
    // Read at start-up: the text's one place has no button.
    const std::vector<DataPlace> places = placesOf(text);
    QVERIFY(!places.empty() && !places.front().button);
    // The three rounds are split into four lines, so each round breaks the line once although it
    // holds a carriage return and a line feed, which are not next to each other. A file that
    // cannot be read leaves no lines.
    QCOMPARE(places.front().panel()->lines().count(), fault == "bytes" ? 4 : 0);

    // Every window and button of the section still works.
    FormUoE->Show();
    // The order matters: the menu opens the three tasks first, and in Task 1 "Exercise" has to
    // come before "RESULTS", and "RESULTS" before "HIDE", for those buttons to be visible.
    const std::pair<QWidget *, const char *> presses[] = {
        {FormUoE, "TASK 1"},    {FormUoE, "TASK 2"},   {FormUoE, "TASK 3"},
        {FormUoE1, "Exercise"}, {FormUoE1, "RESULTS"}, {FormUoE1, "HIDE"},
        {FormUoE1, "Theory"},   {FormUoE2, "RESULTS"}, {FormUoE3, "RESULTS"}};
    for (const auto &[form, face] : presses) {
        TBitBtn *button = visibleButton(form, face);
        QVERIFY2(button, face);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    settle();
    for (TForm *form : {static_cast<TForm *>(FormUoE), static_cast<TForm *>(FormUoE1),
                        static_cast<TForm *>(FormUoE2), static_cast<TForm *>(FormUoE3),
                        static_cast<TForm *>(FormResults1), static_cast<TForm *>(FormResults2)})
        QVERIFY(form->isVisible());
    // The last press in Task 1 was "Theory", so the "Exercise" button is back even when the theory
    // could not be read.
    QVERIFY(FormUoE1->BitBtn1->isVisible());
    // Only the theory is read again, by "Theory", and fails as it did at start-up.
    if (file == "texty/teorie.txt" && !message.isEmpty())
        startMessages << message;
    // For an unreadable theory this means two equal messages, one from start-up and one from the
    // button. For the other texts pressing the buttons adds none.
    QCOMPARE(program.messages, startMessages);
}

QTEST_MAIN(TestUoE)
#include "tst_uoe.moc"
