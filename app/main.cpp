#include "app/windowset.h"
#include "toolkit/tapplication.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    Q_UNUSED(argc);
    // The program takes nothing from its command line: Qt sees the program name alone.
    int qtArgc = 1;
    QApplication qt(qtArgc, argv);

    TApplication application;
    Application->Initialize();
    createWindowSet();
    Application->Run();
    return 0;
}
