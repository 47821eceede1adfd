#include "text/datapath.h"

#include "text/codepage.h"
#include "text/inouterror.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

QByteArrayList namesIn(const QByteArray &folder)
{
    std::unique_ptr<DIR, int (*)(DIR *)> dir(opendir(folder.constData()), closedir);
    if (!dir)
        return {};
    QByteArrayList names;
    while (const dirent *entry = readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

QByteArrayList namesIgnoringCase(const QByteArray &folder, const QString &name)
{
    QByteArrayList names = namesIn(folder);
    names.removeIf([&name](const QByteArray &candidate) {
        return QFile::decodeName(candidate).compare(name, Qt::CaseInsensitive) != 0;
    });
    return names;
}

namespace {

// What stands under name in folder, for a report of the steps.
DataPathStep stepAt(const QByteArray &folder, const QByteArray &name, const QString &programName)
{
    DataPathStep step;
    step.name = name;
    const QByteArray path = folder + '/' + name;
    struct stat info
    {
    };
    step.exists = ::lstat(path.constData(), &info) == 0;
    step.isFolder = step.exists && ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
    for (const QByteArray &other : namesIgnoringCase(folder, programName)) {
        if (other != name)
            step.otherNames.append(other);
    }
    return step;
}

} // namespace

ResolvedDataPath resolveDataPath(const QByteArray &path, DataPathSteps steps)
{
    const QStringList names = decodeCp1250(path).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    QByteArray folder(".");
    ResolvedDataPath result;
    // Ends the resolution at entry of folder.
    const auto stop = [&](const QByteArray &entry, const QString &programName, int missing) {
        result.localPath = folder + '/' + entry;
        result.missingError = missing;
        if (steps == DataPathSteps::Report)
            result.steps.append(stepAt(folder, entry, programName));
        return result;
    };
    for (qsizetype i = 0; i < names.size(); ++i) {
        const bool last = i + 1 == names.size();
        QByteArray entry = QFile::encodeName(names[i]);
        struct stat info
        {
        };
        if (::stat((folder + '/' + entry).constData(), &info) != 0) {
            // Anything but absence is left for the open to report.
            if (errno != ENOENT)
                return stop(entry, names[i], 0);
            const QByteArrayList others = namesIgnoringCase(folder, names[i]);
            if (others.isEmpty())
                return stop(entry, names[i], last ? FileNotFound : InvalidFilename);
            entry = others.front();
            if (::stat((folder + '/' + entry).constData(), &info) != 0)
                return stop(entry, names[i], 0);
        }
        if (!last && !S_ISDIR(info.st_mode))
            return stop(entry, names[i], InvalidFilename);
        if (steps == DataPathSteps::Report)
            result.steps.append(stepAt(folder, entry, names[i]));
        folder = folder + '/' + entry;
    }
    result.localPath = folder;
    return result;
}
