#include "media/playerfeed.h"

#include "media/mp3decoder.h"
#include "media/outputend.h"

#include <sonic.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// What is kept of the sound handed on: more than an output ever holds waiting.
constexpr qint64 recentMs = 1000;

} // namespace

void PlayerFeed::SonicDeleter::operator()(sonicStreamStruct *stream) const
{
    sonicDestroyStream(stream);
}

std::unique_ptr<PlayerFeed> PlayerFeed::open(const QString &path, qint64 lengthMs)
{
    auto decoder = std::make_unique<Mp3Decoder>();
    if (!decoder->open(path, lengthMs))
        return nullptr;
    return std::unique_ptr<PlayerFeed>(new PlayerFeed(std::move(decoder), lengthMs));
}

PlayerFeed::PlayerFeed(std::unique_ptr<Mp3Decoder> decoder, qint64 lengthMs)
    : m_decoder(std::move(decoder)), m_lengthMs(lengthMs)
{
    begin(0, 1);
}

PlayerFeed::~PlayerFeed() = default;

const TSoundFormat &PlayerFeed::format() const
{
    return m_decoder->format();
}

void PlayerFeed::begin(qint64 placeMs, double speed, const QByteArray &replaced)
{
    const TSoundFormat &format = this->format();
    m_decoder->seekMs(std::clamp<qint64>(placeMs, 0, m_lengthMs));
    m_firstFrame = m_decoder->frame();
    m_framesOut = 0;
    m_speed = speed > 0 ? speed : 1;
    m_flushed = false;
    m_stretcher.reset();
    if (m_speed != 1) {
        m_stretcher.reset(sonicCreateStream(format.rate, format.channels));
        if (m_stretcher)
            sonicSetSpeed(m_stretcher.get(), float(m_speed));
        else
            m_speed = 1;
    }
    m_fadeFrom = replaced.left(format.bytesFor(fadeMs));
    m_fadeFrom.truncate(m_fadeFrom.size() - m_fadeFrom.size() % format.bytesPerFrame());
    m_fadedFrames = 0;
    m_tail.clear();
}

bool PlayerFeed::madeAll() const
{
    if (!m_decoder->finished())
        return false;
    return !m_stretcher || (m_flushed && sonicSamplesAvailable(m_stretcher.get()) == 0);
}

bool PlayerFeed::ended() const
{
    return madeAll() && m_tail.isEmpty();
}

QByteArray PlayerFeed::next(qint64 maxBytes)
{
    const TSoundFormat &format = this->format();
    const qint64 frameBytes = format.bytesPerFrame();
    QByteArray piece(maxBytes - maxBytes % frameBytes, Qt::Uninitialized);
    qint64 size = 0;
    if (!m_stretcher) {
        size = decode(piece.data(), piece.size());
    } else {
        sonicStreamStruct *stretcher = m_stretcher.get();
        const int room = int(piece.size() / frameBytes);
        // What the stretcher has ready goes first; then it takes more of the recording, and
        // all it holds once the recording has ended.
        while (size == 0 && !madeAll()) {
            const int ready =
                sonicReadShortFromStream(stretcher, reinterpret_cast<short *>(piece.data()), room);
            if (ready > 0) {
                size = qint64(ready) * frameBytes;
                break;
            }
            if (m_decoder->finished()) {
                sonicFlushStream(stretcher);
                m_flushed = true;
                continue;
            }
            QByteArray decoded(piece.size(), Qt::Uninitialized);
            const qint64 got = decode(decoded.data(), decoded.size());
            if (got <= 0 && !m_decoder->finished())
                break;
            if (got > 0 &&
                !sonicWriteShortToStream(stretcher, reinterpret_cast<short *>(decoded.data()),
                                         int(got / frameBytes)))
                break;
        }
    }
    piece.truncate(size);
    fadeIn(piece.data(), piece.size());
    // The last fadeMs made waits for what follows it; at the recording's end it fades out.
    // Joined by appending to the tail, so that the samples start where the allocation does:
    // a prepend may leave them at an odd address, where they cannot be read as samples.
    QByteArray joined = std::exchange(m_tail, {});
    joined.append(piece);
    piece = std::move(joined);
    const qint64 fadeBytes = format.bytesFor(fadeMs);
    if (!madeAll()) {
        const qint64 keep = std::min<qint64>(fadeBytes, piece.size());
        m_tail = piece.right(keep);
        piece.chop(keep);
    } else {
        auto *samples = reinterpret_cast<qint16 *>(piece.data());
        const qint64 frames = piece.size() / frameBytes;
        const qint64 fadeFrames = fadeBytes / frameBytes;
        for (qint64 i = std::max<qint64>(0, frames - fadeFrames); i < frames; ++i) {
            const double weight = double(frames - 1 - i) / double(fadeFrames);
            for (int c = 0; c < format.channels; ++c) {
                qint16 &sample = samples[i * format.channels + c];
                sample = qint16(std::lround(sample * weight));
            }
        }
    }
    m_framesOut += piece.size() / frameBytes;
    m_recent.append(piece);
    const qint64 keep = format.bytesFor(recentMs);
    if (m_recent.size() > 2 * keep)
        m_recent.remove(0, m_recent.size() - keep);
    return piece;
}

qint64 PlayerFeed::decode(char *into, qint64 maxBytes)
{
    // The decoder may give nothing for a frame it skips; it has ended or given something after
    // a few tries.
    for (int tries = 0; tries < 8 && !m_decoder->finished(); ++tries) {
        const qint64 got = m_decoder->read(into, maxBytes);
        if (got > 0)
            return got;
    }
    return 0;
}

void PlayerFeed::fadeIn(char *data, qint64 size)
{
    const TSoundFormat &format = this->format();
    const qint64 fadeFrames = m_fadeFrom.size() / format.bytesPerFrame();
    if (m_fadedFrames >= fadeFrames)
        return;
    auto *samples = reinterpret_cast<qint16 *>(data);
    const auto *old = reinterpret_cast<const qint16 *>(m_fadeFrom.constData());
    const qint64 frames = std::min(fadeFrames - m_fadedFrames, size / format.bytesPerFrame());
    for (qint64 i = 0; i < frames; ++i, ++m_fadedFrames) {
        const double weight = double(m_fadedFrames) / double(fadeFrames);
        for (int c = 0; c < format.channels; ++c) {
            const qint64 at = m_fadedFrames * format.channels + c;
            qint16 &sample = samples[i * format.channels + c];
            sample = qint16(std::lround(old[at] * (1 - weight) + sample * weight));
        }
    }
}

qint64 PlayerFeed::placeHeard(qint64 waitingBytes) const
{
    const TSoundFormat &format = this->format();
    const qint64 heard = std::max<qint64>(0, m_framesOut - std::max<qint64>(0, waitingBytes) /
                                                               format.bytesPerFrame());
    const qint64 frame = m_firstFrame + qint64(std::llround(double(heard) * m_speed));
    return std::min(m_lengthMs, frame * 1000 / format.rate);
}

QByteArray PlayerFeed::waitingSound(qint64 waitingBytes) const
{
    const qint64 waiting = std::clamp<qint64>(waitingBytes, 0, m_recent.size());
    return m_recent.mid(m_recent.size() - waiting, format().bytesFor(fadeMs));
}

QByteArray PlayerFeed::fadeOut(qint64 waitingBytes) const
{
    return fadedOut(waitingSound(waitingBytes), m_recent.right(format().bytesPerFrame()), format(),
                    fadeMs);
}

QByteArray PlayerFeed::silence() const
{
    return QByteArray(format().bytesFor(fadeMs), '\0');
}
