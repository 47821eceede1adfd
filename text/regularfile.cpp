#include "text/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace {

constexpr qsizetype readChunk = 1 << 20;

} // namespace

RegularFile::~RegularFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

RegularFile::RegularFile(RegularFile &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_size(std::exchange(other.m_size, 0))
{}

RegularFile &RegularFile::operator=(RegularFile &&other) noexcept
{
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

int RegularFile::open(const QByteArray &localPath)
{
    close();
    const int fd = ::open(localPath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno;
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return notRegular;
    }
    m_fd = fd;
    m_size = info.st_size;
    return 0;
}

int RegularFile::readAll(QByteArray &bytes)
{
    bytes.reserve(bytes.size() + m_size + 1);
    for (;;) {
        // The buffer holds the whole file and one byte more, so that the end of a file that
        // keeps its size is found without growing the buffer.
        const qsizetype before = bytes.size();
        if (bytes.capacity() <= before)
            bytes.reserve(before + std::max(before, readChunk));
        bytes.resize(bytes.capacity());
        const ssize_t got = ::read(m_fd, bytes.data() + before, size_t(bytes.size() - before));
        if (got < 0) {
            bytes.resize(before);
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.resize(before + got);
        if (got == 0)
            return 0;
    }
}

int RegularFile::close()
{
    if (m_fd < 0)
        return 0;
    const int fd = std::exchange(m_fd, -1);
    m_size = 0;
    // After EINTR the descriptor is gone on Linux; the close counts as done.
    if (::close(fd) != 0 && errno != EINTR)
        return errno;
    return 0;
}
