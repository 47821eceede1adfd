// Every window of the program on the screen it runs on: on a small laptop screen (less its
// task bar) a window that would not fit is drawn smaller, whole, by one factor; on a screen
// with room nothing changes. Run once for each screen of tests/screens offscreen, and on a
// laptop's desktop (tests/session.sh with Openbox and a task bar; see CMakeLists.txt), where
// the window manager's frame and the free area it announces are read from the X server and
// the buttons and fields are worked with the real pointer and keyboard.
#include "learner.h"
#include "testsupport.h"
#include "toolkit/platformchoice.h"
#include "toolkit/tform.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

#include <optional>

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

// Whether the test runs on a desktop with a window manager (tests/session.sh) rather than
// offscreen.
bool onDesktop()
{
    return !qEnvironmentVariableIsEmpty("SORAVIN_WINDOW_MANAGER");
}

// What one of the desktop's own tools (xprop, xwininfo, xdotool) prints; nothing when it fails.
QString desktopTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The numbers of a property as xprop prints it ("NAME = 1, 2, 3").
QList<int> propertyNumbers(const QString &printed)
{
    QList<int> numbers;
    const int equals = printed.indexOf(QLatin1Char('='));
    if (equals < 0)
        return numbers;
    for (const QString &part : printed.mid(equals + 1).split(QLatin1Char(','))) {
        bool ok = false;
        const int number = part.trimmed().toInt(&ok);
        if (!ok)
            return {};
        numbers << number;
    }
    return numbers;
}

// The free area as the window manager announces it on the root window (_NET_WORKAREA).
QRect announcedFreeArea()
{
    const QList<int> area =
        propertyNumbers(desktopTool("xprop", {"-root", "-notype", "_NET_WORKAREA"}));
    return area.size() >= 4 ? QRect(area[0], area[1], area[2], area[3]) : QRect();
}

// A window's frame, title bar included, as the X server and the window manager have it: the
// place of the window's client area on the screen (xwininfo) widened by the frame that the
// window manager announces for it (_NET_FRAME_EXTENTS: left, right, top, bottom).
std::optional<std::pair<QRect, QMargins>> frameOnDesktop(QWidget *window)
{
    const QString id = QString::number(window->winId());
    const QString info = desktopTool("xwininfo", {"-id", id});
    auto field = [&](const char *name) -> std::optional<int> {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(name)))
                .match(info);
        if (!match.hasMatch())
            return std::nullopt;
        return match.captured(1).toInt();
    };
    const auto x = field("Absolute upper-left X"), y = field("Absolute upper-left Y");
    const auto width = field("Width"), height = field("Height");
    const QList<int> extents =
        propertyNumbers(desktopTool("xprop", {"-id", id, "-notype", "_NET_FRAME_EXTENTS"}));
    if (!x || !y || !width || !height || extents.size() != 4)
        return std::nullopt;
    const QMargins frame(extents[0], extents[2], extents[1], extents[3]);
    return std::pair{QRect(*x, *y, *width, *height).marginsAdded(frame), frame};
}

// Waits until the window manager has framed the shown window and the window stands where the
// program believes it stands; its frame as the desktop has it.
std::optional<std::pair<QRect, QMargins>> settledOnDesktop(QWidget *window)
{
    std::optional<std::pair<QRect, QMargins>> seen;
    int alike = 0;
    // Alike twice in a row: a window fitted again to its frame moves once more.
    const bool settled = QTest::qWaitFor(
        [&] {
            settle();
            seen = frameOnDesktop(window);
            alike = seen && seen->first == window->frameGeometry() ? alike + 1 : 0;
            return alike >= 2;
        },
        10000);
    return settled ? seen : std::nullopt;
}

