/*
 * Takes a snapshot of the environment, decides from that snapshot alone, and writes any choice
 * back as an environment variable.
 */
#include "toolkit/platformchoice.h"

#if defined(Q_OS_LINUX)

PlatformEnvironment PlatformEnvironment::current()
{
    return {qgetenv("QT_QPA_PLATFORM"), qgetenv("XDG_SESSION_TYPE"), qgetenv("WAYLAND_DISPLAY"),
            qgetenv("DISPLAY")};
}

QByteArray platformForSession(const PlatformEnvironment &environment)
{
    // Qt takes an empty QT_QPA_PLATFORM for an unset one.
    if (!environment.qpaPlatform.isEmpty())
        return QByteArray();
    // Either sign is enough: with XDG_SESSION_TYPE unset and WAYLAND_DISPLAY at "wayland-0", the
    // session still counts as Wayland.
    const bool wayland =
        environment.sessionType == "wayland" || !environment.waylandDisplay.isEmpty();
    if (wayland && !environment.display.isEmpty())
        return QByteArrayLiteral("xcb");
    return QByteArray();
}

void choosePlatformForSession()
{
    const QByteArray platform = platformForSession(PlatformEnvironment::current());
    // The result is also empty when a platform was already set, so this never overwrites a
    // non-empty value.
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

#endif
