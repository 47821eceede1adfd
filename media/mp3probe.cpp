#include "media/mp3probe.h"

#include "system/files.h"
#include "system/regularfile.h"
#include "system/systemerror.h"

#include <QFile>

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace {

struct HandleDeleter
{
    void operator()(mpg123_handle *handle) const
    {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};

// Reads size bytes at offset; false when the file has not that many there.
bool readAt(RegularFile &file, off_t offset, char *into, size_t size)
{
    return file.readAt(offset, into, qint64(size));
}

quint32 littleEndian32(const char *bytes)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes);
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

// An ID3v2 size: four bytes of seven bits each.
qint64 syncsafe32(const char *bytes)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes);
    if ((b[0] | b[1] | b[2] | b[3]) & 0x80)
        return -1;
    return qint64(b[0]) << 21 | qint64(b[1]) << 14 | qint64(b[2]) << 7 | qint64(b[3]);
}

// The size of the tag that ends at end, or 0 when none does. Taggers append their tags after
// the last frame: ID3v1 (128 bytes from "TAG"), APEv2 (a footer "APETAGEX" that gives the
// size, with or without a header before the items), Lyrics3v2 (ends in a six-digit size and
// "LYRICS200") and ID3v2 with its footer ("3DI").
qint64 tagEndingAt(RegularFile &file, off_t end)
{
    char tail[32];
    if (end >= 128 && readAt(file, end - 128, tail, 3) && std::memcmp(tail, "TAG", 3) == 0)
        return 128;
    if (end >= 32 && readAt(file, end - 32, tail, 32) && std::memcmp(tail, "APETAGEX", 8) == 0) {
        // The size counts the items and the footer; bit 31 of the flags: a header comes first.
        const qint64 size = littleEndian32(tail + 12);
        const bool header = littleEndian32(tail + 20) & 0x80000000u;
        const qint64 whole = size + (header ? 32 : 0);
        return whole >= 32 && whole <= end ? whole : 0;
    }
    if (end >= 15 && readAt(file, end - 15, tail, 15) &&
        std::memcmp(tail + 6, "LYRICS200", 9) == 0) {
        qint64 size = 0;
        for (int i = 0; i < 6; ++i) {
            if (tail[i] < '0' || tail[i] > '9')
                return 0;
            size = size * 10 + (tail[i] - '0');
        }
        char begin[11];
        const qint64 whole = size + 15;
        if (whole > end || !readAt(file, end - whole, begin, 11) ||
            std::memcmp(begin, "LYRICSBEGIN", 11) != 0)
            return 0;
        return whole;
    }
    if (end >= 20 && readAt(file, end - 10, tail, 10) && std::memcmp(tail, "3DI", 3) == 0) {
        const qint64 size = syncsafe32(tail + 6);
        const qint64 whole = size + 20;
        char header[3];
        if (size < 0 || whole > end || !readAt(file, end - whole, header, 3) ||
            std::memcmp(header, "ID3", 3) != 0)
            return 0;
        return whole;
    }
    return 0;
}

// Where the tags at the end of the file begin.
off_t endOfTags(RegularFile &file, off_t size)
{
    off_t end = size;
    // Each kind of tag comes once in practice; the bound keeps a crafted file from looping.
    for (int tags = 0; tags < 16; ++tags) {
        const qint64 tag = tagEndingAt(file, end);
        if (tag == 0)
            break;
        end -= off_t(tag);
    }
    return end;
}

// Where the zero bytes before end begin: padding that some tools add after the last frame.
off_t startOfZeros(RegularFile &file, off_t end)
{
    char block[4096];
    while (end > 0) {
        const off_t from = std::max<off_t>(0, end - off_t(sizeof block));
        if (!readAt(file, from, block, size_t(end - from)))
            return end;
        for (off_t at = end; at > from; --at) {
            if (block[at - from - 1] != 0)
                return at;
        }
        end = from;
    }
    return 0;
}

