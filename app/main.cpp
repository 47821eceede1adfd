#include "app/windowset.h"
#include "media/soundengine.h"
#include "toolkit/platformchoice.h"
#include "toolkit/tapplication.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    Q_UNUSED(argc);
    // The program takes nothing from its command line: Qt sees the program name alone.
    int qtArgc = 1;
#if defined(Q_OS_LINUX)
    // On a Wayland desktop, through Xwayland, so that the windows stand at their places.
    choosePlatformForSession();
#endif
    QApplication qt(qtArgc, argv);

    TApplication application;
    Application->Initialize();
    createWindowSet();
    Application->Run();
    // A sound server that does not answer may hold the sound engine's thread inside the sound
    // library. The program then ends here, before anything that thread may still reach is torn
    // down; it keeps and writes nothing, so nothing is lost.
    if (!TSoundEngine::instance().shutdown()) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
    return 0;
}
