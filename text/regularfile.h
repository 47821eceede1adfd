#pragma once

#include <QByteArray>
#include <QtGlobal>

// A regular file opened for reading, closed when it goes out of scope. The open does not
// block, so that a named pipe in place of a data file or the recording is never waited on,
// and anything but a regular file (a folder, pipe or device) is refused. Every reader of the
// data folder opens its files through this.
class RegularFile
{
public:
    // What open() gives, besides 0 and errno values, for a path that names something other
    // than a regular file.
    static constexpr int notRegular = -1;

    RegularFile() = default;
    ~RegularFile();
    RegularFile(RegularFile &&other) noexcept;
    RegularFile &operator=(RegularFile &&other) noexcept;
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;

    // Opens the file at a local path (closing one this object held); returns 0, the errno
    // value of the failed open or fstat, or notRegular.
    int open(const QByteArray &localPath);
    // Reads from where the file stands to its end, appending to bytes; returns 0, or the
    // errno value of a failed read, in which case bytes holds what was read before it.
    int readAll(QByteArray &bytes);
    // Returns 0, or the errno value of a failed close; the file counts as closed either way.
    int close();

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    // The size when the file was opened.
    qint64 size() const { return m_size; }

private:
    int m_fd = -1;
    qint64 m_size = 0;
};
