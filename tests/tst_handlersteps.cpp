// The handler steps that several windows share: one control of a group shown, and a pair of
// facing pages loaded left first.
#include "common/handlersteps.h"
#include "testsupport.h"
#include "text/inouterror.h"
#include "toolkit/controls.h"

#include <QTest>

// Runs both steps on real widgets and files, then compares the state they leave: which sibling
// counts as visible, and which lines each panel holds after a load that may fail partway. Qt Test
// calls loadFacingPages once for each row its _data slot adds, with new panels each time.
class TestHandlerSteps : public QObject
{
    Q_OBJECT
private slots:
    void showOneOf();
    void loadFacingPages_data();
    void loadFacingPages();
};

void TestHandlerSteps::showOneOf()
{
    QWidget window;
    QWidget a(&window), b(&window), c(&window);
    // Only b starts hidden, so the first call has to show one control as well as hide two.
    b.hide();
    ::showOneOf(&b, {&a, &b, &c});
    // The window is never shown, so isVisible() would be false for all three; isVisibleTo()
    // ignores that.
    QCOMPARE((QList<bool>{a.isVisibleTo(&window), b.isVisibleTo(&window), c.isVisibleTo(&window)}),
             (QList<bool>{false, true, false}));
    ::showOneOf(&c, {&a, &b, &c});
    QCOMPARE((QList<bool>{a.isVisibleTo(&window), b.isVisibleTo(&window), c.isVisibleTo(&window)}),
             (QList<bool>{false, false, true}));
}

void TestHandlerSteps::loadFacingPages_data()
{
    QTest::addColumn<bool>("leftThere");
    QTest::addColumn<bool>("rightThere");
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<int>("leftLines");
    QTest::addColumn<int>("rightLines");

    QTest::newRow("both pages") << true << true << 0 << 2 << 1;
    // The right file exists here, yet its panel must end empty: the old line goes even though the
    // new page is not read.
    QTest::newRow("left missing: right not read") << false << true << 2 << 0 << 0;
    QTest::newRow("right missing: left complete") << true << false << 2 << 2 << 0;
}

void TestHandlerSteps::loadFacingPages()
{
    QFETCH(bool, leftThere);
    QFETCH(bool, rightThere);
    QFETCH(int, errorCode);
    QFETCH(int, leftLines);
    QFETCH(int, rightLines);

    DataFolder folder;
    folder.makeFolder("pages");
    if (leftThere)
        folder.write("pages/left.txt", "one\r\ntwo\r\n");
    if (rightThere)
        folder.write("pages/right.txt", "three\r\n");
    InDataFolder in(folder.path());

    // Both panels hold an older page, which must not survive the turn.
    TMemo left, right;
    left.lines().add("old left");
    right.lines().add("old right");
    // Stays 0 when nothing is thrown, which is what the first row expects.
    int raised = 0;
    try {
        ::loadFacingPages(&left, "pages\\left.txt", &right, "pages\\right.txt");
    } catch (const EInOutError &error) {
        raised = error.ErrorCode();
    }
    QCOMPARE(raised, errorCode);
    QCOMPARE(left.lines().count(), leftLines);
    QCOMPARE(right.lines().count(), rightLines);
    if (leftLines)
        QCOMPARE(left.lines().line(1), QByteArrayView("two"));
    if (rightLines)
        QCOMPARE(right.lines().line(0), QByteArrayView("three"));
}

QTEST_MAIN(TestHandlerSteps)
#include "tst_handlersteps.moc"
