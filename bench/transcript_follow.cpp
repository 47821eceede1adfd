// Processor time while the recording plays with its transcript shown and followed: the
// Listening window in the sample data folder, with its timings and without them, playing for
// the same time over the scripted sound back end of the tests, so that what is measured is the
// program's own work (the player's reports, the lit sentence, the panel painted) and not a
// sound server's. Prints the share of one core each run took, by thread and in all.
#include "listening/unlisten.h"
#include "soundbench.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>

#include <cstdio>

namespace {

void playFor(int seconds, bool timings)
{
    DataFolder folder;
    folder.copySampleData();
    if (!timings)
        QFile::remove(folder.path() + "/poslech/audio.vtt");
    StartedProgram program(folder.path());
    FormListen->Show();
    if (!QTest::qWaitForWindowExposed(FormListen))
        std::fputs("the window was not shown\n", stderr);
    FormListen->BitBtn1->click();
    FormListen->MediaPlayer1->button(TPlayerButton::Glyph::Play)->click();
    QTest::qWait(1000);

    const auto threadsBefore = threadSeconds();
    const double before = processorSeconds();
    QElapsedTimer clock;
    clock.start();
    int changes = 0;
    qsizetype lit = -2;
    while (clock.elapsed() < seconds * 1000) {
        QTest::qWait(50);
        if (FormListen->Follower1->litPlace() != lit) {
            lit = FormListen->Follower1->litPlace();
            ++changes;
        }
    }
    const double wall = clock.elapsed() / 1000.0;
    const double used = processorSeconds() - before;
    std::printf("%-16s %6.2f %% of one core in all over %.0f s (%d sentences lit)\n",
                timings ? "with timings" : "without timings", 100 * used / wall, wall,
                timings ? changes - 1 : 0);
    for (const auto &[name, seconds] : threadSeconds()) {
        const auto it = threadsBefore.find(name);
        const double spent = seconds - (it == threadsBefore.end() ? 0 : it->second);
        if (spent > 0)
            std::printf("    %-16s %6.2f %%\n", qPrintable(name), 100 * spent / wall);
    }
    FormListen->MediaPlayer1->Previous();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication qt(argc, argv);
    const int seconds = argc > 1 ? std::max(5, atoi(argv[1])) : 30;
    playFor(seconds, false);
    playFor(seconds, true);
    return 0;
}
