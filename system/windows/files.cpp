#include "system/files.h"

#include "system/windows/widepath.h"

#include <windows.h>

#include <io.h>
#include <shellapi.h>
#include <winioctl.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A reparse point is a link of the file system: a symbolic link or a junction.
bool isReparsePoint(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

struct HandleCloser
{
    void operator()(void *handle) const
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// The full path of what a path leads to, every link followed; empty when it leads nowhere.
std::wstring finalPath(const QByteArray &path)
{
    const Handle handle(CreateFileW(widePath(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (handle.get() == INVALID_HANDLE_VALUE)
        return {};
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(handle.get(), buffer.data(),
                                                       DWORD(buffer.size()), FILE_NAME_NORMALIZED);
        if (length == 0)
            return {};
        if (length < buffer.size())
            return std::wstring(buffer.data(), length);
        buffer.resize(length + 1);
    }
}

// The search of a folder's listing, at its first entry; a folder that may not be listed fails.
HANDLE firstEntry(const QByteArray &folder, WIN32_FIND_DATAW *entry)
{
    const std::wstring pattern = widePath(folder) + L"\\*";
    return FindFirstFileExW(pattern.c_str(), FindExInfoBasic, entry, FindExSearchNameMatch, nullptr,
                            0);
}

} // namespace

QByteArray pathBytes(const QString &path)
{
    return path.toUtf8();
}

QString pathText(const QByteArray &path)
{
    return QString::fromUtf8(path);
}

void writeReportLine(FILE *stream, const QString &line)
{
    // The ANSI code page would make "?" of every letter it lacks, and a console shows its
    // own code page: a console is written in UTF-16, a file or a pipe in UTF-8.
    const HANDLE handle = HANDLE(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        std::fflush(stream);
        const std::wstring wide = (line + QStringLiteral("\r\n")).toStdWString();
        DWORD written = 0;
        if (WriteConsoleW(handle, wide.c_str(), DWORD(wide.size()), &written, nullptr))
            return;
    }
    const QByteArray bytes = line.toUtf8().append('\n');
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

PathInfo pathInfo(const QByteArray &path)
{
    PathInfo info;
    const std::wstring wide = widePath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    info.exists = attributes != INVALID_FILE_ATTRIBUTES;
    info.isLink = isReparsePoint(attributes);
    if (!info.exists) {
        info.error = int(GetLastError());
        return info;
    }
    // What the name leads to: opened, links followed, to ask what it is.
    const Handle handle(CreateFileW(wide.c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (handle.get() == INVALID_HANDLE_VALUE) {
        info.error = int(GetLastError());
        info.linkLoops = info.error == ERROR_CANT_RESOLVE_FILENAME;
        return info;
    }
    BY_HANDLE_FILE_INFORMATION file{};
    using Kind = PathInfo::Kind;
    switch (GetFileType(handle.get())) {
    case FILE_TYPE_DISK:
        if (!GetFileInformationByHandle(handle.get(), &file))
            info.kind = Kind::Other;
        else
            info.kind =
                (file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Folder : Kind::Regular;
        break;
    case FILE_TYPE_PIPE:
        info.kind = Kind::Pipe;
        break;
    case FILE_TYPE_CHAR:
        info.kind = Kind::Device;
        break;
    default:
        info.kind = Kind::Other;
        break;
    }
    return info;
}

QByteArray linkTarget(const QByteArray &path)
{
    // The target as the link names it is read from the link itself; a link that leads
    // nowhere still names it.
    const Handle handle(CreateFileW(
        widePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (handle.get() == INVALID_HANDLE_VALUE)
        return {};
    std::vector<char> buffer(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
    DWORD got = 0;
    if (!DeviceIoControl(handle.get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(),
                         DWORD(buffer.size()), &got, nullptr))
        return {};
    // The reparse data's layout, as the system documents it.
    const auto *data = reinterpret_cast<const DWORD *>(buffer.data());
    const DWORD tag = data[0];
    const auto *fields = reinterpret_cast<const USHORT *>(buffer.data() + 8);
    const USHORT printOffset = fields[2];
    const USHORT printLength = fields[3];
    const char *names = nullptr;
    if (tag == IO_REPARSE_TAG_SYMLINK)
        names = buffer.data() + 8 + 8 + 4;
    else if (tag == IO_REPARSE_TAG_MOUNT_POINT)
        names = buffer.data() + 8 + 8;
    else
        return {};
    return QString::fromWCharArray(reinterpret_cast<const wchar_t *>(names + printOffset),
                                   printLength / 2)
        .toUtf8();
}

QByteArrayList folderEntries(const QByteArray &folder)
{
    WIN32_FIND_DATAW entry{};
    const HANDLE search = firstEntry(folder, &entry);
    if (search == INVALID_HANDLE_VALUE)
        return {};
    QByteArrayList names;
    do {
        const QByteArray name = utf8Path(entry.cFileName);
        if (name != "." && name != "..")
            names.append(name);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return names;
}

bool mayEnterFolder(const QByteArray &folder)
{
    WIN32_FIND_DATAW entry{};
    const HANDLE search = firstEntry(folder, &entry);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

int mayWrite(const QByteArray &path)
{
    const std::wstring wide = widePath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return int(GetLastError());
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return ERROR_ACCESS_DENIED;
    // Opened for writing, without changing it, to learn what the access rules allow.
    const Handle handle(CreateFileW(wide.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    return handle.get() == INVALID_HANDLE_VALUE ? int(GetLastError()) : 0;
}

bool liesWithin(const QByteArray &folder, const QByteArray &path)
{
    const QString folderReal = QString::fromStdWString(finalPath(folder));
    const QString pathReal = QString::fromStdWString(finalPath(path));
    if (folderReal.isEmpty() || pathReal.isEmpty())
        return false;
    // Names differ in letter case only on other file systems.
    return (pathReal + u'\\').startsWith(folderReal + u'\\', Qt::CaseInsensitive);
}

QByteArrayList commandLineArguments(int, char **)
{
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    QByteArrayList arguments;
    for (int i = 0; wide && i < count; ++i)
        arguments.append(utf8Path(wide[i]));
    LocalFree(wide);
    return arguments;
}

QByteArray currentFolder()
{
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    if (length == 0)
        return {};
    std::vector<wchar_t> buffer(length);
    const DWORD got = GetCurrentDirectoryW(length, buffer.data());
    if (got == 0 || got >= length)
        return {};
    return utf8Path(buffer.data()).replace('\\', '/');
}

int enterFolder(const QByteArray &folder)
{
    if (!mayEnterFolder(folder))
        return int(GetLastError());
    return SetCurrentDirectoryW(widePath(folder).c_str()) ? 0 : int(GetLastError());
}

struct FileReplacement::Native
{
    HANDLE file = INVALID_HANDLE_VALUE;
};

FileReplacement::FileReplacement(const QByteArray &path)
    : m_path(path), m_native(std::make_unique<Native>())
{}

FileReplacement::~FileReplacement()
{
    if (m_native->file != INVALID_HANDLE_VALUE)
        CloseHandle(m_native->file);
    if (!m_done && !m_temporary.isEmpty())
        DeleteFileW(widePath(m_temporary).c_str());
}

int FileReplacement::create()
{
    // A name beside the original that nothing else has: made new, never opened if there.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temporary =
            m_path + '.' + QByteArray::number(quint64(GetTickCount64()) + attempt, 36) + ".new";
        const HANDLE file = CreateFileW(widePath(temporary).c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            m_native->file = file;
            m_temporary = temporary;
            return 0;
        }
        if (GetLastError() != ERROR_FILE_EXISTS)
            return m_error = int(GetLastError());
    }
    return m_error = ERROR_FILE_EXISTS;
}

bool FileReplacement::write(QByteArrayView part)
{
    qsizetype written = 0;
    while (written < part.size()) {
        DWORD done = 0;
        const DWORD want = DWORD(std::min<qsizetype>(part.size() - written, 1 << 30));
        if (!WriteFile(m_native->file, part.data() + written, want, &done, nullptr) || done == 0) {
            m_error = int(GetLastError());
            if (m_error == 0)
                m_error = ERROR_WRITE_FAULT;
            return false;
        }
        written += done;
    }
    return true;
}

int FileReplacement::finish()
{
    // The replacement takes the original's attributes and access rules when it takes its
    // place (ReplaceFileW); here it is only written through to the disk.
    const HANDLE file = std::exchange(m_native->file, INVALID_HANDLE_VALUE);
    if (!FlushFileBuffers(file)) {
        m_error = int(GetLastError());
        CloseHandle(file);
        return m_error;
    }
    if (!CloseHandle(file))
        return m_error = int(GetLastError());
    return 0;
}

FileReplacement::Outcome FileReplacement::replaceKeeping(const QByteArray &kept)
{
    const std::wstring kept16 = widePath(kept);
    if (GetFileAttributesW(kept16.c_str()) != INVALID_FILE_ATTRIBUTES)
        return Outcome::KeptNameTaken;
    // One call: the original is renamed to the kept name, with its own dates and
    // attributes, and the new text takes its name; if it fails, the original is where it was.
    if (!ReplaceFileW(widePath(m_path).c_str(), widePath(m_temporary).c_str(), kept16.c_str(),
                      REPLACEFILE_WRITE_THROUGH, nullptr, nullptr)) {
        m_error = int(GetLastError());
        if (m_error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
            // The original now has the kept name and the new text could not take its place:
            // the original goes back.
            MoveFileExW(kept16.c_str(), widePath(m_path).c_str(), MOVEFILE_WRITE_THROUGH);
            return Outcome::ReplaceFailed;
        }
        return m_error == ERROR_UNABLE_TO_REMOVE_REPLACED ? Outcome::KeepFailed
                                                          : Outcome::ReplaceFailed;
    }
    m_done = true;
    return Outcome::Replaced;
}
