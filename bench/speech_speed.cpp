// Two libraries that play speech slower at the same pitch, side by side on a recording:
// Sonic (made for speech) and SoundTouch. For each it writes the recording at 0.75 times
// speed as a WAV file, and prints the processor time it took, the length it gave, how far a
// steady 440 Hz tone moved in pitch, and how many samples go in before the first come out
// (what a change of speed or place waits for). bench/speech_speed.sh then has a speech
// recogniser write down each slowed recording.
//   build/bench/bench_speech_speed data/poslech/audio.mp3 OUT_FOLDER
#include "media/mp3decoder.h"
#include "media/mp3probe.h"

#include <QFile>
#include <QString>

#include <soundtouch/SoundTouch.h>

extern "C" {
#include <sonic.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

constexpr double slower = 0.75;
constexpr int piece = 1024;

// Takes samples in and gives what is ready; flush gives the rest at the end.
struct Stretcher
{
    const char *name;
    std::function<void(int rate)> begin;
    std::function<void(const qint16 *, int)> put;
    std::function<int(qint16 *, int)> take;
    std::function<void()> flush;
    std::function<void()> end;
};

Stretcher sonic()
{
    auto stream = std::make_shared<sonicStream>(nullptr);
    return {"sonic",
            [stream](int rate) {
                *stream = sonicCreateStream(rate, 1);
                sonicSetSpeed(*stream, float(slower));
            },
            [stream](const qint16 *samples, int count) {
                sonicWriteShortToStream(*stream, const_cast<short *>(samples), count);
            },
            [stream](qint16 *samples, int most) {
                return sonicReadShortFromStream(*stream, samples, most);
            },
            [stream] { sonicFlushStream(*stream); },
            [stream] { sonicDestroyStream(*stream); }};
}

Stretcher soundTouch()
{
    auto touch = std::make_shared<soundtouch::SoundTouch>();
    return {"soundtouch",
            [touch](int rate) {
                touch->setSampleRate(uint(rate));
                touch->setChannels(1);
                touch->setTempo(slower);
                // The settings SoundTouch advises for speech.
                touch->setSetting(SETTING_SEQUENCE_MS, 40);
                touch->setSetting(SETTING_SEEKWINDOW_MS, 15);
                touch->setSetting(SETTING_OVERLAP_MS, 8);
            },
            [touch](const qint16 *samples, int count) {
                std::vector<float> floats(static_cast<size_t>(count));
                for (int i = 0; i < count; ++i)
                    floats[size_t(i)] = samples[i] / 32768.0f;
                touch->putSamples(floats.data(), uint(count));
            },
            [touch](qint16 *samples, int most) {
                std::vector<float> floats(static_cast<size_t>(most));
                const int got = int(touch->receiveSamples(floats.data(), uint(most)));
                for (int i = 0; i < got; ++i)
                    samples[i] = qint16(std::lround(std::clamp(floats[size_t(i)], -1.0f, 1.0f) * 32767));
                return got;
            },
            [touch] { touch->flush(); },
            [touch] { touch->clear(); }};
}

struct Result
{
    std::vector<qint16> out;
    double seconds = 0;
    qint64 firstOutAfter = -1;
};

Result stretch(Stretcher &stretcher, const std::vector<qint16> &in, int rate)
{
    Result result;
    std::vector<qint16> ready(piece * 4);
    const std::clock_t start = std::clock();
    stretcher.begin(rate);
    for (size_t from = 0; from < in.size(); from += piece) {
        const int count = int(std::min<size_t>(piece, in.size() - from));
        stretcher.put(in.data() + from, count);
        for (int got; (got = stretcher.take(ready.data(), int(ready.size()))) > 0;) {
            if (result.firstOutAfter < 0)
                result.firstOutAfter = qint64(from) + count;
            result.out.insert(result.out.end(), ready.begin(), ready.begin() + got);
        }
    }
    stretcher.flush();
    for (int got; (got = stretcher.take(ready.data(), int(ready.size()))) > 0;)
        result.out.insert(result.out.end(), ready.begin(), ready.begin() + got);
    stretcher.end();
    result.seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
    return result;
}

double pitchOf(const std::vector<qint16> &samples, int rate)
{
    // The middle half, away from the library's start and end.
    const size_t from = samples.size() / 4, to = samples.size() * 3 / 4;
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    return crossings / 2.0 / (double(to - from) / rate);
}

void writeWav(const QString &path, const std::vector<qint16> &samples, int rate)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    auto put32 = [&](quint32 value) { file.write(reinterpret_cast<const char *>(&value), 4); };
    auto put16 = [&](quint16 value) { file.write(reinterpret_cast<const char *>(&value), 2); };
    const quint32 bytes = quint32(samples.size() * 2);
    file.write("RIFF");
    put32(36 + bytes);
    file.write("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(quint32(rate));
    put32(quint32(rate * 2));
    put16(2);
    put16(16);
    file.write("data");
    put32(bytes);
    file.write(reinterpret_cast<const char *>(samples.data()), bytes);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s RECORDING.mp3 OUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QString recording = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    const Mp3Probe probe = probeMp3(recording);
    Mp3Decoder decoder;
    if (probe.result != Mp3Probe::Result::Playable || !decoder.open(recording, probe.lengthMs) ||
        decoder.format().channels != 1) {
        std::fprintf(stderr, "cannot decode %s as a mono MP3\n", argv[1]);
        return 1;
    }
    const int rate = decoder.format().rate;
    std::vector<qint16> speech;
    std::vector<qint16> block(8192);
    for (qint64 got; (got = decoder.read(reinterpret_cast<char *>(block.data()), 16384)) > 0;)
        speech.insert(speech.end(), block.begin(), block.begin() + got / 2);
    std::vector<qint16> tone(size_t(rate) * 4);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = qint16(12000 * std::sin(2 * M_PI * 440 * double(i) / rate));

    const double heardSeconds = double(speech.size()) / rate;
    std::printf("%.1f s of speech at %d Hz, played at %.2f times speed\n", heardSeconds, rate, slower);
    std::printf("%-11s %14s %12s %12s %16s\n", "library", "cpu % of 0.75x", "length ×",
                "440 Hz tone", "first out after");
    for (Stretcher stretcher : {sonic(), soundTouch()}) {
        const Result slowed = stretch(stretcher, speech, rate);
        Stretcher again = stretcher.name == QByteArrayLiteral("sonic") ? sonic() : soundTouch();
        const Result toneSlowed = stretch(again, tone, rate);
        const double playSeconds = double(slowed.out.size()) / rate;
        std::printf("%-11s %13.2f%% %12.3f %9.1f Hz %13.0f ms\n", stretcher.name,
                    100 * slowed.seconds / playSeconds, double(slowed.out.size()) / double(speech.size()),
                    pitchOf(toneSlowed.out, rate), 1000.0 * double(slowed.firstOutAfter) / rate);
        writeWav(out + "/" + stretcher.name + ".wav", slowed.out, rate);
    }
    return 0;
}
