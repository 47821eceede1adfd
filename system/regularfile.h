#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>

// A regular file opened for reading, closed when it goes out of scope. The open does not
// block, so that a named pipe in place of a data file or the recording is never waited on,
// and anything but a regular file (a folder, pipe or device) is refused. Every reader of the
// data folder opens its files through this. Other programs may keep the file open, and write
// or rename it, while it is read (an editor holding the text it saved).
//
// Paths are the file system's own bytes on POSIX systems and UTF-8 on Windows, where the
// wide calls take them, so that no name is lost to a code page. Errors are the system's own
// codes (errno values; on Windows the codes GetLastError gives).
class RegularFile
{
public:
    // What open() gives, besides 0 and the system's error codes, for a path that names
    // something other than a regular file.
    static constexpr int notRegular = -1;

    RegularFile() = default;
    ~RegularFile();
    RegularFile(RegularFile &&other) noexcept;
    RegularFile &operator=(RegularFile &&other) noexcept;
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;

    // Opens the file at a local path (closing one this object held); returns 0, the system's
    // error code of the failed open or look at the file, or notRegular.
    int open(const QByteArray &localPath);
    // Reads from where the file stands to its end, appending to bytes; returns 0, or the
    // error code of a failed read, in which case bytes holds what was read before it.
    int readAll(QByteArray &bytes);
    // Reads up to size bytes from where the file stands on; returns how many (0 at the end),
    // or -1 with the error code in *error.
    qint64 read(char *into, qint64 size, int *error);
    // Reads exactly size bytes at offset, leaving where the file stands unchanged.
    bool readAt(qint64 offset, char *into, qint64 size);
    // Returns 0, or the error code of a failed close; the file counts as closed either way.
    int close();

    bool isOpen() const { return m_handle != noHandle; }
    // The size when the file was opened.
    qint64 size() const { return m_size; }

private:
    // Reads up to size bytes at offset, each system in its own way; -1 with the error code.
    qint64 readAtOffset(qint64 offset, char *into, qint64 size, int *error);

    static constexpr std::intptr_t noHandle = -1;
    // A file descriptor, or a Windows handle.
    std::intptr_t m_handle = noHandle;
    qint64 m_size = 0;
    // Where the file stands: kept here, so that a read at an offset never moves it.
    qint64 m_position = 0;
};
