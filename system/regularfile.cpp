#include "system/regularfile.h"

#include <algorithm>
#include <utility>

// What every system's file shares; open, readAtOffset and close are each system's own.

namespace {

constexpr qsizetype readChunk = 1 << 20;

} // namespace

RegularFile::~RegularFile()
{
    close();
}

RegularFile::RegularFile(RegularFile &&other) noexcept
    : m_handle(std::exchange(other.m_handle, noHandle)), m_size(std::exchange(other.m_size, 0)),
      m_position(std::exchange(other.m_position, 0))
{}

RegularFile &RegularFile::operator=(RegularFile &&other) noexcept
{
    if (this != &other) {
        close();
        m_handle = std::exchange(other.m_handle, noHandle);
        m_size = std::exchange(other.m_size, 0);
        m_position = std::exchange(other.m_position, 0);
    }
    return *this;
}

qint64 RegularFile::read(char *into, qint64 size, int *error)
{
    const qint64 got = readAtOffset(m_position, into, size, error);
    if (got > 0)
        m_position += got;
    return got;
}

bool RegularFile::readAt(qint64 offset, char *into, qint64 size)
{
    if (offset < 0)
        return false;
    qint64 done = 0;
    while (done < size) {
        int error = 0;
        const qint64 got = readAtOffset(offset + done, into + done, size - done, &error);
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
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
        int error = 0;
        const qint64 got = read(bytes.data() + before, bytes.size() - before, &error);
        if (got < 0) {
            bytes.resize(before);
            return error;
        }
        bytes.resize(before + got);
        if (got == 0)
            return 0;
    }
}
