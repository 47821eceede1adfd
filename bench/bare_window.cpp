// The baseline of the start-up benchmark: a Qt program that shows one empty window of the
// title window's size and ends when it is on the screen.
#include "exposed.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(1017, 702);
    window.move(1, 0);
    QuitWhenExposed quit(&window);
    window.show();
    return app.exec();
}
