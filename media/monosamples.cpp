#include "media/monosamples.h"

#include "media/mp3decoder.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <numbers>

QByteArray decodedMono(const QString &path, qint64 lengthMs, int rate)
{
    Mp3Decoder decoder;
    if (!decoder.open(path, lengthMs))
        return {};
    const TSoundFormat format = decoder.format();
    QList<float> mono;
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    while (!decoder.finished()) {
        const qint64 got = decoder.read(chunk.data(), chunk.size());
        if (got <= 0)
            break;
        const auto *samples = reinterpret_cast<const qint16 *>(chunk.constData());
        for (qint64 i = 0; i + format.channels <= got / 2; i += format.channels) {
            float sum = 0;
            for (int c = 0; c < format.channels; ++c)
                sum += samples[i + c];
            mono += sum / float(format.channels);
        }
    }
    const double step = double(format.rate) / rate;
    const double cutoff = std::min(1.0, 1.0 / step) * 0.9;
    constexpr int halfTaps = 16;
    const qsizetype outputs = qsizetype(double(mono.size()) / step);
    QByteArray out(outputs * 2, Qt::Uninitialized);
    auto *to = reinterpret_cast<qint16 *>(out.data());
    for (qsizetype k = 0; k < outputs; ++k) {
        const double t = double(k) * step;
        const qsizetype centre = qsizetype(t);
        double sum = 0;
        for (qsizetype j = centre - halfTaps + 1; j <= centre + halfTaps; ++j) {
            if (j < 0 || j >= mono.size())
                continue;
            const double x = t - double(j);
            const double sinc = x == 0 ? 1 : std::sin(std::numbers::pi * cutoff * x) / (std::numbers::pi * cutoff * x);
            const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * x / halfTaps);
            sum += mono[j] * cutoff * sinc * window;
        }
        to[k] = qint16(std::clamp(std::lround(sum), -32768L, 32767L));
    }
    return out;
}

QByteArray waveFile(const QByteArray &samples, int rate)
{
    QByteArray wave;
    auto put32 = [&wave](quint32 v) {
        for (int i = 0; i < 4; ++i)
            wave += char(v >> (8 * i) & 0xFF);
    };
    auto put16 = [&wave](quint16 v) {
        wave += char(v & 0xFF);
        wave += char(v >> 8);
    };
    wave += "RIFF";
    put32(quint32(36 + samples.size()));
    wave += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    wave += "data";
    put32(quint32(samples.size()));
    return wave + samples;
}
