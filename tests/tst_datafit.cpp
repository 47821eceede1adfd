// The sample texts and the texts built into windows, where they are shown in panels without a
// scroll bar, fit those panels whole, in the fonts the program really uses.
#include "common/textloader.h"
#include "listening/unanswers.h"
#include "listening/unexercise.h"
#include "testsupport.h"
#include "uoe/unresults1.h"
#include "uoe/unresults2.h"
#include "uoe/unuoe1.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

class TestDataFit : public QObject
{
    Q_OBJECT
private slots:
    void fitsPanel_data();
    void fitsPanel();
    void linesShownWholeAsScrolled();
};

void TestDataFit::fitsPanel_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QByteArray>("file");
    // Every line fits on one row of the panel, unwrapped.
    QTest::addColumn<bool>("unwrapped");
    QTest::newRow("theory") << "FormUoE1" << QByteArray("texty\\teorie.txt") << false;
    QTest::newRow("task 1 exercise") << "FormUoE1" << QByteArray("texty\\cviceni dve.txt") << false;
    QTest::newRow("task 2 results") << "FormResults1" << QByteArray("texty\\results2.txt") << false;
    QTest::newRow("task 3 results") << "FormResults2" << QByteArray("texty\\results3.txt") << false;
    QTest::newRow("questions") << "FormExercise"
                               << QByteArray("texty\\Listening\\questions listening.txt") << false;
    QTest::newRow("answers") << "FormAnswers" << QByteArray("texty\\Listening\\ANSWERS.txt")
                             << false;
    // Built into their windows: no file.
    QTest::newRow("key words") << "FormKW" << QByteArray() << true;
    QTest::newRow("speaking task 1") << "FormTask1" << QByteArray() << false;
    QTest::newRow("speaking task 2") << "FormTask2" << QByteArray() << false;
    QTest::newRow("speaking task 3") << "FormTask3" << QByteArray() << false;
}

void TestDataFit::fitsPanel()
{
    QFETCH(QString, window);
    QFETCH(QByteArray, file);
    QFETCH(bool, unwrapped);

    StartedProgram program(QStringLiteral(SORAVIN_SOURCE_DIR "/data"));
    QVERIFY(program.messages.isEmpty());
    TForm *form = nullptr;
    for (TForm *candidate : program.application().Forms()) {
        if (QLatin1String(candidate->metaObject()->className()) == "T" + window)
            form = candidate;
    }
    QVERIFY(form);
    auto *memo = form->findChild<TMemo *>("Memo1");
    QVERIFY(memo);

    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    if (!file.isEmpty())
        LoadMemoFromTextFile(memo, file);
    settle();
    QVERIFY(memo->lines().count() > 0);
    const QPlainTextEdit *shown = memo->editor();
    QCOMPARE(shown->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Nothing to scroll: every line, wrapped as shown, lies inside the panel.
    QCOMPARE(shown->verticalScrollBar()->maximum(), 0);
    const QTextDocument *document = shown->document();
    qreal height = 2 * document->documentMargin();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        height += document->documentLayout()->blockBoundingRect(block).height();
        if (unwrapped)
            QVERIFY2(block.layout()->lineCount() == 1, qPrintable(block.text()));
    }
    QVERIFY2(
        height <= shown->viewport()->height(),
        qPrintable(
            QString("text takes %1 of %2 pixels").arg(height).arg(shown->viewport()->height())));
    QCOMPARE(memo->linesShownWhole(), memo->lines().count());
}

// What the panel says it shows whole agrees with what it lets the learner scroll: nothing
// while every line shows, and something once one does not. A panel measures the same before
// its window was ever shown, as soravin-check measures it.
void TestDataFit::linesShownWholeAsScrolled()
{
    DataFolder folder;
    folder.writeStartupFiles();
    StartedProgram program(folder.path());
    TMemo *memo = FormResults1->Memo1;
    const auto fill = [memo](qsizetype count) {
        memo->lines().clear();
        for (qsizetype i = 0; i < count; ++i)
            memo->lines().add(i % 3 == 2 ? "A model answer long enough to wrap in the panel"
                                         : "answer");
    };
    constexpr qsizetype most = 30;
    std::vector<qsizetype> unshown;
    for (qsizetype count = 0; count <= most; ++count) {
        fill(count);
        unshown.push_back(memo->linesShownWhole());
    }
    QVERIFY(!FormResults1->isVisible());

    FormResults1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(FormResults1));
    for (qsizetype count = 1; count <= most; ++count) {
        fill(count);
        settle();
        const qsizetype shown = memo->linesShownWhole();
        QCOMPARE(shown, unshown[size_t(count)]);
        QVERIFY(shown <= count && shown >= unshown[size_t(count - 1)]);
        const QScrollBar *bar = memo->editor()->verticalScrollBar();
        QVERIFY2((shown == count) == (bar->maximum() == 0),
                 qPrintable(QString("%1 of %2 lines shown whole, scrolls by %3")
                                .arg(shown)
                                .arg(count)
                                .arg(bar->maximum())));
    }
    QVERIFY(unshown.back() > 3 && unshown.back() < most);
}

QTEST_MAIN(TestDataFit)
#include "tst_datafit.moc"
