#include "check/folderwalk.h"

#include "check/places.h"
#include "check/wording.h"
#include "system/files.h"
#include "system/regularfile.h"
#include "system/systemerror.h"
#include "text/codepage.h"
#include "text/encodingguess.h"
#include "text/inouterror.h"
#include "text/textdocument.h"

#include <QDir>
#include <QFile>

// Finds a file of the program as the program does, and notes names in other letter case on
// the way: those of the file itself go with the file, those of its folders are lines of their
// own, each reported once.
Location locate(const QByteArray &programPath, DataCheckReport &report, FolderWalk &walk)
{
    Location location;
    location.resolved = resolveDataPath(programPath, DataPathSteps::Report);
    const QStringList names = decodeCp1250(programPath).split(u'\\', Qt::SkipEmptyParts);
    const QList<DataPathStep> &steps = location.resolved.steps;

    QByteArray folder(".");
    QStringList shown;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const DataPathStep &step = steps[i];
        const bool last = i + 1 == names.size();
        const QByteArray entryPath = folder + '/' + step.name;
        shown << pathText(step.name);
        if (!step.exists || (!last && !step.isFolder)) {
            if (!last && location.resolved.missingError == InvalidFilename)
                location.missingFolder = shownPath(entryPath);
            break;
        }
        QStringList others;
        for (const QByteArray &name : step.otherNames)
            others << shownPath(folder + '/' + name);
        if (!others.isEmpty()) {
            if (last) {
                location.otherNames = others;
            } else if (!walk.reportedFolders.contains(shownPath(entryPath))) {
                const QString path = shownPath(entryPath);
                walk.reportedFolders.insert(path);
                report.lines.append(
                    {path + QStringLiteral(": the folder ") + others.join(QStringLiteral(", ")) +
                     QStringLiteral(" has the same name in other letter case, and the program "
                                    "reads only the files in ") +
                     path +
                     QStringLiteral(", so the learner never sees those in the other; move what "
                                    "you mean into ") +
                     path + QStringLiteral(" and delete the other folder.")});
            }
        }
        folder = entryPath;
    }
    // What the program did not find: the rest of the path is the program's.
    for (qsizetype k = shown.size(); k < names.size(); ++k)
        shown << names[k];
    location.path = shown.join(u'/');
    return location;
}

QString otherNamesFinding(const Location &location, const char *what)
{
    if (location.otherNames.size() == 1) {
        return QStringLiteral("another file, %1, has the same name in other letter case, and the "
                              "program %2 only %3; delete or rename the one you do not mean.")
            .arg(location.otherNames.first(), QLatin1String(what), location.path);
    }
    return QStringLiteral("other files, %1, have the same name in other letter case, and the "
                          "program %2 only %3; delete or rename those you do not mean.")
        .arg(listed(location.otherNames), QLatin1String(what), location.path);
}

