// Play back to its first sound in the speaking windows' recorder, against paplay on the same
// sound server in the same run, and the listening recording's Play beside it: a take of a tone
// is recorded from a tone at the server's default input, then Play back is pressed (again, and
// right after a new take's Stop, as the learner does) and the time runs from the press to the
// first sound at the output's monitor. Medians of the rounds. Last the processor time over 20 s
// of recording a take.
// Run it in a desktop session, on each server:
//   tests/session.sh build/bench/bench_play_back [ROUNDS]
//   SORAVIN_SOUND_SERVER=pipewire tests/session.sh build/bench/bench_play_back [ROUNDS]
#include "media/recordingdevice.h"
#include "media/soundengine.h"
#include "soundbench.h"
#include "testrecorder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QTest::qWait(10);
    return done();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication qt(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    TSoundEngine::setPluginPath(QStringLiteral(SORAVIN_PLUGIN));
    QTemporaryDir folder;
    const QString wave = folder.filePath("tone.wav");
    const QString recording = folder.filePath("tone.mp3");
    for (const QString &file : {wave, recording}) {
        if (QProcess::execute("sox", {"-n", "-r", "44100", "-c", "1", file, "synth", "5", "sine",
                                      "440", "vol", "0.5"}) != 0)
            return 1;
    }
    QByteArray tone;
    if (!session("--tone-source", {QStringLiteral("soravin_tone"), QStringLiteral("660")}, &tone))
        return 1;
    auto listening = std::make_unique<Monitor>();
    Monitor &monitor = *listening;
    if (!monitor.started())
        return 1;
    // Made ready as the program does once its title window is up.
    TSoundEngine::instance().prepare();
    TRecordingDevice player;
    if (player.open(recording) != 0)
        return 1;
    QStringList messages;
    auto recorder = makeTestRecorder(messages);
    recorder->button(TRecorder::RecordButton)->click();
    if (!waitFor([&] { return recorder->mode() == TSoundRecorder::Mode::Recording; }, 5000))
        return 1;
    QTest::qWait(3000);
    recorder->button(TRecorder::StopButton)->click();
    if (!waitFor([&] { return recorder->button(TRecorder::PlayBackButton)->isEnabled(); }, 5000))
        return 1;

    std::vector<double> paplay, playBack, afterTake, play;
    for (int round = 0; round < rounds; ++round) {
        QProcess other;
        paplay.push_back(toSound(monitor, [&] { other.start("paplay", {wave}); }));
        other.kill();
        other.waitForFinished(5000);
        QTest::qWait(300);
        playBack.push_back(
            toSound(monitor, [&] { recorder->button(TRecorder::PlayBackButton)->click(); }));
        QTest::qWait(300);
        recorder->button(TRecorder::StopButton)->click();
        waitFor([&] { return recorder->mode() == TSoundRecorder::Mode::Idle; }, 3000);
        QTest::qWait(300);
        play.push_back(toSound(monitor, [&] { player.play(); }));
        QTest::qWait(300);
        player.seekToStart();
        QTest::qWait(300);
        // As the learner does: a take, Stop, and Play back the moment it is enabled.
        recorder->button(TRecorder::RecordButton)->click();
        waitFor([&] { return recorder->mode() == TSoundRecorder::Mode::Recording; }, 5000);
        QTest::qWait(1500);
        recorder->button(TRecorder::StopButton)->click();
        waitFor([&] { return recorder->button(TRecorder::PlayBackButton)->isEnabled(); }, 5000);
        afterTake.push_back(
            toSound(monitor, [&] { recorder->button(TRecorder::PlayBackButton)->click(); }));
        QTest::qWait(300);
        recorder->button(TRecorder::StopButton)->click();
        waitFor([&] { return recorder->mode() == TSoundRecorder::Mode::Idle; }, 3000);
        QTest::qWait(300);
    }

    // The processor time of recording alone, from the tone at the input: the monitor's reading
    // of the output would count too.
    listening.reset();
    recorder->button(TRecorder::RecordButton)->click();
    waitFor([&] { return recorder->mode() == TSoundRecorder::Mode::Recording; }, 5000);
    QTest::qWait(500);
    const Load recordingLoad = loadOver(20);
    const bool recorded = recorder->mode() == TSoundRecorder::Mode::Recording;
    recorder->button(TRecorder::StopButton)->click();
    waitFor([&] { return recorder->mode() == TSoundRecorder::Mode::Idle; }, 3000);
    session("--tone-source-remove", {QString::fromLatin1(tone)});

    std::printf("press to first sound, median of %d: paplay %.0f ms, Play back %.0f ms "
                "(%+.0f ms), Play back right after a take %.0f ms (%+.0f ms), the recording's "
                "Play %.0f ms (%+.0f ms)\n",
                rounds, median(paplay), median(playBack), median(playBack) - median(paplay),
                median(afterTake), median(afterTake) - median(paplay), median(play),
                median(play) - median(paplay));
    for (int round = 0; round < rounds; ++round)
        std::printf("  round %d: paplay %.0f ms, Play back %.0f ms, after a take %.0f ms, "
                    "Play %.0f ms\n",
                    round + 1, paplay[round], playBack[round], afterTake[round], play[round]);
    printLoad("of recording a take", recordingLoad);
    for (const QString &message : messages)
        std::printf("message: %s\n", qPrintable(message));
    const auto heard = [](const std::vector<double> &all) {
        return std::none_of(all.begin(), all.end(), [](double ms) { return ms < 0; });
    };
    const bool allHeard = heard(playBack) && heard(afterTake) && heard(play);
    return allHeard && recorded && messages.isEmpty() ? 0 : 1;
}
