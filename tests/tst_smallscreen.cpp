// Every window of the program on the screen it runs on: on a small laptop screen (less its
// task bar) a window that would not fit is drawn smaller, whole, by one factor; on a screen
// with room nothing changes. Run once for each screen of tests/screens (see CMakeLists.txt).
#include "learner.h"
#include "testsupport.h"
#include "toolkit/tform.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

namespace {

QString describe(const QRect &rect)
{
    return QStringLiteral("%1, %2, %3 x %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QString typedText(QWidget *field)
{
    if (auto *line = qobject_cast<QLineEdit *>(field))
        return line->text();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
        return plain->toPlainText();
    if (auto *rich = qobject_cast<QTextEdit *>(field))
        return rich->toPlainText();
    return {};
}

} // namespace

class TestSmallScreen : public QObject
{
    Q_OBJECT
private slots:
    void fittingScale_data();
    void fittingScale();
    void everyWindowWhole();
    void anotherScreenWithRoom();
    void designedSizeForTheCheck();
};

void TestSmallScreen::designedSizeForTheCheck()
{
    // The teacher's check measures the texts in windows at their designed size, whatever the
    // screen it runs on.
    TForm::setScreenFitting(false);
    const auto fittingAgain = qScopeGuard([] { TForm::setScreenFitting(true); });
    DataFolder folder;
    folder.copySampleData();
    StartedProgram program(folder.path());
    for (TForm *form : Application->Forms()) {
        form->Show();
        QCOMPARE(form->scale(), 1.0);
        QCOMPARE(form->size(), form->description().clientSize);
        form->Hide();
    }
}

void TestSmallScreen::fittingScale_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QSize>("available");
    QTest::addColumn<double>("scale");
    QTest::newRow("room to spare") << QSize(1009, 706) << QSize(1280, 984) << 1.0;
    QTest::newRow("exactly fits with its frame") << QSize(1000, 700) << QSize(1008, 731) << 1.0;
    QTest::newRow("too high by its frame") << QSize(1000, 700) << QSize(1008, 700) << (700 - 31) / 700.0;
    QTest::newRow("too wide") << QSize(1009, 600) << QSize(808, 984) << 800 / 1009.0;
    QTest::newRow("never below 0.6") << QSize(1009, 706) << QSize(400, 300) << 0.6;
}

void TestSmallScreen::fittingScale()
{
    QFETCH(QSize, client);
    QFETCH(QSize, available);
    QFETCH(double, scale);
    QCOMPARE(TForm::fittingScale(client, QSize(8, 31), available), scale);
}

void TestSmallScreen::everyWindowWhole()
{
    DataFolder folder;
    folder.copySampleData();
    StartedProgram program(folder.path());
    QCOMPARE(program.messages, QStringList{});
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    const bool roomy = free.width() >= 1280 && free.height() >= 1024;
    QAccessible::setActive(true);
    QStringList factors;
    for (TForm *form : Application->Forms()) {
        form->Show();
        settle();
        const QString window = form->windowTitle();
        factors << QStringLiteral("%1 %2").arg(window).arg(form->scale(), 0, 'f', 3);
        QVERIFY2(form->scale() >= TForm::smallestScale, qPrintable(window));
        if (roomy)
            QVERIFY2(form->scale() == 1, qPrintable(window + QStringLiteral(" drawn smaller")));
        // A window of its own size that its design places over the screen's top or left edge
        // stays so.
        const QRect allowed =
            form->scale() < 1 ? free
                              : free.adjusted(std::min(0, form->x() - free.left()),
                                              std::min(0, form->y() - free.top()), 0, 0);
        QVERIFY2(allowed.contains(form->frameGeometry()),
                 qPrintable(QStringLiteral("%1 at %2, the screen's free part %3")
                                .arg(window, describe(form->frameGeometry()), describe(free))));
        // Every control shows whole, on the screen, where a click meets it and where a screen
        // reader says it is.
        for (QWidget *control : form->findChildren<QWidget *>()) {
            if (!control->isVisible() || control->isWindow())
                continue;
            const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
            QVERIFY2(allowed.contains(onScreen),
                     qPrintable(QStringLiteral("%1: %2 at %3").arg(window, control->objectName(),
                                                                   describe(onScreen))));
        }
        for (QAbstractButton *button : pressableButtons(form)) {
            const QPoint middle = button->mapToGlobal(button->rect().center());
            QWidget *hit = QApplication::widgetAt(middle);
            QVERIFY2(hit == button || button->isAncestorOf(hit),
                     qPrintable(QStringLiteral("%1: %2 is not where it shows")
                                    .arg(window, button->objectName())));
            QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(button);
            QCOMPARE(reader->rect(), QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
        }
        for (QWidget *field : typableFields(form)) {
            field->setFocus();
            QTest::keyClicks(field, QStringLiteral("zq"));
            QVERIFY2(typedText(field).contains(QStringLiteral("zq")),
                     qPrintable(QStringLiteral("%1: %2 takes no typing").arg(window, field->objectName())));
        }
        if (form != Application->MainForm())
            form->Close();
    }
    qInfo("%s (%d x %d free): %s", qPrintable(QGuiApplication::primaryScreen()->name()),
          free.width(), free.height(), qPrintable(factors.join(QStringLiteral("; "))));
}

void TestSmallScreen::anotherScreenWithRoom()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        QSKIP("one screen only");
    DataFolder folder;
    folder.copySampleData();
    StartedProgram program(folder.path());
    TForm *title = Application->MainForm();
    title->Show();
    settle();
    QScreen *small = nullptr, *roomy = nullptr;
    for (QScreen *screen : screens)
        (screen->availableGeometry().height() >= 1024 ? roomy : small) = screen;
    QVERIFY(small && roomy);
    title->windowHandle()->setScreen(small);
    settle();
    QVERIFY2(title->scale() < 1, qPrintable(QString::number(title->scale())));
    const QSize smaller = title->size();
    // Moved to the screen with room, the window is drawn at its own size again, and back.
    title->windowHandle()->setScreen(roomy);
    settle();
    QCOMPARE(title->scale(), 1.0);
    QVERIFY(title->width() > smaller.width());
    title->windowHandle()->setScreen(small);
    settle();
    QCOMPARE(title->size(), smaller);
}

QTEST_MAIN(TestSmallScreen)
#include "tst_smallscreen.moc"
