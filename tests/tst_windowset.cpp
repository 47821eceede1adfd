// Start-up: the nineteen windows in their order and places, the start-up reads and their
// messages, and what showing, hiding and closing windows does.
#include "app/dataplaces.h"
#include "app/unhlavni.h"
#include "app/unmenu.h"
#include "common/textloader.h"
#include "listening/unanswers.h"
#include "listening/unexercise.h"
#include "listening/unlisten.h"
#include "reading/unkw.h"
#include "reading/unread.h"
#include "speaking/unspeak.h"
#include "speaking/untask1.h"
#include "speaking/untask2.h"
#include "speaking/untask3.h"
#include "testsupport.h"
#include "uoe/unresults1.h"
#include "uoe/unresults2.h"
#include "uoe/unuoe1.h"
#include "uoe/unuoe2.h"
#include "uoe/unuoe3.h"
#include "uoe/unuoeng.h"
#include "writing/unlayout.h"
#include "writing/unwrite.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// The global reference of each window, in creation order.
TForm *(*const globalReferences[])() = {
    [] { return static_cast<TForm *>(FormHlavni); },
    [] { return static_cast<TForm *>(FormMenu); },
    [] { return static_cast<TForm *>(FormUoE); },
    [] { return static_cast<TForm *>(FormRead); },
    [] { return static_cast<TForm *>(FormListen); },
    [] { return static_cast<TForm *>(FormWrite); },
    [] { return static_cast<TForm *>(FormSpeak); },
    [] { return static_cast<TForm *>(FormKW); },
    [] { return static_cast<TForm *>(FormLayout); },
    [] { return static_cast<TForm *>(FormTask1); },
    [] { return static_cast<TForm *>(FormTask3); },
    [] { return static_cast<TForm *>(FormTask2); },
    [] { return static_cast<TForm *>(FormExercise); },
    [] { return static_cast<TForm *>(FormAnswers); },
    [] { return static_cast<TForm *>(FormUoE1); },
    [] { return static_cast<TForm *>(FormUoE2); },
    [] { return static_cast<TForm *>(FormUoE3); },
    [] { return static_cast<TForm *>(FormResults1); },
    [] { return static_cast<TForm *>(FormResults2); },
};

// A window made only by this test, to watch what creation does.
class ProbeForm;
ProbeForm *Probe = nullptr;
bool probeSawItsReference = false;
bool probeWasBuilt = false;

class ProbeForm : public TForm
{
public:
    TMemo *Memo1 = nullptr;

protected:
    TFormDesign design() override
    {
        return {.caption = "Probe",
                .position = {10, 20},
                .clientSize = {100, 50},
                .controls = {TMemoDesign{TCONTROL(Memo1), .rect = {0, 0, 100, 50}}}};
    }
    void FormCreate() override
    {
        probeSawItsReference = Probe == this;
        probeWasBuilt = Memo1 != nullptr;
        Memo1->lines().add("before the failure");
        LoadMemoFromTextFile(Memo1, "texty\\missing.txt");
        Memo1->lines().add("never reached");
    }
};

} // namespace

class TestWindowSet : public QObject
{
    Q_OBJECT
private slots:
    void windows_data();
    void windows();
    void startupMessages_data();
    void startupMessages();
    void startupReadsFillPanels();
    void creationHandlerError();
    void showBringsToFrontAndKeepsState();
    void closingHidesExceptTitleWindow();
    void closingTitleWindowEndsProgram();
};

void TestWindowSet::windows_data()
{
    QTest::addColumn<int>("index");
    for (int index = 0; index < int(std::size(globalReferences)); ++index)
        QTest::addRow("window %d", index + 1) << index;
}

