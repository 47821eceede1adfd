// Start-up: the nineteen windows in their order and places, the start-up reads and their
// messages, and what showing, hiding and closing windows does.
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
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("clientSize");

    struct Row
    {
        const char *cls;
        const char *caption;
        QPoint pos;
        QSize client;
    };
    const Row rows[] = {
        {"TFormHlavni", "Soravin", {1, 0}, {1017, 702}},
        {"TFormMenu", "Výukový modul", {265, 39}, {473, 631}},
        {"TFormUoE", "Use of English", {333, 211}, {337, 313}},
        {"TFormRead", "Reading", {1, 0}, {1014, 700}},
        {"TFormListen", "Listening", {0, 0}, {1009, 706}},
        {"TFormWrite", "Writing", {0, 2}, {1009, 689}},
        {"TFormSpeak", "Speaking", {292, 108}, {377, 545}},
        {"TFormKW", "Key words", {201, 436}, {577, 241}},
        {"TFormLayout", "Layout", {192, 21}, {601, 665}},
        {"TFormTask1", "Task1", {75, 128}, {897, 513}},
        {"TFormTask3", "Task3", {77, 127}, {897, 513}},
        {"TFormTask2", "Task2", {79, 96}, {897, 553}},
        {"TFormExercise", "Comprehension Questions", {0, 1}, {1009, 689}},
        {"TFormAnswers", "Results", {31, 373}, {473, 177}},
        {"TFormUoE1", "UoE task 1", {-4, -4}, {1017, 699}},
        {"TFormUoE2", "UoE task 2", {1, -1}, {1017, 699}},
        {"TFormUoE3", "UoE Task 3", {2, 1}, {1009, 689}},
        {"TFormResults1", "Results", {47, 262}, {273, 297}},
        {"TFormResults2", "Results", {51, 106}, {417, 497}},
    };
    int index = 0;
    for (const Row &row : rows) {
        QTest::newRow(row.cls) << index++ << QString::fromLatin1(row.cls)
                               << QString::fromUtf8(row.caption) << row.pos << row.client;
    }
}

void TestWindowSet::windows()
{
    QFETCH(int, index);
    QFETCH(QString, className);
    QFETCH(QString, caption);
    QFETCH(QPoint, position);
    QFETCH(QSize, clientSize);

    DataFolder folder;
    folder.writeStartupFiles();
    StartedProgram program(folder.path());
    const std::vector<TForm *> forms = program.application().Forms();
    QCOMPARE(int(forms.size()), 19);
    TForm *form = forms[size_t(index)];
    QCOMPARE(globalReferences[index](), form);
    QCOMPARE(QString::fromLatin1(form->metaObject()->className()), className);
    QCOMPARE(form->windowTitle(), caption);
    QCOMPARE(form->pos(), position);
    QCOMPARE(form->size(), clientSize);
    QVERIFY(!form->isVisible());
    QCOMPARE(program.application().MainForm(), forms.front());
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
    const std::pair<TMemo *, const char *> panels[] = {
        {FormExercise->Memo1, "texty/Listening/questions listening.txt"},
        {FormAnswers->Memo1, "texty/Listening/ANSWERS.txt"},
        {FormUoE1->Memo1, "texty/teorie.txt"},
        {FormUoE2->Memo1, "texty/cviceni jedna.txt"},
        {FormResults1->Memo1, "texty/results2.txt"},
        {FormResults2->Memo1, "texty/results3.txt"},
    };
    for (const auto &[memo, file] : panels) {
        QCOMPARE(memo->lines().count(), 1);
        QCOMPARE(memo->lines().line(0), QByteArrayView(file));
    }
    // The sound engine's thread waits for the first Play or Record, or for the title window
    // to be up: start-up makes none.
    const QStringList threads =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &thread : threads) {
        QFile name(QStringLiteral("/proc/self/task/%1/comm").arg(thread));
        QVERIFY(name.open(QIODevice::ReadOnly));
        QVERIFY2(name.readAll().trimmed() != "sound", "start-up made the sound engine's thread");
    }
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
