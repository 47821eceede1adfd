#include "common/textloader.h"

#include "common/datapath.h"
#include "toolkit/controls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr char ctrlZ = 26;
constexpr qsizetype readChunk = 1 << 20;

// An open data file; closed when it goes out of scope if nobody closed it before.
class DataFile
{
public:
    explicit DataFile(const QByteArray &path)
    {
        const ResolvedDataPath resolved = resolveDataPath(path);
        if (resolved.missingError)
            throw EInOutError(resolved.missingError);
        // Not blocking on open, so that a pipe in place of the file cannot hang the program.
        m_fd = ::open(resolved.localPath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (m_fd < 0)
            throw EInOutError(inOutErrorCodeFor(errno));
        struct stat info
        {
        };
        if (::fstat(m_fd, &info) != 0)
            throw EInOutError(inOutErrorCodeFor(errno));
        // A folder, pipe or device in place of the file is refused, as access to it would be.
        if (!S_ISREG(info.st_mode))
            throw EInOutError(5);
        m_sizeHint = info.st_size;
    }
    ~DataFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    DataFile(const DataFile &) = delete;
    DataFile &operator=(const DataFile &) = delete;

    // Reads to the end into bytes; returns 0, or the error code of a failed read, in which
    // case bytes holds what was read before it.
    int readAll(QByteArray &bytes)
    {
        bytes.reserve(m_sizeHint + 1);
        for (;;) {
            // The buffer holds the whole file and one byte more, so that the end of a file
            // that keeps its size is found without growing the buffer.
            const qsizetype before = bytes.size();
            if (bytes.capacity() <= before)
                bytes.reserve(before + std::max(before, readChunk));
            bytes.resize(bytes.capacity());
            const ssize_t got = ::read(m_fd, bytes.data() + before, size_t(bytes.size() - before));
            if (got < 0) {
                bytes.resize(before);
                if (errno == EINTR)
                    continue;
                return inOutErrorCodeFor(errno);
            }
            bytes.resize(before + got);
            if (got == 0)
                return 0;
        }
    }

    void close()
    {
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0 && errno != EINTR)
            throw EInOutError(inOutErrorCodeFor(errno));
    }

private:
    int m_fd = -1;
    qsizetype m_sizeHint = 0;
};

// Opens, reads and closes one data file, appending its lines to into. On a failure the lines
// read before it stay appended and EInOutError is thrown.
void loadDocument(const QByteArray &path, TStrings &into)
{
    DataFile file(path);
    QByteArray bytes;
    const int readError = file.readAll(bytes);
    into.addAll(splitDocumentLines(std::move(bytes), readError == 0));
    if (readError)
        throw EInOutError(readError);
    file.close();
}

} // namespace

TextDocument splitDocumentLines(QByteArray bytes, bool complete)
{
    if (const void *end = std::memchr(bytes.constData(), ctrlZ, size_t(bytes.size()))) {
        bytes.truncate(static_cast<const char *>(end) - bytes.constData());
        complete = true;
    }

    // Lines are moved down in place over the line breaks and dropped CRs, so the document
    // keeps the file's buffer.
    char *data = bytes.data();
    const qsizetype size = bytes.size();
    std::vector<TStrings::Span> spans;
    qsizetype read = 0;
    qsizetype write = 0;
    while (read < size) {
        const char *lf =
            static_cast<const char *>(std::memchr(data + read, '\n', size_t(size - read)));
        if (!lf && !complete)
            break;
        const qsizetype lineEnd = lf ? lf - data : size;
        const qsizetype next = lf ? lineEnd + 1 : size;

        const qsizetype start = write;
        qsizetype from = read;
        while (from < lineEnd) {
            const char *cr =
                static_cast<const char *>(std::memchr(data + from, '\r', size_t(lineEnd - from)));
            const qsizetype runEnd = cr ? cr - data : lineEnd;
            if (write != from)
                std::memmove(data + write, data + from, size_t(runEnd - from));
            write += runEnd - from;
            from = cr ? runEnd + 1 : lineEnd;
        }
        spans.push_back({start, write - start});
        read = next;
    }
    bytes.truncate(write);
    return TextDocument(std::move(bytes), std::move(spans));
}

TextDocument readTextDocument(const QByteArray &path)
{
    TextDocument document;
    loadDocument(path, document);
    return document;
}

void LoadMemoFromTextFile(TMemo *memo, const QByteArray &path)
{
    // The panel is emptied before the open, so a missing file leaves it empty.
    memo->lines().clear();
    loadDocument(path, memo->lines());
}
