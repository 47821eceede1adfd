// The program's own start-up, all nineteen windows and the start-up reads, ending when the
// title window is on the screen. Run it in a data folder.
#include "app/unhlavni.h"
#include "app/windowset.h"
#include "exposed.h"
#include "media/recordingdevice.h"
#include "toolkit/tapplication.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication qt(argc, argv);
    // The sound plugin as built, since this program does not lie beside it.
    TSoundEngine::setPluginPath(QStringLiteral(SORAVIN_PLUGIN));
    TApplication application;
    Application->Initialize();
    createWindowSet();
    QuitWhenExposed quit(FormHlavni);
    Application->Run();
    return 0;
}
