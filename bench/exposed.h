#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <unistd.h>

// Ends the program once the window has been shown on the screen and painted (the paint comes
// with the expose event), at once: what a program does after its window is up, such as
// making playback ready, is not start-up.
class QuitWhenExposed : public QObject
{
public:
    explicit QuitWhenExposed(QWidget *window)
    {
        window->winId();
        window->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed())
            QTimer::singleShot(0, qApp, [] { ::_exit(0); });
        return false;
    }
};
