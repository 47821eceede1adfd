// Playback on the session's sound server: Play pressed to the first sound at the output's
// monitor, for the first Play once the device was made ready as the program does after its
// title window is up, Play after Prev, and the first Play of a program that was not made
// ready (the plugin loaded then); and the processor time over ten seconds of playback. Run it
// in a desktop session:
//   tests/session.sh build/bench/bench_first_sound
#include "media/recordingdevice.h"
#include "soundmonitor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <cstdio>

namespace {

// Milliseconds from Play to the first sound at the monitor; -1 when none came in 5 s.
double playToSound(TRecordingDevice &device, Monitor &monitor)
{
    monitor.silentFor(300);
    QElapsedTimer clock;
    clock.start();
    device.play();
    if (monitor.awaitSound(5000, 1).isEmpty())
        return -1;
    return double(clock.nsecsElapsed()) / 1e6;
}

double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication qt(argc, argv);
    // "--cold": the very first Play of a program that was not made ready, in a process of its
    // own, since the plugin and Qt's audio outputs are set up once a run.
    const bool cold = argc > 1 && qstrcmp(argv[1], "--cold") == 0;
    TRecordingDevice::setPluginPath(QStringLiteral(SORAVIN_PLUGIN));
    QTemporaryDir folder;
    const QString tone = folder.filePath("tone.mp3");
    if (QProcess::execute("sox", {"-n", "-r", "44100", "-c", "2", tone, "synth", "20", "sine",
                                  "440", "vol", "0.5"}) != 0)
        return 1;
    Monitor monitor;
    TRecordingDevice device;
    if (!monitor.started() || device.open(tone) != 0)
        return 1;
    if (cold) {
        std::printf("%.0f\n", playToSound(device, monitor));
        return 0;
    }

    // Made ready as the program does once its title window is up.
    device.prepare();
    QTest::qWait(1500);
    const double prepared = playToSound(device, monitor);
    device.seekToStart();
    const double afterPrev = playToSound(device, monitor);

    const double before = processorSeconds();
    QTest::qWait(10000);
    const double busy = processorSeconds() - before;
    device.close();

    QProcess first;
    first.start(QCoreApplication::applicationFilePath(), {"--cold"});
    first.waitForFinished(30000);
    const double coldPlay = QString::fromLatin1(first.readAllStandardOutput()).toDouble();
    std::printf("Play to first sound: first Play once ready %.0f ms, after Prev %.0f ms, "
                "first Play of a program not made ready %.0f ms\n",
                prepared, afterPrev, coldPlay);
    std::printf("processor time over 10 s of playback: %.2f s (%.1f %% of one core)\n", busy,
                busy * 10);
    return prepared < 0 || afterPrev < 0 || coldPlay <= 0 ? 1 : 0;
}
