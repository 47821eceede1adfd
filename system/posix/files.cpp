#include "system/files.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

QByteArray pathBytes(const QString &path)
{
    return QFile::encodeName(path);
}

QString pathText(const QByteArray &path)
{
    return QFile::decodeName(path);
}

void writeReportLine(FILE *stream, const QString &line)
{
    const QByteArray bytes = line.toLocal8Bit().append('\n');
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

PathInfo pathInfo(const QByteArray &path)
{
    PathInfo info;
    struct stat status
    {
    };
    info.exists = ::lstat(path.constData(), &status) == 0;
    info.isLink = info.exists && S_ISLNK(status.st_mode);
    if (::stat(path.constData(), &status) != 0) {
        info.error = errno;
        info.linkLoops = info.error == ELOOP;
        return info;
    }
    using Kind = PathInfo::Kind;
    info.kind = S_ISREG(status.st_mode)                              ? Kind::Regular
                : S_ISDIR(status.st_mode)                            ? Kind::Folder
                : S_ISFIFO(status.st_mode)                           ? Kind::Pipe
                : S_ISSOCK(status.st_mode)                           ? Kind::Socket
                : S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) ? Kind::Device
                                                                     : Kind::Other;
    return info;
}

QByteArray linkTarget(const QByteArray &path)
{
    char target[PATH_MAX] = {};
    const ssize_t length = ::readlink(path.constData(), target, sizeof target - 1);
    return length > 0 ? QByteArray(target, length) : QByteArray();
}

QByteArrayList folderEntries(const QByteArray &folder)
{
    std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folder.constData()), ::closedir);
    if (!dir)
        return {};
    QByteArrayList names;
    while (const dirent *entry = ::readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    return names;
}

bool mayEnterFolder(const QByteArray &folder)
{
    return ::access(folder.constData(), R_OK | X_OK) == 0;
}

int mayWrite(const QByteArray &path)
{
    return ::access(path.constData(), W_OK) == 0 ? 0 : errno;
}

bool liesWithin(const QByteArray &folder, const QByteArray &path)
{
    char folderReal[PATH_MAX];
    char pathReal[PATH_MAX];
    return ::realpath(folder.constData(), folderReal) && ::realpath(path.constData(), pathReal) &&
           (QByteArray(pathReal) + '/').startsWith(QByteArray(folderReal) + '/');
}

QByteArrayList commandLineArguments(int argc, char **argv)
{
    QByteArrayList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    return arguments;
}

QByteArray currentFolder()
{
    char *current = ::getcwd(nullptr, 0);
    const QByteArray folder = current ? QByteArray(current) : QByteArray();
    std::free(current);
    return folder;
}

int enterFolder(const QByteArray &folder)
{
    std::unique_ptr<DIR, int (*)(DIR *)> listing(::opendir(folder.constData()), ::closedir);
    if (!listing || ::chdir(folder.constData()) != 0)
        return errno;
    return 0;
}

struct FileReplacement::Native
{
    int fd = -1;
    struct stat original
    {
    };
};

FileReplacement::FileReplacement(const QByteArray &path)
    : m_path(path), m_native(std::make_unique<Native>())
{}

FileReplacement::~FileReplacement()
{
    if (m_native->fd >= 0)
        ::close(m_native->fd);
    if (!m_done && !m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
}

int FileReplacement::create()
{
    if (::lstat(m_path.constData(), &m_native->original) != 0)
        return m_error = errno;
    QByteArray temporary = m_path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return m_error = errno;
    m_native->fd = fd;
    m_temporary = temporary;
    return 0;
}

bool FileReplacement::write(QByteArrayView part)
{
    qsizetype written = 0;
    while (written < part.size()) {
        const ssize_t n =
            ::write(m_native->fd, part.data() + written, size_t(part.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_error = n < 0 ? errno : EIO;
            return false;
        }
        written += n;
    }
    return true;
}

int FileReplacement::finish()
{
    // The rewritten text is the teacher's as the original was: its mode and, where the check
    // may give them, its owner and group.
    const int fd = std::exchange(m_native->fd, -1);
    const struct stat &original = m_native->original;
    if (::fchmod(fd, original.st_mode & 07777) != 0 || ::fsync(fd) != 0) {
        m_error = errno;
        ::close(fd);
        return m_error;
    }
    [[maybe_unused]] const int owned = ::fchown(fd, original.st_uid, original.st_gid);
    if (::close(fd) != 0)
        return m_error = errno;
    return 0;
}

FileReplacement::Outcome FileReplacement::replaceKeeping(const QByteArray &kept)
{
    // The original keeps its own file, mode and dates: a second name for it where links are
    // possible, else the same file moved.
    bool moved = false;
    if (::link(m_path.constData(), kept.constData()) != 0) {
        m_error = errno;
        if (m_error == EEXIST)
            return Outcome::KeptNameTaken;
        struct stat existing
        {
        };
        if (::lstat(kept.constData(), &existing) == 0)
            return Outcome::KeptNameTaken;
        if (::rename(m_path.constData(), kept.constData()) != 0) {
            m_error = errno;
            return Outcome::KeepFailed;
        }
        moved = true;
    }
    if (::rename(m_temporary.constData(), m_path.constData()) != 0) {
        m_error = errno;
        if (moved)
            ::rename(kept.constData(), m_path.constData());
        else
            ::unlink(kept.constData());
        return Outcome::ReplaceFailed;
    }
    m_done = true;
    return Outcome::Replaced;
}
