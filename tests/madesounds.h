#pragma once

// The test recordings that sox makes on Linux. Under Windows sox, a program of the build
// machine, cannot be run on the test's own paths, so scripts/test-windows makes the same
// recordings with the same sox commands beforehand, into the folder that the environment
// variable SORAVIN_MADE_SOUNDS names (see madeSoundCommands there):
//   tone-1.5s.mp3   -n -r 22050 -c 1 FILE synth 1.5 sine 440
//   vbr-1.5s.mp3    -n -r 22050 -c 1 -C -4.2 FILE synth 1.5 sine 440
//   tone-1s.mp3     -n -r 22050 -c 1 FILE synth 1 sine 440
//   tone-8s.mp3     -n -r 22050 -c 1 FILE synth 8 sine 440
//   glide-8s.mp3    -n -r 22050 -c 1 FILE synth 8 sine 200-1200
//   tone-1s.wav     -n -r 22050 -c 1 -t wav FILE synth 1 sine 440

#include <QFile>
#include <QString>

#ifdef Q_OS_WIN
// Copies the made recording NAME to PATH; false when it is not there.
inline bool copyMadeSound(const QString &name, const QString &path)
{
    const QString folder = qEnvironmentVariable("SORAVIN_MADE_SOUNDS");
    if (folder.isEmpty())
        return false;
    QFile::remove(path);
    return QFile::copy(folder + u'/' + name, path);
}
#endif
