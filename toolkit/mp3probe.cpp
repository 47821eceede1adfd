#include "toolkit/mp3probe.h"

#include <QFile>

#include <fcntl.h>
#include <mpg123.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

struct OpenFile
{
    int fd = -1;
    ~OpenFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Whether the file holds an ID3 version 1 tag at offset.
bool hasTagAt(int fd, off_t offset)
{
    char tag[3] = {};
    return ::pread(fd, tag, sizeof tag, offset) == 3 && tag[0] == 'T' && tag[1] == 'A' &&
           tag[2] == 'G';
}

} // namespace

Mp3Probe probeMp3(const QString &path)
{
    using Result = Mp3Probe::Result;
    Mp3Probe probe;
    // Not blocking on open, so that a pipe in place of the recording cannot hang the program;
    // the check below refuses anything but a regular file.
    const OpenFile file{
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    const int fd = file.fd;
    if (fd < 0) {
        probe.result = errno == ENOENT || errno == ENOTDIR ? Result::Missing : Result::Unreadable;
        return probe;
    }
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        probe.result = Result::Unreadable;
        return probe;
    }
    if (info.st_size == 0) {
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
    // Every frame is read, not decoded. A file cut short ends in part of a frame: bytes after
    // the last whole frame, unless they are the 128 bytes of a closing ID3 tag.
    if (mpg123_open_feed(handle.get()) != MPG123_OK) {
        probe.result = Result::Unreadable;
        return probe;
    }
    long rate = 0;
    bool formatKnown = false;
    off_t wholeFramesEnd = 0;
    qint64 frames = 0;
    QByteArray piece(1 << 16, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(fd, piece.data(), size_t(piece.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            probe.result = Result::Unreadable;
            return probe;
        }
        if (got == 0)
            break;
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
    const off_t samples = mpg123_length(handle.get());
    if (!formatKnown || frames == 0 || samples <= 0) {
        probe.result = Result::NotMp3;
        return probe;
    }
    const off_t trailing = info.st_size - wholeFramesEnd;
    if (trailing != 0 && !(trailing == 128 && hasTagAt(fd, wholeFramesEnd))) {
        probe.result = Result::Truncated;
        return probe;
    }
    probe.result = Result::Playable;
    probe.lengthMs = qint64(samples) * 1000 / rate;
    return probe;
}