// What every frame of one recording shares: its MPEG version, layer and sampling rate, and
// whether it is mono (a stereo recording may switch between stereo and joint stereo).
struct StreamKind
{
    int version = -1; // enum mpg123_version
    int layer = 0;
    long rate = 0;
    bool mono = false;
    bool operator==(const StreamKind &) const = default;
};

int samplesPerFrame(const StreamKind &kind)
{
    return kind.layer == 1 ? 384 : kind.layer == 2 || kind.version == MPG123_1_0 ? 1152 : 576;
}

StreamKind kindOf(const mpg123_frameinfo &frame)
{
    return {int(frame.version), frame.layer, frame.rate, frame.mode == MPG123_M_MONO};
}

// The four bytes that begin a frame, read as the decoder reads them.
struct FrameHeader
{
    StreamKind kind;
    qint64 size = 0; // 0 for a frame of free bitrate, whose size its header does not give
    int samples = 0;
};

std::optional<FrameHeader> frameHeader(const unsigned char *b)
{
    if (b[0] != 0xff || (b[1] & 0xe0) != 0xe0)
        return std::nullopt;
    const int versionBits = (b[1] >> 3) & 3;
    const int layerBits = (b[1] >> 1) & 3;
    const int bitrateIndex = b[2] >> 4;
    const int rateIndex = (b[2] >> 2) & 3;
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt;
    static const int kbps[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static const long rates[3] = {44100, 48000, 32000};
    const bool mpeg1 = versionBits == 3;
    const int layer = 4 - layerBits;
    FrameHeader header;
    header.kind.version = mpeg1 ? MPG123_1_0 : versionBits == 2 ? MPG123_2_0 : MPG123_2_5;
    header.kind.layer = layer;
    header.kind.rate = rates[rateIndex] >> (mpeg1 ? 0 : versionBits == 2 ? 1 : 2);
    header.kind.mono = (b[3] >> 6) == 3;
    header.samples = samplesPerFrame(header.kind);
    const qint64 bitrate = qint64(kbps[mpeg1 ? 0 : 1][layer - 1][bitrateIndex]) * 1000;
    const int padding = (b[2] >> 1) & 1;
    if (bitrate == 0)
        header.size = 0;
    else if (layer == 1)
        header.size = (12 * bitrate / header.kind.rate + padding) * 4;
    else
        header.size = header.samples / 8 * bitrate / header.kind.rate + padding;
    return header;
}

// Where the first frame begins: after the ID3v2 tags at the start of the file.
off_t afterLeadingTags(RegularFile &file)
{
    off_t at = 0;
    char tag[10];
    for (int tags = 0;
         tags < 16 && readAt(file, at, tag, sizeof tag) && std::memcmp(tag, "ID3", 3) == 0;
         ++tags) {
        const qint64 size = syncsafe32(tag + 6);
        if (size < 0)
            break;
        at += off_t(10 + size + ((tag[5] & 0x10) ? 10 : 0));
    }
    return at;
}

quint32 bigEndian32(const unsigned char *b)
{
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
}

// The number of frames that the first frame says the recording has, or -1 when it says none.
// Encoders that write the length of a recording in its first frame write a Xing (or Info)
// header after the side information, or a VBRI header 32 bytes after the frame header.
qint64 framesPromised(RegularFile &file, off_t first)
{
    unsigned char frame[64];
    if (!readAt(file, first, reinterpret_cast<char *>(frame), sizeof frame))
        return -1;
    const std::optional<FrameHeader> header = frameHeader(frame);
    if (!header || header->kind.layer != 3)
        return -1;
    const bool mpeg1 = header->kind.version == MPG123_1_0;
    const int sideInformation =
        mpeg1 ? (header->kind.mono ? 17 : 32) : (header->kind.mono ? 9 : 17);
    for (const int at : {4 + sideInformation, 4 + 2 + sideInformation}) {
        if (at + 12 > int(sizeof frame))
            continue;
        if (std::memcmp(frame + at, "Xing", 4) != 0 && std::memcmp(frame + at, "Info", 4) != 0)
            continue;
        // Bit 0 of the flags: the number of frames comes first after them.
        if ((bigEndian32(frame + at + 4) & 1) == 0)
            return -1;
        return bigEndian32(frame + at + 8);
    }
    // VBRI: version, delay, quality, bytes, then the number of frames. Encoders differ on
    // whether it counts the VBRI frame itself, so one frame fewer is taken as all of them.
    if (std::memcmp(frame + 36, "VBRI", 4) == 0)
        return std::max<qint64>(0, qint64(bigEndian32(frame + 36 + 14)) - 1);
    return -1;
}

} // namespace

