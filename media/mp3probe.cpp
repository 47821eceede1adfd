#include "media/mp3probe.h"

#include "text/regularfile.h"

#include <QFile>

#include <mpg123.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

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
bool readAt(int fd, off_t offset, char *into, size_t size)
{
    return offset >= 0 && ::pread(fd, into, size, offset) == ssize_t(size);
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
qint64 tagEndingAt(int fd, off_t end)
{
    char tail[32];
    if (end >= 128 && readAt(fd, end - 128, tail, 3) && std::memcmp(tail, "TAG", 3) == 0)
        return 128;
    if (end >= 32 && readAt(fd, end - 32, tail, 32) && std::memcmp(tail, "APETAGEX", 8) == 0) {
        // The size counts the items and the footer; bit 31 of the flags: a header comes first.
        const qint64 size = littleEndian32(tail + 12);
        const bool header = littleEndian32(tail + 20) & 0x80000000u;
        const qint64 whole = size + (header ? 32 : 0);
        return whole >= 32 && whole <= end ? whole : 0;
    }
    if (end >= 15 && readAt(fd, end - 15, tail, 15) && std::memcmp(tail + 6, "LYRICS200", 9) == 0) {
        qint64 size = 0;
        for (int i = 0; i < 6; ++i) {
            if (tail[i] < '0' || tail[i] > '9')
                return 0;
            size = size * 10 + (tail[i] - '0');
        }
        char begin[11];
        const qint64 whole = size + 15;
        if (whole > end || !readAt(fd, end - whole, begin, 11) ||
            std::memcmp(begin, "LYRICSBEGIN", 11) != 0)
            return 0;
        return whole;
    }
    if (end >= 20 && readAt(fd, end - 10, tail, 10) && std::memcmp(tail, "3DI", 3) == 0) {
        const qint64 size = syncsafe32(tail + 6);
        const qint64 whole = size + 20;
        char header[3];
        if (size < 0 || whole > end || !readAt(fd, end - whole, header, 3) ||
            std::memcmp(header, "ID3", 3) != 0)
            return 0;
        return whole;
    }
    return 0;
}

// Where the tags at the end of the file begin.
off_t endOfTags(int fd, off_t size)
{
    off_t end = size;
    // Each kind of tag comes once in practice; the bound keeps a crafted file from looping.
    for (int tags = 0; tags < 16; ++tags) {
        const qint64 tag = tagEndingAt(fd, end);
        if (tag == 0)
            break;
        end -= off_t(tag);
    }
    return end;
}

// Where the zero bytes before end begin: padding that some tools add after the last frame.
off_t startOfZeros(int fd, off_t end)
{
    char block[4096];
    while (end > 0) {
        const off_t from = std::max<off_t>(0, end - off_t(sizeof block));
        if (!readAt(fd, from, block, size_t(end - from)))
            return end;
        for (off_t at = end; at > from; --at) {
            if (block[at - from - 1] != 0)
                return at;
        }
        end = from;
    }
    return 0;
}

} // namespace

Mp3Probe probeMp3(const QString &path)
{
    using Result = Mp3Probe::Result;
    Mp3Probe probe;
    // Opened as every data file is: a pipe in place of the recording is refused, never
    // waited on.
    RegularFile file;
    const int opened = file.open(QFile::encodeName(path));
    if (opened != 0) {
        probe.result = opened == ENOENT || opened == ENOTDIR ? Result::Missing : Result::Unreadable;
        return probe;
    }
    const int fd = file.fd();
    const off_t fileSize = off_t(file.size());
    if (fileSize == 0) {
        probe.result = Result::Empty;
        return probe;
    }

    static const bool initialised = mpg123_init() == MPG123_OK;
    if (!initialised) {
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
    // Every frame is read, not decoded, up to the tags at the end of the file. A file cut
    // short ends in part of a frame: bytes after the last whole frame other than zeros. The
    // last frame may itself end in zero bytes, so the zeros are read with the frames.
    if (mpg123_open_feed(handle.get()) != MPG123_OK) {
        probe.result = Result::Unreadable;
        return probe;
    }
    long rate = 0;
    bool formatKnown = false;
    off_t wholeFramesEnd = 0;
    qint64 frames = 0;
    const off_t tagsStart = endOfTags(fd, fileSize);
    const off_t zerosStart = startOfZeros(fd, tagsStart);
    // Zero padding beyond the library's search for the next frame ends the frames there.
    const auto paddingFollows = [&] { return frames > 0 && wholeFramesEnd >= zerosStart; };
    off_t fed = 0;
    QByteArray piece(1 << 16, Qt::Uninitialized);
    for (;;) {
        const size_t want = size_t(std::min<off_t>(piece.size(), tagsStart - fed));
        const ssize_t got = want == 0 ? 0 : ::read(fd, piece.data(), want);
        if (got < 0 && errno == EINTR)
            continue;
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
            if (step != MPG123_OK && step != MPG123_NEW_FORMAT) {
                if (paddingFollows())
                    goto framesRead;
                probe.result = Result::NotMp3;
                return probe;
            }
            mpg123_frameinfo frame{};
            if (mpg123_info(handle.get(), &frame) != MPG123_OK) {
                probe.result = Result::NotMp3;
                return probe;
            }
            wholeFramesEnd = mpg123_framepos(handle.get()) + frame.framesize;
            ++frames;
        }
    }
framesRead:
    const off_t samples = mpg123_length(handle.get());
    if (!formatKnown || frames == 0 || samples <= 0) {
        probe.result = Result::NotMp3;
        return probe;
    }
    if (!paddingFollows()) {
        probe.result = Result::Truncated;
        return probe;
    }
    probe.result = Result::Playable;
    probe.lengthMs = qint64(samples) * 1000 / rate;
    return probe;
}