// Why a file that the program found cannot be opened or read, and what to do; empty when
// it can. Fills bytes with the file's contents. meetingFor says what the learner meets when
// the loader fails with a code.
QString readProblem(const Location &location, const std::function<QString(int)> &meetingFor,
                    QByteArray &bytes, QString *closedFolder)
{
    const QByteArray &localPath = location.resolved.localPath;
    RegularFile file;
    const int error = file.open(localPath);
    if (error == 0) {
        if (const int readError = file.readAll(bytes)) {
            return QStringLiteral("it cannot be read (%1), so ").arg(systemErrorText(readError)) +
                   meetingFor(inOutErrorCodeFor(readError)) +
                   QStringLiteral("; copy the file again.");
        }
        return {};
    }
    const int code = openErrorCode(error);
    const QString putFile = QStringLiteral("; put the file itself there.");
    const PathInfo info = pathInfo(localPath);
    using Kind = PathInfo::Kind;
    if (info.isLink && info.linkLoops) {
        return QStringLiteral("a link that leads round in a circle of links stands where "
                              "the file should be, so ") +
               meetingFor(code) + putFile;
    }
    if (info.isLink && info.kind == Kind::None && isMissingError(info.error)) {
        return QStringLiteral("a link to %1, which does not exist, stands where the file "
                              "should be, so ")
                   .arg(pathText(linkTarget(localPath))) +
               meetingFor(code) + putFile;
    }
    if (info.kind == Kind::Folder) {
        return QStringLiteral("a folder stands where the file should be, so ") + meetingFor(code) +
               putFile;
    } else if (info.kind == Kind::Pipe) {
        return QStringLiteral("a named pipe stands where the file should be, so ") +
               meetingFor(code) + putFile;
    } else if (info.kind == Kind::Socket) {
        return QStringLiteral("a socket stands where the file should be, so ") + meetingFor(code) +
               putFile;
    } else if (info.kind == Kind::Device) {
        return QStringLiteral("a device stands where the file should be, so ") + meetingFor(code) +
               putFile;
    }
    if (isAccessError(error)) {
        // A folder on the way that may not be opened closes all its files at once: it is said
        // of the folder, which chmod a+r would not open.
        for (qsizetype slash = localPath.indexOf('/', 2); slash > 0;
             slash = localPath.indexOf('/', slash + 1)) {
            const QByteArray folder = localPath.first(slash);
            if (mayEnterFolder(folder))
                continue;
            const QString shown = shownPath(folder);
            if (closedFolder)
                *closedFolder = shown;
            return QStringLiteral("the program may not open the folder %1 (%2), so ")
                       .arg(shown, systemErrorText(error)) +
                   meetingFor(code) +
                   QStringLiteral("; make the folder readable for everyone, for example with "
                                  "chmod a+rx ") +
                   shellWord(absolutePath(folder)) + u'.';
        }
        return QStringLiteral("the program may not read it (%1), so ").arg(systemErrorText(error)) +
               meetingFor(code) +
               QStringLiteral("; make it readable for everyone, for example with chmod a+r ") +
               shellWord(absolutePath(localPath)) + u'.';
    }
    return QStringLiteral("it cannot be opened (%1), so ").arg(systemErrorText(error)) +
           meetingFor(code) + QStringLiteral("; copy the file again.");
}

namespace {

// A name as a teacher would not tell it apart: letters without their accents and case,
// without blanks, underscores and hyphens anywhere ("teorie .txt", "cviceni_dve.txt",
// "Glossary 2.txt"), without dots at its end, and without an extension that Windows hid and
// the teacher typed again ("teorie.txt.txt").
QString nameKey(QString name)
{
    name = name.normalized(QString::NormalizationForm_D);
    name.removeIf([](QChar c) {
        return c.category() == QChar::Mark_NonSpacing || c.isSpace() || c == u'_' || c == u'-';
    });
    name = name.toCaseFolded();
    while (name.endsWith(u'.'))
        name.chop(1);
    while (name.endsWith(QLatin1String(".txt.txt")) || name.endsWith(QLatin1String(".mp3.mp3")))
        name.chop(4);
    return name;
}

// A name as the teacher's computer shows it, and the code page it is in when that is not
// this system's: a ZIP file made on Windows gives Czech names in its DOS code page.
std::pair<QString, QString> nameShown(const QByteArray &name)
{
    const QString local = pathText(name);
    if (pathBytes(local) == name && !local.contains(QChar::ReplacementCharacter))
        return {local, {}};
    for (const char *codePage : {"CP852", "CP1250"}) {
        if (const std::optional<QString> decoded = decodeAs(codePage, name))
            return {*decoded, QString::fromLatin1(codePage)};
    }
    return {local, {}};
}

// What stands at a path of bytes, not followed if it is a link.
enum class Entry { Other, File, Folder };

Entry entryAt(const QByteArray &path)
{
    const PathInfo info = pathInfo(path);
    if (!info.exists || info.isLink)
        return Entry::Other;
    return info.kind == PathInfo::Kind::Regular  ? Entry::File
           : info.kind == PathInfo::Kind::Folder ? Entry::Folder
                                                 : Entry::Other;
}

// A path of the data folder as the teacher sees it, its last name as nameShown gives it.
QString shownWithName(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QString name = nameShown(path.mid(slash + 1)).first;
    const QString folder = slash > 0 ? shownPath(path.first(slash)) : QString();
    return folder.isEmpty() || folder == u"." ? name : folder + u'/' + name;
}

// The files of the data folder outside folder whose names are near name, in byte order; a
// folder of many files is not searched through.
QByteArrayList nearNamesElsewhere(const QByteArray &folder, const QString &key)
{
    QByteArrayList found;
    QByteArrayList folders{"."};
    int looked = 0;
    while (!folders.isEmpty() && looked < 5000) {
        const QByteArray here = folders.takeFirst();
        for (const QByteArray &name : namesIn(here)) {
            ++looked;
            const QByteArray path = here + '/' + name;
            const Entry entry = entryAt(path);
            if (entry == Entry::Folder)
                folders.append(path);
            else if (entry == Entry::File && here != folder &&
                     nameKey(nameShown(name).first) == key)
                found.append(path);
        }
    }
    return found;
}

} // namespace

