// Press to sound in the real program, against paplay on the same sound server in the same
// run: the program's windows are made in a data folder holding a rising tone as the listening
// recording, the sound engine is made ready as the program does once its title window is up,
// and the Listening window's Play button is pressed; the time runs from the press to the
// first sound at the output's monitor. Then, while playing, a move to the sound of the new place
// heard: Home on the position bar (to the start) and a move of the player (to 40 s). Then the
// place the player says (the one its position bar shows) against the place whose pitch is heard
// at that moment: over a minute of playing, in the seconds after a move and in those after a
// change of speed to 0.75×. Last the processor time over 20 s of playback at 1× and at 0.75×.
// Run it in a desktop session, on each server:
//   tests/session.sh build/bench/bench_first_sound [ROUNDS]
//   SORAVIN_SOUND_SERVER=pipewire tests/session.sh build/bench/bench_first_sound [ROUNDS]
// (PulseAudio's null output hands its monitor over later than PipeWire's.)
#include "app/unhlavni.h"
#include "app/windowset.h"
#include "listening/unlisten.h"
#include "media/soundengine.h"
#include "recordingplace.h"
#include "soundbench.h"
#include "toolkit/tapplication.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The recording rises from 300 to 2400 Hz over its 70 s, by the same ratio each second: the
// pitch heard tells the place.
constexpr int recordingSeconds = 70;
// The stretch of the monitor's newest sound whose pitch is read.
constexpr int windowMs = 50;

// The place of the recording whose pitch a stretch of sound has: measured on the recording as
// the program decodes it, at every 2 ms, as the pitch of the stretch that ends there, so that
// the place found is the place of the newest sample of a stretch heard. A stretch played at a
// speed holds that much more or less of the recording.
class PitchPlaces
{
public:
    PitchPlaces(const QList<qint16> &decoded, int rate, double stretchMs)
    {
        const qsizetype stretch = qsizetype(stretchMs * rate / 1000);
        for (qsizetype end = stretch; end <= decoded.size(); end += rate / 500) {
            m_places.push_back(double(end) * 1000 / rate);
            m_pitches.push_back(precisePitchOf(decoded.constData() + end - stretch, stretch, rate));
        }
    }
    bool isEmpty() const { return m_places.empty(); }
    // -1 when the pitch is not the recording's.
    double placeOf(double hz) const
    {
        const auto above = std::lower_bound(m_pitches.begin(), m_pitches.end(), hz);
        if (above == m_pitches.begin() || above == m_pitches.end())
            return -1;
        const size_t i = size_t(above - m_pitches.begin());
        const double part = (hz - m_pitches[i - 1]) / (m_pitches[i] - m_pitches[i - 1]);
        return m_places[i - 1] + part * (m_places[i] - m_places[i - 1]);
    }

private:
    std::vector<double> m_places, m_pitches;
};

void printSpread(const char *what, const std::vector<double> &values)
{
    const Spread spread = spreadOf(values);
    std::printf("%s, %zu looks: median %+.0f ms, middle half %+.0f to %+.0f ms, all %+.0f to "
                "%+.0f ms\n",
                what, spread.count, spread.median, spread.lowQuarter, spread.highQuarter,
                spread.lowest, spread.highest);
}

