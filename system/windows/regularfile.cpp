#include "system/regularfile.h"

#include "system/windows/widepath.h"

#include <windows.h>

#include <algorithm>
#include <utility>

namespace {

HANDLE nativeHandle(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

int RegularFile::open(const QByteArray &localPath)
{
    close();
    // Shared for reading, writing and deleting, so that an editor that holds the text open,
    // or saves it while it is read, is never refused. A folder is opened only to be refused
    // as one (FILE_FLAG_BACKUP_SEMANTICS), so that it reads as "not a regular file".
    const std::wstring path = widePath(localPath);
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return int(GetLastError());
    // A pipe, a console or a device opens too; only a file on a disk is read.
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(file);
        return notRegular;
    }
    m_handle = reinterpret_cast<std::intptr_t>(file);
    m_size = qint64(quint64(info.nFileSizeHigh) << 32 | info.nFileSizeLow);
    m_position = 0;
    return 0;
}

qint64 RegularFile::readAtOffset(qint64 offset, char *into, qint64 size, int *error)
{
    // Each read says where it reads, so a read at an offset never moves where the file
    // stands for the next one.
    OVERLAPPED place{};
    place.Offset = DWORD(quint64(offset) & 0xFFFFFFFFu);
    place.OffsetHigh = DWORD(quint64(offset) >> 32);
    DWORD got = 0;
    const DWORD want = DWORD(std::min<qint64>(size, 1 << 30));
    if (!ReadFile(nativeHandle(m_handle), into, want, &got, &place)) {
        const DWORD failure = GetLastError();
        if (failure == ERROR_HANDLE_EOF)
            return 0;
        *error = int(failure);
        return -1;
    }
    return qint64(got);
}

int RegularFile::close()
{
    if (m_handle == noHandle)
        return 0;
    const HANDLE file = nativeHandle(std::exchange(m_handle, noHandle));
    m_size = 0;
    m_position = 0;
    return CloseHandle(file) ? 0 : int(GetLastError());
}
