/*
 * Shapes how sound stops: it builds a faded ending as a block of samples, and holds closing
 * outputs until that ending has been played. An output given to the holder stays open over
 * repeated ticks; the first tick whose write succeeds queues silence behind the fade, and later
 * ones poll until the queue is empty or the output has died.
 */
#include "media/outputend.h"

#include <cmath>
#include <cstring>

QByteArray fadedOut(const QByteArray &sound, const QByteArray &lastFrame,
                    const TSoundFormat &format, qint64 ms)
{
    // The result is as long as ms asks, whatever sound holds.
    const qint64 frameBytes = format.bytesPerFrame();
    QByteArray faded(format.bytesFor(ms), '\0');
    const qint64 frames = faded.size() / frameBytes;
    const qint64 given = std::min<qint64>(sound.size() / frameBytes, frames);
    std::memcpy(faded.data(), sound.constData(), size_t(given * frameBytes));
    // Short of the fade: the last sample heard is held for the rest of it.
    const QByteArray held = given > 0 ? sound.mid((given - 1) * frameBytes, frameBytes) : lastFrame;
    if (held.size() == frameBytes) {
        for (qint64 i = given; i < frames; ++i)
            std::memcpy(faded.data() + i * frameBytes, held.constData(), size_t(frameBytes));
    } else {
        // No whole frame to hold, so the block stays silent at full length.
        return faded;
    }
    auto *samples = reinterpret_cast<qint16 *>(faded.data());
    for (qint64 i = 0; i < frames; ++i) {
        // The weight reaches exactly 0 on the last frame: four frames get 0.75, 0.5, 0.25 and 0.
        const double weight = double(frames - 1 - i) / double(frames);
        for (int c = 0; c < format.channels; ++c) {
            qint16 &sample = samples[i * format.channels + c];
            sample = qint16(std::lround(sample * weight));
        }
    }
    return faded;
}

void FadingOutputs::add(std::unique_ptr<TSoundStream> output, const TSoundFormat &format)
{
    if (output && output->alive())
        m_outputs.push_back({std::move(output), format, {}});
}

bool FadingOutputs::tick()
{
    std::erase_if(m_outputs, [](Fading &fading) {
        return !fading.output->alive() || fading.end.reached(*fading.output, fading.format);
    });
    return !m_outputs.empty();
}
