// The window system the program starts on, for each kind of desktop session.
#include "toolkit/platformchoice.h"

#include <QTest>

// Feeds tables of four environment values to platformForSession and compares the platform name it
// returns, then checks that choosePlatformForSession writes that choice into QT_QPA_PLATFORM. An
// empty expected name means that nothing is chosen and Qt decides. Outside Linux the same slots
// exist, but both tests skip themselves, so the class builds on every platform.
class TestPlatformChoice : public QObject
{
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
    void setsTheVariable();
};

#if defined(Q_OS_LINUX)

void TestPlatformChoice::choice_data()
{
    // The first four columns are the inputs, in the order in which choice() hands them to
    // platformForSession. The rows expect xcb where the first column is empty, Wayland is told by
    // the session type or by its display, and an X display is there too.
    QTest::addColumn<QByteArray>("qpaPlatform");
    QTest::addColumn<QByteArray>("sessionType");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("chosen");
    // GNOME on Wayland (mutter), as Debian's default desktop runs it, with Xwayland.
    QTest::newRow("Wayland session with Xwayland")
        << QByteArray() << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0")
        << QByteArray("xcb");
    QTest::newRow("Wayland session type alone, with an X display")
        << QByteArray() << QByteArray("wayland") << QByteArray() << QByteArray(":0")
        << QByteArray("xcb");
    QTest::newRow("Wayland display alone, with an X display")
        << QByteArray() << QByteArray() << QByteArray("wayland-1") << QByteArray(":1")
        << QByteArray("xcb");
    // Only Wayland: Qt chooses.
    QTest::newRow("Wayland without Xwayland")
        << QByteArray() << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray()
        << QByteArray();
    // The learner's or the administrator's own choice wins.
    QTest::newRow("own choice wayland")
        << QByteArray("wayland") << QByteArray("wayland") << QByteArray("wayland-0")
        << QByteArray(":0") << QByteArray();
    QTest::newRow("own choice of two")
        << QByteArray("wayland;xcb") << QByteArray("wayland") << QByteArray("wayland-0")
        << QByteArray(":0") << QByteArray();
    QTest::newRow("own choice offscreen") << QByteArray("offscreen") << QByteArray("x11")
                                          << QByteArray() << QByteArray(":0") << QByteArray();
    // An empty variable is no choice, as Qt takes it.
    QTest::newRow("empty own choice")
        << QByteArray("") << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0")
        << QByteArray("xcb");
    // X sessions and the rest are Qt's to choose.
    QTest::newRow("X session") << QByteArray() << QByteArray("x11") << QByteArray()
                               << QByteArray(":0") << QByteArray();
    QTest::newRow("text console") << QByteArray() << QByteArray("tty") << QByteArray()
                                  << QByteArray() << QByteArray();
    QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray() << QByteArray()
                                 << QByteArray();
    // The session type is compared letter by letter: this row differs from the second one in its
    // capital W alone, and nothing is chosen.
    QTest::newRow("Wayland in other letters is no Wayland")
        << QByteArray() << QByteArray("Wayland") << QByteArray() << QByteArray(":0")
        << QByteArray();
}

void TestPlatformChoice::choice()
{
    QFETCH(QByteArray, qpaPlatform);
    QFETCH(QByteArray, sessionType);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, chosen);
    QCOMPARE(platformForSession({qpaPlatform, sessionType, waylandDisplay, display}), chosen);
}

void TestPlatformChoice::setsTheVariable()
{
    // The choice reaches Qt through its variable; an own choice is not touched.
    qputenv("XDG_SESSION_TYPE", "wayland");
    qputenv("DISPLAY", ":5");
    // A value inherited from the shell that runs the test would count as an own choice, and the
    // first call would leave it as it is.
    qunsetenv("QT_QPA_PLATFORM");
    choosePlatformForSession();
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb"));
    qputenv("QT_QPA_PLATFORM", "wayland");
    choosePlatformForSession();
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("wayland"));
}

#else

// The slots are declared for all platforms, so they need bodies here too. With no rows added,
// choice() runs once and skips.
void TestPlatformChoice::choice_data() {}
void TestPlatformChoice::choice()
{
    QSKIP("the window system is chosen only on Linux");
}
void TestPlatformChoice::setsTheVariable()
{
    QSKIP("the window system is chosen only on Linux");
}

#endif

// No application object is made, so changing QT_QPA_PLATFORM here starts no window system.
QTEST_APPLESS_MAIN(TestPlatformChoice)
#include "tst_platformchoice.moc"
