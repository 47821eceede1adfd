// The Listening window's first use, in the program as started in a data folder: how long the
// first show of the window takes until it is painted, and the first Play until playback runs.
#include "app/unhlavni.h"
#include "app/windowset.h"
#include "listening/unlisten.h"
#include "media/recordingdevice.h"
#include "toolkit/tapplication.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication qt(argc, argv);
    // The sound plugin as built, since this program does not lie beside it.
    TSoundEngine::setPluginPath(QStringLiteral(SORAVIN_PLUGIN));
    TApplication application;
    Application->Initialize();
    createWindowSet();
    Application->ShowMainForm();
    if (!QTest::qWaitForWindowExposed(FormHlavni))
        return 1;

    QElapsedTimer clock;
    clock.start();
    FormListen->Show();
    if (!QTest::qWaitForWindowExposed(FormListen))
        return 1;
    QCoreApplication::processEvents();
    const qint64 shown = clock.nsecsElapsed();

    clock.restart();
    FormListen->MediaPlayer1->Play();
    // Playback runs once the sound engine says so.
    QElapsedTimer waited;
    waited.start();
    while (FormListen->MediaPlayer1->device().mode() != TMediaDevice::Mode::Playing &&
           waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const qint64 playing = clock.nsecsElapsed();
    const bool running = FormListen->MediaPlayer1->device().mode() == TMediaDevice::Mode::Playing;
    std::printf("first show of the Listening window: %.1f ms\n", shown / 1e6);
    std::printf("first Play until playback runs: %.1f ms (%s)\n", playing / 1e6,
                running ? "playing" : "not playing");
    return running ? 0 : 1;
}
