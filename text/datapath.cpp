#include "text/datapath.h"

#include "system/files.h"
#include "system/systemerror.h"
#include "text/codepage.h"
#include "text/inouterror.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>

QByteArrayList namesIn(const QByteArray &folder)
{
    QByteArrayList names = folderEntries(folder);
    std::sort(names.begin(), names.end());
    return names;
}

QByteArrayList namesIgnoringCase(const QByteArray &folder, const QString &name)
{
    QByteArrayList names = namesIn(folder);
    names.removeIf([&name](const QByteArray &candidate) {
        return pathText(candidate).compare(name, Qt::CaseInsensitive) != 0;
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
    const PathInfo info = pathInfo(path);
    step.exists = info.exists;
    step.isFolder = info.kind == PathInfo::Kind::Folder;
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
        QByteArray entry = pathBytes(names[i]);
        PathInfo info = pathInfo(folder + '/' + entry);
        if (info.kind == PathInfo::Kind::None) {
            // Anything but absence is left for the open to report.
            if (!isMissingError(info.error))
                return stop(entry, names[i], 0);
            const QByteArrayList others = namesIgnoringCase(folder, names[i]);
            if (others.isEmpty())
                return stop(entry, names[i], last ? FileNotFound : InvalidFilename);
            entry = others.front();
            info = pathInfo(folder + '/' + entry);
            if (info.kind == PathInfo::Kind::None)
                return stop(entry, names[i], 0);
        }
        if (!last && info.kind != PathInfo::Kind::Folder)
            return stop(entry, names[i], InvalidFilename);
        if (steps == DataPathSteps::Report)
            result.steps.append(stepAt(folder, entry, names[i]));
        folder = folder + '/' + entry;
    }
    result.localPath = folder;
    return result;
}
