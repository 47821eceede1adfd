// The transcript on a real sound server: the Listening window in a copy of the sample data
// folder, with the real sound plugin and the transcript shown.
// - Click to sound: from stopped, a click on a sentence to the first sound of it at the
//   output's monitor, against paplay of a tone in the same run; the sentence's own quiet start
//   (from its start in the timings to its first sample as loud as the monitor's threshold) is
//   taken off and said.
// - Light latency: the recording plays on from a place for a minute; for every sentence that
//   begins meanwhile, when the follower lit it against when its first sound reached the
//   monitor (negative: lit before heard).
// - The lit sentence against the one heard: every 4 s of that minute, the sentence lit
//   against the sentence whose place the monitor heard then (the place found by laying the
//   monitor's sound along the decoded recording, recordingplace.h; the sentence heard is the
//   last one begun by then, as the follower lights it).
// Run it in a desktop session (PipeWire gives true figures; PulseAudio's null output hands its
// monitor over late):
//   SORAVIN_SOUND_SERVER=pipewire tests/session.sh build/bench/bench_transcript_sound [ROUNDS]
#include "listening/unlisten.h"
#include "media/recordingdevice.h"
#include "media/soundengine.h"
#include "system/soundoutput.h"
#include "media/soundrecorder.h"
#include "recordingplace.h"
#include "soundbench.h"
#include "testsupport.h"
#include "toolkit/controls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QTextCursor>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The clicks of the first measure: the sentences' first words and their starts in
// data/poslech/audio.vtt.
struct Sentence
{
    const char *words;
    qint64 startMs;
};
const Sentence clicked[] = {
    {"My guest today", 7435},          {"I was an exchange", 27185},
    {"Their daughter Emily", 36140},   {"It started very", 56840},
    {"Then we had seven", 69830},      {"I chose photography", 92045},
    {"She has just come back", 13820},
};

QPlainTextEdit *editor()
{
    return FormListen->Memo1->editor();
}

// Clicks the middle of a sentence's first words, scrolled into view first.
bool clickOn(const QString &words)
{
    const qsizetype at = editor()->toPlainText().indexOf(words);
    if (at < 0)
        return false;
    QTextCursor cursor(editor()->document());
    cursor.setPosition(int(at + words.size() / 2));
    editor()->setTextCursor(cursor);
    editor()->ensureCursorVisible();
    settle();
    QTest::mouseClick(editor()->viewport(), Qt::LeftButton, {},
                      editor()->cursorRect(cursor).center());
    return true;
}