void printRounds(const char *what, const std::vector<double> &values, double paplay)
{
    std::printf("%s, median of %zu: %.0f ms (paplay's start %.0f ms, %+.0f ms)\n", what,
                values.size(), median(values), paplay, median(values) - paplay);
    for (size_t round = 0; round < values.size(); ++round)
        std::printf("  round %zu: %.0f ms\n", round + 1, values[round]);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication qt(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    TSoundEngine::setPluginPath(QStringLiteral(SORAVIN_PLUGIN));
    QTemporaryDir folder;
    QDir(folder.path()).mkpath("poslech");
    const QString tone = folder.filePath("poslech/audio.mp3");
    const QString wave = folder.filePath("tone.wav");
    for (const QString &file : {tone, wave}) {
        if (QProcess::execute("sox", {"-n", "-r", "44100", "-c", "2", file, "synth",
                                      QString::number(recordingSeconds), "sine", "300-2400", "vol",
                                      "0.5"}) != 0)
            return 1;
    }
    int rate = 0;
    const QList<qint16> decoded = decodedRecording(tone, &rate);
    const PitchPlaces atNormal(decoded, rate, windowMs);
    const PitchPlaces atSlow(decoded, rate, windowMs * 0.75);
    if (atNormal.isEmpty() || atSlow.isEmpty())
        return 1;
    auto listening = std::make_unique<Monitor>();
    Monitor &monitor = *listening;
    if (!monitor.started() || !QDir::setCurrent(folder.path()))
        return 1;
    TApplication application;
    application.setMessageSink([](const QString &, const QString &text) { Q_UNUSED(text); });
    Application->Initialize();
    createWindowSet();
    Application->ShowMainForm();
    if (!QTest::qWaitForWindowExposed(FormHlavni))
        return 1;
    // Made ready as the program does once its title window is up.
    TSoundEngine::instance().prepare();
    FormListen->Show();
    if (!QTest::qWaitForWindowExposed(FormListen))
        return 1;
    QTest::qWait(1500);

    TMediaPlayer *player = FormListen->MediaPlayer1;
    TPlayerButton *play = player->button(TPlayerButton::Glyph::Play);
    TPlayerButton *prev = player->button(TPlayerButton::Glyph::Prev);
    TPositionSlider *slider = FormListen->PositionBar1->slider();
    QAbstractButton *speedButton = FormListen->PositionBar1->speedButton();
    std::vector<double> program;
    std::vector<double> paplay;
    for (int round = 0; round < rounds; ++round) {
        QProcess other;
        paplay.push_back(toSound(monitor, [&] { other.start("paplay", {wave}); }));
        other.kill();
        other.waitForFinished(5000);
        QTest::qWait(300);
        program.push_back(toSound(monitor, [&] { QTest::mouseClick(play, Qt::LeftButton); }));
        QTest::mouseClick(prev, Qt::LeftButton);
        QTest::qWait(300);
    }

    // A move while playing 10 s in: the time from the move to the first 20 ms whose pitch is
    // that of the new place or of the second after it.
    const PitchPlaces atShort(decoded, rate, 20);
    const auto moveHeard = [&](qint64 toMs, const std::function<void()> &move) {
        player->seek(10000);
        QTest::mouseClick(play, Qt::LeftButton);
        QTest::qWait(1500);
        monitor.take();
        QElapsedTimer clock;
        clock.start();
        move();
        double heardMs = -1;
        QList<qint16> pending;
        const qsizetype window = monitorRate / 50;
        while (clock.elapsed() < 3000 && heardMs < 0) {
            pending += monitor.take();
            while (pending.size() >= window) {
                const double place = atShort.placeOf(precisePitchOf(pending.mid(0, window)));
                if (place >= double(toMs) - 100 && place <= double(toMs) + 1000) {
                    heardMs = double(clock.nsecsElapsed()) / 1e6;
                    break;
                }
                pending.remove(0, window);
            }
        }
        QTest::mouseClick(prev, Qt::LeftButton);
        QTest::qWait(300);
        return heardMs;
    };
    std::vector<double> homes, seeks;
    for (int round = 0; round < rounds; ++round) {
        homes.push_back(moveHeard(0, [&] {
            slider->setFocus();
            QTest::keyClick(slider, Qt::Key_Home);
        }));
        seeks.push_back(moveHeard(40000, [&] { player->seek(40000); }));
    }

    // The place the bar says against the place heard, looked at every 100 ms: the place whose
    // pitch the newest 50 ms at the monitor have, which is the place of its newest sample (and
    // the monitor hands on 20 ms or so late, which makes the bar seem that much ahead).
    // Positive: the bar is ahead of the sound.
    const auto look = [&](std::vector<double> &into) {
        QTest::qWait(100);
        const QList<qint16> got = monitor.take();
        const qint64 said = player->position();
        const qsizetype window = monitorRate * windowMs / 1000;
        if (got.size() < window)
            return;
        const PitchPlaces &places = player->speed() == 1 ? atNormal : atSlow;
        const double heardMs = places.placeOf(precisePitchOf(got.mid(got.size() - window)));
        if (heardMs >= 0)
            into.push_back(double(said) - heardMs);
    };
    // A minute of playing from 3 s.
    std::vector<double> steady;
    player->seek(3000);
    QTest::qWait(300);
    QTest::mouseClick(play, Qt::LeftButton);
    QTest::qWait(1000);
    monitor.take();
    for (int at = 0; at < 600; ++at)
        look(steady);
    QTest::mouseClick(prev, Qt::LeftButton);
    QTest::qWait(300);
    // The first half second after a change and the two and a half after it, in each round.
    std::vector<double> movedSoon, movedLater, slowedSoon, slowedLater;
    const auto afterChange = [&](const std::function<void()> &change, std::vector<double> &soon,
                                 std::vector<double> &later) {
        monitor.take();
        change();
        for (int at = 0; at < 30; ++at)
            look(at < 5 ? soon : later);
    };
    QTest::mouseClick(play, Qt::LeftButton);
    QTest::qWait(1000);
    for (int round = 0; round < rounds; ++round) {
        afterChange([&] { player->seek(5000 + 7000 * round % 50000); }, movedSoon, movedLater);
        afterChange([&] { QTest::mouseClick(speedButton, Qt::LeftButton); }, slowedSoon,
                    slowedLater);
        if (player->speed() != 0.75)
            return 1;
        QTest::mouseClick(speedButton, Qt::LeftButton);
        QTest::qWait(500);
    }
    QTest::mouseClick(prev, Qt::LeftButton);
    QTest::qWait(300);

    // The processor time of playing alone, at each speed: the monitor's reading of the output
    // would count too.
    listening.reset();
    const auto playFor20s = [&] {
        QTest::mouseClick(play, Qt::LeftButton);
        QTest::qWait(500);
        const Load load = loadOver(20);
        QTest::mouseClick(prev, Qt::LeftButton);
        // Play is pressable again once the player has reported the rewind.
        QTest::qWait(300);
        return load;
    };
    const Load normal = playFor20s();
    QTest::mouseClick(speedButton, Qt::LeftButton);
    QTest::qWait(300);
    const Load slower = playFor20s();
    if (player->speed() != 0.75)
        return 1;

    std::printf("sound server: %s\n",
                qPrintable(qEnvironmentVariable("SORAVIN_SOUND_SERVER", "pulseaudio")));
    std::printf("press to first sound, median of %d: program %.0f ms, paplay %.0f ms, "
                "difference %.0f ms\n",
                rounds, median(program), median(paplay), median(program) - median(paplay));
    for (int round = 0; round < rounds; ++round)
        std::printf("  round %d: program %.0f ms, paplay %.0f ms\n", round + 1, program[round],
                    paplay[round]);
    printRounds("Home on the bar while playing at 10 s, to the start heard", homes, median(paplay));
    printRounds("the player moved from 10 s to 40 s while playing, to 40 s heard", seeks,
                median(paplay));
    printSpread("the bar's place against the place heard, a minute of playing at 1x", steady);
    printSpread("  in the first 0.5 s after a move", movedSoon);
    printSpread("  0.5 to 3 s after a move", movedLater);
    printSpread("  in the first 0.5 s after the speed changed to 0.75x", slowedSoon);
    printSpread("  0.5 to 3 s after the speed changed to 0.75x", slowedLater);
    printLoad("of playback at 1x", normal);
    printLoad("of playback at 0.75x", slower);
    const auto heard = [](const std::vector<double> &all) {
        return std::none_of(all.begin(), all.end(), [](double ms) { return ms < 0; });
    };
    return heard(program) && heard(homes) && heard(seeks) ? 0 : 1;
}