// Presses the real mouse button at a point of the screen and says whether the button went
// down; the pointer leaves to a point away from the window before the release, so the press
// runs no handler.
bool goesDownUnderThePointer(QAbstractButton *button, QPoint at, QPoint away)
{
    const QSignalSpy clicks(button, &QAbstractButton::clicked);
    desktopTool("xdotool",
                {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
    desktopTool("xdotool", {"mousedown", "1"});
    const bool down = QTest::qWaitFor([&] { return button->isDown(); }, 5000);
    desktopTool("xdotool",
                {"mousemove", "--sync", QString::number(away.x()), QString::number(away.y())});
    desktopTool("xdotool", {"mouseup", "1"});
    const bool up = QTest::qWaitFor([&] { return !button->isDown(); }, 5000);
    settle();
    return down && up && clicks.isEmpty();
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
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect free = screen->availableGeometry();
    const bool roomy = free.width() >= 1280 && free.height() >= 1024;
    const bool desktop = onDesktop();
    if (desktop) {
        // The free area is what the window manager announces, less the task bar.
        QCOMPARE(free, announcedFreeArea());
        const int panel = qEnvironmentVariableIntValue("SORAVIN_PANEL");
        QCOMPARE(free, screen->geometry().adjusted(0, 0, 0, -panel));
    }
    // Where the pointer goes between presses: the task bar, or the screen's corner.
    const QPoint away(screen->geometry().center().x(), screen->geometry().bottom());
    QAccessible::setActive(true);
    QStringList table;
    for (TForm *form : Application->Forms()) {
        form->Show();
        settle();
        const QString window = form->windowTitle();
        QVERIFY2(QTest::qWaitForWindowExposed(form), qPrintable(window));
        QRect frame = form->frameGeometry();
        // The strip of the frame above the client area: the title bar, where there is a frame.
        int titleBar = form->geometry().top() - frame.top();
        if (desktop) {
            // The frame that counts is the one the window manager draws, title bar and all.
            const auto framed = settledOnDesktop(form);
            QVERIFY2(framed,
                     qPrintable(QStringLiteral("%1: the desktop has its frame at %2, the "
                                               "program at %3")
                                    .arg(window,
                                         describe(frameOnDesktop(form)
                                                      .value_or(std::pair{QRect(), QMargins()})
                                                      .first),
                                         describe(form->frameGeometry()))));
            QVERIFY2(framed->second.top() > framed->second.bottom(),
                     qPrintable(window + QStringLiteral(" has no title bar")));
            frame = framed->first;
            titleBar = framed->second.top();
            // Drawn at the largest factor at which the window with that frame fits.
            const QMargins &margins = framed->second;
            QCOMPARE(form->scale(), TForm::fittingScale(form->description().clientSize,
                                                        QSize(margins.left() + margins.right(),
                                                              margins.top() + margins.bottom()),
                                                        free.size()));
        }
        QVERIFY2(form->scale() >= TForm::smallestScale, qPrintable(window));
        if (roomy)
            QVERIFY2(form->scale() == 1, qPrintable(window + QStringLiteral(" drawn smaller")));
        // Its frame at its designed place, or as near to it as the free area allows: pulled in
        // only as far as it must be (on a screen with room, only where the design puts it over
        // the screen's edge).
        const QPoint designed = form->description().position;
        QCOMPARE(frame.topLeft(),
                 QPoint(std::clamp(designed.x(), free.left(), free.right() + 1 - frame.width()),
                        std::clamp(designed.y(), free.top(), free.bottom() + 1 - frame.height())));
        // The whole frame, title bar included, on the free part of the screen.
        QVERIFY2(free.contains(frame),
                 qPrintable(QStringLiteral("%1 at %2, the screen's free part %3")
                                .arg(window, describe(frame), describe(free))));
        // Every control shows whole, on the screen, where a click meets it and where a screen
        // reader says it is.
        int controls = 0;
        for (QWidget *control : form->findChildren<QWidget *>()) {
            if (!control->isVisible() || control->isWindow())
                continue;
            const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
            QVERIFY2(free.contains(onScreen),
                     qPrintable(QStringLiteral("%1: %2 at %3")
                                    .arg(window, control->objectName(), describe(onScreen))));
            ++controls;
        }
        int buttons = 0;
        for (QAbstractButton *button : pressableButtons(form)) {
            const QPoint middle = button->mapToGlobal(button->rect().center());
            QWidget *hit = QApplication::widgetAt(middle);
            QVERIFY2(hit == button || button->isAncestorOf(hit),
                     qPrintable(QStringLiteral("%1: %2 is not where it shows")
                                    .arg(window, button->objectName())));
            QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(button);
            QCOMPARE(reader->rect(), QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
            if (desktop) {
                QVERIFY2(goesDownUnderThePointer(button, middle, away),
                         qPrintable(QStringLiteral("%1: %2 does not go down under the pointer "
                                                   "at its middle (%3, %4)")
                                        .arg(window, button->objectName())
                                        .arg(middle.x())
                                        .arg(middle.y())));
            }
            ++buttons;
        }
        int fields = 0;
        for (QWidget *field : typableFields(form)) {
            if (desktop) {
                // Typed on the keyboard, into the window that has it.
                form->activateWindow();
                QVERIFY2(QTest::qWaitForWindowActive(form), qPrintable(window));
                field->setFocus();
                QVERIFY(QTest::qWaitFor([&] { return field->hasFocus(); }, 5000));
                desktopTool("xdotool", {"type", "--delay", "20", "zq"});
            } else {
                field->setFocus();
                QTest::keyClicks(field, QStringLiteral("zq"));
            }
            QVERIFY2(
                QTest::qWaitFor([&] { return typedText(field).contains(QStringLiteral("zq")); },
                                5000),
                qPrintable(
                    QStringLiteral("%1: %2 takes no typing").arg(window, field->objectName())));
            ++fields;
        }
        // Each window as a row of a table: its factor, its frame, its title bar (all of them
        // on the free area, or the checks above have failed).
        table << QStringLiteral("%1 | %2 | %3 | title bar %4 to %5 | %6 controls, %7 buttons, "
                                "%8 fields")
                     .arg(window)
                     .arg(form->scale(), 0, 'f', 3)
                     .arg(describe(frame))
                     .arg(frame.top())
                     .arg(frame.top() + titleBar - 1)
                     .arg(controls)
                     .arg(buttons)
                     .arg(fields);
        if (form != Application->MainForm()) {
            form->Close();
            if (desktop) {
                // Moved along the screen, closed and shown again, it comes back where it was
                // left, frame and all: a place is the frame's place.
                const int across =
                    frame.left() == free.left() ? free.right() + 1 - frame.width() : free.left();
                const QRect moved(QPoint(across, frame.top()), frame.size());
                form->Show();
                form->move(moved.topLeft());
                auto there = settledOnDesktop(form);
                QVERIFY2(there, qPrintable(window));
                QCOMPARE(there->first, moved);
                form->Close();
                settle();
                form->Show();
                QVERIFY2(QTest::qWaitForWindowExposed(form), qPrintable(window));
                there = settledOnDesktop(form);
                QVERIFY2(there, qPrintable(window));
                QCOMPARE(there->first, moved);
                form->Close();
            }
        }
    }
    qInfo("%s (%d x %d free%s):\n%s", qPrintable(screen->name()), free.width(), free.height(),
          desktop ? " on a desktop with a window manager" : "",
          qPrintable(table.join(QLatin1Char('\n'))));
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

// Started as the program starts: on a Wayland desktop with Xwayland, on X.
int main(int argc, char *argv[])
{
#if defined(Q_OS_LINUX)
    choosePlatformForSession();
#endif
    QApplication application(argc, argv);
    TestSmallScreen test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_smallscreen.moc"
