#include "app/windowset.h"
#include "toolkit/fontconfigreader.h"
#include "toolkit/tapplication.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    Q_UNUSED(argc);
    // The computer's fonts are read alongside Qt's start, ready for the first text panel.
    TFontConfigReader fonts;
    // The program takes nothing from its command line: Qt sees the program name alone.
    int qtArgc = 1;
    QApplication qt(qtArgc, argv);

    TApplication application;
    Application->Initialize();
    createWindowSet();
    Application->Run();
    return 0;
}