NearName nearMiss(const QByteArray &folder, const QString &name)
{
    const QString key = nameKey(name);
    for (const QByteArray &entry : namesIn(folder)) {
        const auto [shown, codePage] = nameShown(entry);
        const QByteArray path = folder + '/' + entry;
        if (shown.compare(name, Qt::CaseInsensitive) != 0 && nameKey(shown) == key &&
            entryAt(path) == Entry::File)
            return {path, shownWithName(path), codePage, false};
    }
    const QByteArrayList elsewhere = nearNamesElsewhere(folder, key);
    if (elsewhere.size() == 1)
        return {elsewhere.front(), shownWithName(elsewhere.front()), {}, true};
    return {};
}

// What to say of a file, or of its folder, that is missing.
QString missingFinding(const CheckContext &context, const Location &location,
                       const QString &programPath, const QString &meeting)
{
    if (location.missingFolder.isEmpty()) {
        // A file of a name close to it is most likely the teacher's own text under a name
        // an editor or a copy changed: it is renamed, not replaced by the sample.
        const qsizetype slash = location.resolved.localPath.lastIndexOf('/');
        const QByteArray folder =
            slash > 0 ? location.resolved.localPath.first(slash) : QByteArray(".");
        const QString wanted = programPath.section(u'/', -1);
        if (const NearName near = nearMiss(folder, wanted); !near.localPath.isEmpty()) {
            if (near.otherFolder) {
                return QStringLiteral("the file is missing, but %1 is there, in another "
                                      "folder, so ")
                           .arg(quoted(near.shown)) +
                       meeting +
                       QStringLiteral("; move %1 into the folder %2.")
                           .arg(quoted(near.shown), quoted(shownPath(folder)));
            }
            if (!near.codePage.isEmpty()) {
                return QStringLiteral("the file is missing, but %1 is there, a name close to it "
                                      "in the code page %2 (as a ZIP file made on Windows "
                                      "gives it), so ")
                           .arg(quoted(near.shown), near.codePage) +
                       meeting +
                       QStringLiteral("; rename it to %1, for example with mv %2 %3.")
                           .arg(quoted(wanted), shellWord(absolutePath(near.localPath)),
                                shellWord(absolutePath(folder + '/' + pathBytes(wanted))));
            }
            return QStringLiteral("the file is missing, but %1 is there, a name close to it, so ")
                       .arg(quoted(near.shown)) +
                   meeting +
                   QStringLiteral("; rename %1 to %2.").arg(quoted(near.shown), quoted(wanted));
        }
        return QStringLiteral("the file is missing, so ") + meeting +
               QStringLiteral("; copy it from ") + context.sampleOf(programPath) + u'.';
    }
    const QByteArray folder = pathBytes(location.missingFolder);
    const QString folderName = location.missingFolder;
    if (pathInfo(folder).exists) {
        return QStringLiteral(
                   "the file is missing because %1 is a file where the folder %1 should be, so ")
                   .arg(folderName) +
               meeting +
               QStringLiteral("; put the folder %1 from %2 in its place.")
                   .arg(folderName, context.sampleOf(folderName));
    }
    return QStringLiteral("the file is missing because the folder %1 is missing, so ")
               .arg(folderName) +
           meeting + QStringLiteral("; copy that folder from ") + context.sampleOf(folderName) +
           u'.';
}