// Each window as its own description says, in the order of the global references: made
// hidden, with its caption, at its place (within the screen's free area), its client area
// spanned exactly by the controls visible at creation, and on a screen of 1024 x 768 but for a
// frame's width.
void TestWindowSet::windows()
{
    QFETCH(int, index);

    DataFolder folder;
    folder.writeStartupFiles();
    StartedProgram program(folder.path());
    const std::vector<TForm *> forms = program.application().Forms();
    QCOMPARE(forms.size(), std::size(globalReferences));
    TForm *form = forms[size_t(index)];
    QCOMPARE(globalReferences[index](), form);
    QCOMPARE(program.application().MainForm(), forms.front());
    QVERIFY(!form->isVisible());

    const TFormDesign design = form->description();
    QVERIFY(!design.caption.isEmpty());
    QCOMPARE(form->windowTitle(), design.caption);
    // A design that puts the frame over the screen's top or left edge (the Use of English
    // tasks) is pulled in to the edge, so the title bar can be reached.
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(form->pos(), QPoint(std::max(design.position.x(), free.left()),
                                 std::max(design.position.y(), free.top())));
    QCOMPARE(form->size(), design.clientSize);
    QRect spanned;
    for (const QWidget *control : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (control->isVisibleTo(form))
            spanned |= control->geometry();
    }
    QCOMPARE(spanned, QRect(QPoint(0, 0), design.clientSize));
    const int frame = 8;
    const QRect screen(-frame, -frame, 1024 + 2 * frame, 768 + frame);
    QVERIFY2(screen.contains(QRect(design.position, design.clientSize)),
             qPrintable(design.caption));
}

void TestWindowSet::startupMessages_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("messages");

    // The recording is opened first, by the Listening window, the fifth window made.
    const QString noRecording = "The recording poslech\\audio.mp3 was not found.";
    QTest::newRow("no data folder")
        << QStringList{} << QStringList{}
        << QStringList{noRecording} + QStringList(6, "Invalid filename.");
    // Questions and answers: no Listening folder. Theory: a folder in its place. Task 2's
    // text: missing. Results of task 2: readable. Results of task 3: a folder.
    QTest::newRow("mixed failures in creation order")
        << QStringList{"texty/teorie.txt", "texty/results3.txt"}
        << QStringList{"texty/results2.txt"}
        << QStringList{noRecording,           "Invalid filename.", "Invalid filename.",
                       "File access denied.", "File not found.",   "File access denied."};
    QTest::newRow("every file there") << QStringList{}
                                      << QStringList{"texty/Listening/questions listening.txt",
                                                     "texty/Listening/ANSWERS.txt",
                                                     "texty/teorie.txt",
                                                     "texty/cviceni jedna.txt",
                                                     "texty/results2.txt",
                                                     "texty/results3.txt"}
                                      << QStringList{noRecording};
}

void TestWindowSet::startupMessages()
{
    QFETCH(QStringList, folders);
    QFETCH(QStringList, files);
    QFETCH(QStringList, messages);

    DataFolder folder;
    for (const QString &name : folders)
        folder.makeFolder(name);
    for (const QString &name : files)
        folder.write(name, "one line\r\n");
    StartedProgram program(folder.path());
    QCOMPARE(program.messages, messages);
    QCOMPARE(program.captions, QStringList(messages.size(), program.application().Title()));
    // The messages all come before any window is shown; then the title window comes up.
    for (TForm *form : program.application().Forms())
        QVERIFY(!form->isVisible());
    program.application().ShowMainForm();
    QVERIFY(FormHlavni->isVisible());
    QCOMPARE(program.messages.size(), messages.size());
    // A window whose start-up read failed is complete and opens.
    FormUoE1->Show();
    QVERIFY(FormUoE1->isVisible());
}

void TestWindowSet::startupReadsFillPanels()
{
    DataFolder folder;
    folder.writeStartupFiles();
    StartedProgram program(folder.path());
    QVERIFY(program.messages.isEmpty());
    int reads = 0;
    for (const DataPlace &place : DataPlaces::texts) {
        if (place.button)
            continue;
        const QByteArray file = QByteArray(place.text->path).replace('\\', '/');
        QCOMPARE(place.panel()->lines().count(), 1);
        QCOMPARE(place.panel()->lines().line(0), QByteArrayView(file));
        ++reads;
    }
    QCOMPARE(reads, 6);
    // The sound engine's thread waits for the first Play or Record, or for the title window
    // to be up: start-up makes none. (Linux names a process's threads in /proc; Windows has
    // no such list of names.)
#ifdef Q_OS_UNIX
    const QStringList threads =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &thread : threads) {
        QFile name(QStringLiteral("/proc/self/task/%1/comm").arg(thread));
        QVERIFY(name.open(QIODevice::ReadOnly));
        QVERIFY2(name.readAll().trimmed() != "sound", "start-up made the sound engine's thread");
    }
