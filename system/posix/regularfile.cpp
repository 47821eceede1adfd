#include "system/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace {

int descriptor(std::intptr_t handle)
{
    return int(handle);
}

} // namespace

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
    m_handle = fd;
    m_size = info.st_size;
    m_position = 0;
    return 0;
}

qint64 RegularFile::readAtOffset(qint64 offset, char *into, qint64 size, int *error)
{
    for (;;) {
        const ssize_t got = ::pread(descriptor(m_handle), into, size_t(size), off_t(offset));
        if (got >= 0)
            return got;
        if (errno != EINTR) {
            *error = errno;
            return -1;
        }
    }
}

int RegularFile::close()
{
    if (m_handle == noHandle)
        return 0;
    const int fd = descriptor(std::exchange(m_handle, noHandle));
    m_size = 0;
    m_position = 0;
    // After EINTR the descriptor is gone on Linux; the close counts as done.
    if (::close(fd) != 0 && errno != EINTR)
        return errno;
    return 0;
}
