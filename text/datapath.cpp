#include "text/datapath.h"

#include "text/codepage.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

QByteArrayList namesIgnoringCase(const QByteArray &folder, const QString &name)
{
    std::unique_ptr<DIR, int (*)(DIR *)> dir(opendir(folder.constData()), closedir);
    if (!dir)
        return {};
    QByteArrayList names;
    while (const dirent *entry = readdir(dir.get())) {
        const QByteArray candidate(entry->d_name);
        if (QFile::decodeName(candidate).compare(name, Qt::CaseInsensitive) == 0)
            names.append(candidate);
    }
    std::sort(names.begin(), names.end());
    return names;
}

ResolvedDataPath resolveDataPath(const QByteArray &path)
{
    const QStringList names = decodeCp1250(path).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    QByteArray folder(".");
    ResolvedDataPath result;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const bool last = i + 1 == names.size();
        QByteArray entry = QFile::encodeName(names[i]);
        struct stat info
        {
        };
        if (::stat((folder + '/' + entry).constData(), &info) != 0) {
            if (errno != ENOENT) {
                // Anything but absence is left for the open to report.
                result.localPath = folder + '/' + entry;
                return result;
            }
            const QByteArrayList others = namesIgnoringCase(folder, names[i]);
            if (others.isEmpty()) {
                result.localPath = folder + '/' + entry;
                result.missingError = last ? 2 : 3;
                return result;
            }
            entry = others.front();
            if (::stat((folder + '/' + entry).constData(), &info) != 0) {
                result.localPath = folder + '/' + entry;
                return result;
            }
        }
        if (!last && !S_ISDIR(info.st_mode)) {
            result.localPath = folder + '/' + entry;
            result.missingError = 3;
            return result;
        }
        folder = folder + '/' + entry;
    }
    result.localPath = folder;
    return result;
}