#endif
    // Nothing is laid out for windows not yet opened: no field or panel of any window has
    // its text control until its window is shown, and then it shows what start-up read. No
    // control of such a window is made ready to show (polished) either.
    settle();
    for (TForm *form : program.application().Forms()) {
        for (const QWidget *control : form->findChildren<QWidget *>()) {
            const QString name =
                QString::fromLatin1(form->metaObject()->className()) + '.' + control->objectName();
            const auto *deferred = qobject_cast<const TDeferredControl *>(control);
            QVERIFY2(!deferred || !deferred->hasEditor(), qPrintable(name));
            QVERIFY2(form->isVisible() || !control->testAttribute(Qt::WA_WState_Polished),
                     qPrintable(name));
        }
    }
    FormExercise->Show();
    QVERIFY(FormExercise->Memo1->hasEditor() && FormExercise->Edit1->hasEditor());
    QVERIFY(FormExercise->Memo1->editor()->isVisible());
    QCOMPARE(FormExercise->Memo1->editor()->toPlainText(),
             QStringLiteral("texty/Listening/questions listening.txt"));
}

void TestWindowSet::creationHandlerError()
{
    DataFolder folder;
    TApplication application;
    application.Initialize();
    QStringList messages;
    application.setMessageSink([&](const QString &, const QString &text) { messages << text; });
    {
        InDataFolder in(folder.path());
        application.CreateForm(Probe);
    }

    // The reference was set before the handler ran; the handler stopped at the error, which
    // was shown once; the window is complete.
    QVERIFY(probeSawItsReference);
    QVERIFY(probeWasBuilt);
    QCOMPARE(messages, QStringList{"Invalid filename."});
    QCOMPARE(Probe->Memo1->lines().count(), 0);
    QCOMPARE(Probe->size(), QSize(100, 50));
    QCOMPARE(application.MainForm(), Probe);
}

void TestWindowSet::showBringsToFrontAndKeepsState()
{
    DataFolder folder;
    folder.writeStartupFiles();
    StartedProgram program(folder.path());
    program.application().ShowMainForm();
    const int windowsBefore = QApplication::topLevelWidgets().size();

    FormMenu->BitBtn2Click();
    FormMenu->BitBtn2Click();
    QVERIFY(FormRead->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), FormRead);
    QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);

    // Shown again after being closed: same place, same contents, nothing read again.
    FormUoE1->Show();
    FormUoE1->move(40, 30);
    FormUoE1->Memo1->lines().add("kept");
    QFile::remove(folder.path() + "/texty/teorie.txt");
    FormUoE1->Close();
    QVERIFY(!FormUoE1->isVisible());
    FormUoE1->Show();
    QVERIFY(FormUoE1->isVisible());
    QCOMPARE(FormUoE1->pos(), QPoint(40, 30));
    QCOMPARE(FormUoE1->Memo1->lines().count(), 2);
    QVERIFY(program.messages.isEmpty());
}

void TestWindowSet::closingHidesExceptTitleWindow()
{
    DataFolder folder;
    folder.writeStartupFiles();
    StartedProgram program(folder.path());
    program.application().ShowMainForm();
    FormHlavni->BitBtn1Click();
    FormMenu->BitBtn1Click();
    FormMenu->Close();
    QVERIFY(!FormMenu->isVisible());
    QVERIFY(FormUoE->isVisible());
    QVERIFY(!program.application().Terminated());
    FormHlavni->BitBtn1Click();
    QVERIFY(FormMenu->isVisible());
}

void TestWindowSet::closingTitleWindowEndsProgram()
{
    DataFolder folder;
    folder.writeStartupFiles();
    StartedProgram program(folder.path());
    QTimer::singleShot(0, [] {
        FormHlavni->BitBtn1Click();
        FormMenu->BitBtn3Click();
        FormHlavni->Close();
    });
    program.application().Run();
    QVERIFY(program.application().Terminated());
    QVERIFY(program.application().Forms().empty());
    QCOMPARE(FormHlavni, nullptr);
    QCOMPARE(FormListen, nullptr);
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<TForm *>(widget));
}

QTEST_MAIN(TestWindowSet)
#include "tst_windowset.moc"