bool mpg123Ready()
{
    static const bool initialised = mpg123_init() == MPG123_OK;
    return initialised;
}

Mp3Probe probeMp3(const QString &path)
{
    using Result = Mp3Probe::Result;
    Mp3Probe probe;
    // Opened as every data file is: a pipe in place of the recording is refused, never
    // waited on.
    RegularFile file;
    const int opened = file.open(systemPath(path));
    if (opened != 0) {
        probe.result = isMissingError(opened) ? Result::Missing : Result::Unreadable;
        return probe;
    }
    const off_t fileSize = off_t(file.size());
    if (fileSize == 0) {
        probe.result = Result::Empty;
        return probe;
    }

    if (!mpg123Ready()) {
        probe.result = Result::Unreadable;
        return probe;
    }
    int error = MPG123_OK;
    const std::unique_ptr<mpg123_handle, HandleDeleter> handle(mpg123_new(nullptr, &error));
    if (!handle) {
        probe.result = Result::Unreadable;
        return probe;
    }
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Garbage is not searched through for long: a file that is not MP3 fails quickly.
    mpg123_param(handle.get(), MPG123_RESYNC_LIMIT, 2048, 0.0);
    // The file is handed to the library in large pieces (its own reader makes a small read
    // for every frame, which costs more than the rest of start-up's work on the recording).
    // Every frame is read, not decoded, up to the tags at the end of the file; zero bytes
    // are read with the frames, as the last frame may itself end in them.
    //
    // The recording is the run of whole frames from its start. Bytes after it that are no
    // frame (a stray byte, junk, a tag not known here, zero padding) are not played and are
    // ignored; the library, searching through them for a next frame, may take a few of them
    // for a frame, so a frame found after bytes that are no frame only counts once the
    // frame after it follows directly. The recording is cut short where its file ends inside
    // a frame, or where it has fewer frames than its first frame says it has.
    if (mpg123_open_feed(handle.get()) != MPG123_OK) {
        probe.result = Result::Unreadable;
        return probe;
    }
    const off_t tagsStart = endOfTags(file, fileSize);
    bool formatKnown = false;
    StreamKind kind;
    off_t wholeFramesEnd = -1; // where the last frame counted ends; -1 before the first
    qint64 wholeFrames = 0;    // frames counted, with those read before the first one seen
    off_t candidateEnd = -1;   // a frame after bytes that were no frame, not counted yet
    off_t fed = 0;
    QByteArray piece(1 << 16, Qt::Uninitialized);
    for (bool more = true; more;) {
        const size_t want = size_t(std::min<off_t>(piece.size(), tagsStart - fed));
        int readError = 0;
        const qint64 got = want == 0 ? 0 : file.read(piece.data(), qint64(want), &readError);
        if (got < 0) {
            probe.result = Result::Unreadable;
            return probe;
        }
        if (got == 0)
            break;
        fed += got;
        if (mpg123_feed(handle.get(), reinterpret_cast<const unsigned char *>(piece.constData()),
                        size_t(got)) != MPG123_OK) {
            probe.result = Result::Unreadable;
            return probe;
        }
        for (;;) {
            if (!formatKnown) {
                long rate = 0;
                int channels = 0;
                int encoding = 0;
                const int format = mpg123_getformat(handle.get(), &rate, &channels, &encoding);
                if (format == MPG123_NEED_MORE)
                    break;
                if (format != MPG123_OK || rate <= 0) {
                    probe.result = Result::NotMp3;
                    return probe;
                }
                formatKnown = true;
            }
            const int step = mpg123_framebyframe_next(handle.get());
            if (step == MPG123_NEED_MORE)
                break;
            mpg123_frameinfo frame{};
            if ((step != MPG123_OK && step != MPG123_NEW_FORMAT) ||
                mpg123_info(handle.get(), &frame) != MPG123_OK) {
                // Nothing more the library takes for a frame: the rest is not searched.
                more = false;
                break;
            }
            const off_t at = mpg123_framepos(handle.get());
            const off_t end = at + frame.framesize;
            if (wholeFramesEnd < 0) {
                // The first frame seen follows those the library read to learn the format;
                // it numbers frames from 0.
                kind = kindOf(frame);
                wholeFrames = qint64(mpg123_tellframe(handle.get())) + 1;
                wholeFramesEnd = end;
            } else if (kindOf(frame) != kind) {
                candidateEnd = -1;
            } else if (at == wholeFramesEnd) {
                ++wholeFrames;
                wholeFramesEnd = end;
            } else if (at == candidateEnd) {
                wholeFrames += 2;
                wholeFramesEnd = end;
                candidateEnd = -1;
            } else {
                candidateEnd = end;
            }
        }
    }
    if (!formatKnown || wholeFramesEnd < 0) {
        probe.result = Result::NotMp3;
        return probe;
    }
    // What follows the recording: nothing, zeros, a frame cut short, or bytes that are no frame.
    const off_t rest = tagsStart - wholeFramesEnd;
    unsigned char next[4] = {};
    if (rest > 0 && !readAt(file, wholeFramesEnd, reinterpret_cast<char *>(next),
                            size_t(std::min<off_t>(rest, 4)))) {
        probe.result = Result::Unreadable;
        return probe;
    }
    if (rest >= 4) {
        const std::optional<FrameHeader> header = frameHeader(next);
        if (header && header->kind == kind && (header->size == 0 || header->size > rest)) {
            probe.result = Result::Truncated;
            return probe;
        }
    } else if (rest >= 2 && next[0] == 0xff) {
        // A file that ends inside the header of a frame: as much of it as there is matches.
        unsigned char whole[4] = {next[0], next[1], rest == 3 ? next[2] : (unsigned char)0x90, 0};
        const std::optional<FrameHeader> header = frameHeader(whole);
        if (header && header->kind.version == kind.version && header->kind.layer == kind.layer &&
            (rest == 2 || header->kind.rate == kind.rate)) {
            probe.result = Result::Truncated;
            return probe;
        }
    }
    // A few frames found in bytes that are no recording do not make one: noise has them.
    constexpr qint64 fewestFrames = 8;
    if (wholeFrames < fewestFrames && startOfZeros(file, tagsStart) > wholeFramesEnd) {
        probe.result = Result::NotMp3;
        return probe;
    }
    const qint64 promised = framesPromised(file, afterLeadingTags(file));
    if (promised > wholeFrames) {
        probe.result = Result::Truncated;
        return probe;
    }

    // The length the library plays: whole frames, less the encoder's delay and padding
    // where the first frame gives them (the padding only when all the frames are there).
    qint64 samples = wholeFrames * samplesPerFrame(kind);
    long delay = -1;
    long padding = -1;
    double unused = 0;
    if (promised >= 0 &&
        mpg123_getstate(handle.get(), MPG123_ENC_DELAY, &delay, &unused) == MPG123_OK && delay > 0)
        samples -= delay;
    if (promised == wholeFrames &&
        mpg123_getstate(handle.get(), MPG123_ENC_PADDING, &padding, &unused) == MPG123_OK &&
        padding > 0)
        samples -= padding;
    if (samples <= 0 || kind.rate <= 0) {
        probe.result = Result::NotMp3;
        return probe;
    }
    probe.result = Result::Playable;
    probe.lengthMs = samples * 1000 / kind.rate;
    return probe;
}
