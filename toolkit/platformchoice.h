#pragma once

#include <QtGlobal>

#if defined(Q_OS_LINUX)

#include <QByteArray>

// Which of Qt's window system plugins the program starts on, chosen before Qt chooses. On a
// Wayland desktop a program cannot place its own windows: the compositor puts each where it
// likes and Qt draws plain title bars. Through Xwayland, the X server that Wayland desktops
// run for X programs, every window stands at its designed place with the desktop's own title
// bars. So on a Wayland session that has an X display the program runs on X ("xcb"). A
// platform the learner or the administrator has set (QT_QPA_PLATFORM) is left as it is, and
// where there is no X display Qt chooses as it always does (Wayland, with the windows where
// the compositor puts them).

// The variables of the environment that the choice depends on, as they are set (an unset
// variable is empty).
struct PlatformEnvironment
{
    QByteArray qpaPlatform;    // QT_QPA_PLATFORM
    QByteArray sessionType;    // XDG_SESSION_TYPE
    QByteArray waylandDisplay; // WAYLAND_DISPLAY
    QByteArray display;        // DISPLAY

    static PlatformEnvironment current();
};

// The plugin to start on, or empty to leave the choice to Qt.
QByteArray platformForSession(const PlatformEnvironment &environment);

// Sets QT_QPA_PLATFORM to the plugin chosen for the program's environment, when one is.
// Called before the application object is made.
void choosePlatformForSession();

#endif