// Where the first sample at least as loud as the monitor's threshold comes after a place.
qint64 firstLoudMs(const QList<qint16> &samples, int rate, qint64 fromMs)
{
    for (qsizetype i = qsizetype(fromMs * rate / 1000); i < samples.size(); ++i) {
        if (std::abs(samples[i]) >= soundThreshold)
            return i * 1000 / rate;
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication qt(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    TSoundEngine::setBackendFactory({});
    TSoundEngine::setPluginPath(QStringLiteral(SORAVIN_PLUGIN));
    TRecordingDevice::setOutputCheck(hasSoundOutput);
    TSoundRecorder::setFactory({});

    DataFolder folder;
    folder.copySampleData();
    int rate = 0;
    const QList<qint16> decoded = decodedRecording(folder.path() + "/poslech/audio.mp3", &rate);
    const Envelope recording = envelopeOf(decoded, rate);
    const QString wave = folder.path() + "/tone.wav";
    if (decoded.isEmpty() || QProcess::execute("sox", {"-n", "-r", "44100", "-c", "2", wave,
                                                       "synth", "3", "sine", "440", "vol", "0.5"}))
        return 1;
    Monitor monitor;
    if (!monitor.started())
        return 1;
    StartedProgram program(folder.path());
    // Made ready as the program does once its title window is up.
    TSoundEngine::instance().prepare();
    FormListen->Show();
    if (!QTest::qWaitForWindowExposed(FormListen))
        return 1;
    QTest::mouseClick(FormListen->BitBtn1, Qt::LeftButton);
    QTest::qWait(1500);
    TMediaPlayer *player = FormListen->MediaPlayer1;
    TTranscriptFollower *follower = FormListen->Follower1;

    // Click to sound.
    std::vector<double> program_, paplay, lead;
    for (int round = 0; round < rounds; ++round) {
        const Sentence &sentence = clicked[round % std::size(clicked)];
        QProcess player_;
        monitor.silentFor(400);
        QElapsedTimer clock;
        clock.start();
        player_.start("paplay", {wave});
        paplay.push_back(
            monitor.awaitSound(5000, 1).isEmpty() ? -1 : double(clock.nsecsElapsed()) / 1e6);
        player_.kill();
        player_.waitForFinished(5000);
        QTest::qWait(300);
        monitor.silentFor(400);
        clock.start();
        if (!clickOn(QString::fromLatin1(sentence.words)))
            return 1;
        const double heard =
            monitor.awaitSound(5000, 1).isEmpty() ? -1 : double(clock.nsecsElapsed()) / 1e6;
        const qint64 quiet = firstLoudMs(decoded, rate, sentence.startMs) - sentence.startMs;
        program_.push_back(heard < 0 ? -1 : heard - double(quiet));
        lead.push_back(double(quiet));
        player->Previous();
        QTest::qWait(500);
    }

    // A minute from 40 s: the light of each sentence and its first sound at the monitor.
    struct Block
    {
        qint64 atNs;   // when it came
        qsizetype end; // the samples heard so far, with it
    };
    std::vector<Block> blocks;
    struct Light
    {
        qint64 atNs;
        qsizetype place;
        qint64 saidMs; // the player's place then
    };
    std::vector<Light> lights;
    std::vector<std::pair<qint64, qsizetype>> looks; // every 4 s: when, the place lit
    QList<qint16> heard;
    QElapsedTimer clock;
    // The sentence lit is looked at every 5 ms or so, as the monitor is read: the follower
    // lights at the player's reports and in between.
    auto lookAtLight = [&] {
        const qsizetype lit = follower->litPlace();
        if (lights.empty() || lights.back().place != lit)
            lights.push_back({clock.nsecsElapsed(), lit, player->position()});
    };
    const qint64 fromMs = 40000;
    player->seek(fromMs);
    QTest::qWait(300);
    monitor.take();
    clock.start();
    player->Play();
    qint64 nextLook = 4000;
    while (clock.elapsed() < 60000) {
        lookAtLight();
        heard += monitor.take();
        lookAtLight();
        blocks.push_back({clock.nsecsElapsed(), heard.size()});
        if (clock.elapsed() >= nextLook) {
            looks.emplace_back(clock.nsecsElapsed(), follower->litPlace());
            nextLook += 4000;
        }
    }
    player->Previous();
    const Envelope heardEnvelope = envelopeOf(heard, monitorRate);
    const qsizetype perFrame = qsizetype(monitorRate) * envelopeFrameMs / 1000;
    // When the sample heard at a frame of the envelope came.
    auto cameAt = [&](qsizetype frame) -> qint64 {
        const qsizetype sample = frame * perFrame;
        const auto block = std::lower_bound(blocks.begin(), blocks.end(), sample + 1,
                                            [](const Block &b, qsizetype s) { return b.end < s; });
        return block == blocks.end() ? -1 : block->atNs;
    };
    // The recording's place heard at a frame of the envelope: the second before it laid along
    // the recording near where playing on from the start would put it.
    const std::optional<qsizetype> lag = lastPlayedLag(recording, heardEnvelope);
    if (!lag)
        return 1;
    auto placeAt = [&](qsizetype frame, qsizetype second) -> qsizetype {
        const qsizetype from = std::max<qsizetype>(0, frame - second);
        qsizetype best = -1;
        double likeness = -2;
        for (qsizetype shift = -30; shift <= 30; ++shift) {
            const qsizetype place = from + *lag + shift;
            if (place < 0 || place + (frame - from) > recording.size())
                continue;
            const double alikeness = alike(recording, place, heardEnvelope, from, frame - from);
            if (alikeness > likeness) {
                likeness = alikeness;
                best = place + (frame - from);
            }
        }
        return likeness >= 0.7 ? best : -1;
    };

    const QList<TCuePlace> &places = follower->places();
    std::vector<double> latencies, fromStarts;
    std::printf("sentence lit against its first sound at the monitor (place, ms):\n");
    for (qsizetype place = 0; place < places.size(); ++place) {
        const qint64 startMs = places[place].startMs;
        if (startMs <= fromMs + 500 || startMs > fromMs + 55000)
            continue;
        const auto light = std::find_if(lights.begin(), lights.end(),
                                        [&](const Light &l) { return l.place == place; });
        // Its first sound heard: where the half second from it follows the recording best, near
        // where playing on puts it.
        const qint64 soundMs = firstSoundFrom(recording, startMs);
        const qsizetype speech = qsizetype(soundMs / envelopeFrameMs);
        qsizetype at = -1;
        double likeness = -2;
        for (qsizetype near = speech - *lag - 30; near <= speech - *lag + 30; ++near) {
            if (near < 0 || near + 50 > heardEnvelope.size())
                continue;
            const double alikeness = alike(recording, speech, heardEnvelope, near, 50);
            if (alikeness > likeness) {
                likeness = alikeness;
                at = near;
            }
        }
        if (light == lights.end() || at < 0 || likeness < 0.7) {
            std::printf("  %lld ms: %s (alike %.2f)\n", qlonglong(startMs),
                        light == lights.end() ? "never lit" : "its sound not found", likeness);
            continue;
        }
        const double latency = double(light->atNs - cameAt(at)) / 1e6;
        latencies.push_back(latency);
        // The sentence's start itself, before its first sound, heard at the monitor.
        const qsizetype startAt = at - (soundMs - startMs) / envelopeFrameMs;
        const double fromStart =
            double(light->atNs - cameAt(std::max<qsizetype>(0, startAt))) / 1e6;
        fromStarts.push_back(fromStart);
        std::printf("  %lld ms (first sound at %lld ms): lit %+.0f ms after its first sound was "
                    "heard, %+.0f ms after its start was (the player said %lld ms)\n",
                    qlonglong(startMs), qlonglong(soundMs), latency, fromStart,
                    qlonglong(light->saidMs));
    }

    int agree = 0;
    std::printf("the sentence lit against the sentence heard, every 4 s:\n");
    for (const auto &[atNs, lit] : looks) {
        const auto block = std::lower_bound(blocks.begin(), blocks.end(), atNs,
                                            [](const Block &b, qint64 ns) { return b.atNs < ns; });
        const qsizetype frame = (block == blocks.end() ? heard.size() : block->end) / perFrame;
        const qsizetype place = placeAt(frame, 100);
        const qint64 ms = place * envelopeFrameMs;
        qsizetype heardPlace = -1;
        for (qsizetype p = 0; p < places.size(); ++p) {
            if (places[p].startMs <= ms)
                heardPlace = p;
        }
        const bool same = place >= 0 && heardPlace == lit;
        agree += same;
        const qint64 nextStart =
            heardPlace + 1 < places.size() ? places[heardPlace + 1].startMs : -1;
        std::printf("  %5.1f s: heard %lld ms (sentence of %lld ms, the next at %lld ms), lit the "
                    "sentence of %lld ms: %s\n",
                    double(atNs) / 1e9, qlonglong(ms),
                    qlonglong(heardPlace < 0 ? -1 : places[heardPlace].startMs),
                    qlonglong(nextStart), qlonglong(lit < 0 ? -1 : places[lit].startMs),
                    same ? "the same" : "NOT the same");
    }

    std::printf("click on a sentence to its first sound, median of %d: program %.0f ms, paplay "
                "%.0f ms, difference %.0f ms\n",
                rounds, median(program_), median(paplay), median(program_) - median(paplay));
    for (int round = 0; round < rounds; ++round)
        std::printf(
            "  round %d: program %.0f ms (%.0f ms to the first loud sample, less the sentence's "
            "quiet start of %.0f ms), paplay %.0f ms\n",
            round + 1, program_[size_t(round)], program_[size_t(round)] + lead[size_t(round)],
            lead[size_t(round)], paplay[size_t(round)]);
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty())
        std::printf("light after first sound, %zu sentences: median %+.0f ms, all %+.0f to %+.0f "
                    "ms\n",
                    latencies.size(), median(latencies), latencies.front(), latencies.back());
    std::sort(fromStarts.begin(), fromStarts.end());
    if (!fromStarts.empty())
        std::printf("light after the sentence's start was heard: median %+.0f ms, all %+.0f to "
                    "%+.0f ms\n",
                    median(fromStarts), fromStarts.front(), fromStarts.back());
    std::printf("lit sentence the one heard: %d of %zu looks\n", agree, looks.size());
    return 0;
}
