#include "check/datacheck.h"

#include "app/dataplaces.h"
#include "check/encodingfindings.h"
#include "check/folderwalk.h"
#include "check/panelfit.h"
#include "check/places.h"
#include "check/recordingcheck.h"
#include "check/textfindings.h"
#include "check/timingscheck.h"
#include "check/wording.h"
#include "system/files.h"
#include "text/codepage.h"
#include "text/datafiles.h"
#include "text/datapath.h"
#include "text/encodingguess.h"
#include "toolkit/controls.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

// The check reads the folder in this order, each job in its own unit: the walk to each file
// (folderwalk), its encoding (encodingfindings, over the text library's guess), the bytes of
// a Windows-1250 text (textfindings), its fit in its panels (panelfit), the rewrite of --fix
// (rewrite) and the recording (recordingcheck). Each says what it finds in sentences of the
// teacher's words (wording, places).

namespace {

// Checks one text of the program: where it lies, whether it can be read, its encoding, its
// bytes, and its fit in its panels.
void checkText(const CheckContext &context, const DataText &text, DataCheckReport &report,
               FolderWalk &walk)
{
    const Location location = locate(text.path, report, walk);
    const QString programPath = programPathShown(text.path);
    // Where the learner first meets it is where the report says the learner meets it; it is
    // measured in every panel that shows it.
    const std::vector<DataPlace> places = placesOf(text);
    const Place place = placeOf(places.front());
    QStringList findings;
    const auto add = [&] {
        for (const QString &finding : findings)
            report.lines.append({location.path + QStringLiteral(": ") + finding});
    };
    if (!location.otherNames.isEmpty())
        findings << otherNamesFinding(location, "reads");

    if (const int missing = location.resolved.missingError) {
        // A missing folder is said once, at the first of its files.
        if (!location.missingFolder.isEmpty()) {
            if (walk.missingFolders.contains(location.missingFolder))
                return add();
            walk.missingFolders.insert(location.missingFolder);
        }
        findings.prepend(
            missingFinding(context, location, programPath, failedLoad(place, missing)));
        return add();
    }
    QByteArray bytes;
    QString closedFolder;
    if (const QString problem = readProblem(
            location, [&place](int code) { return failedLoad(place, code); }, bytes, &closedFolder);
        !problem.isEmpty()) {
        if (!closedFolder.isEmpty()) {
            if (walk.closedFolders.contains(closedFolder))
                return add();
            walk.closedFolders.insert(closedFolder);
        }
        findings.prepend(problem);
        return add();
    }

    EncodingGuess guess = guessEncoding(bytes);
    EncodingFindings encoding = encodingFindings(context, location, bytes, guess);
    if (encoding.rewrittenNow) {
        // The text is read again as --fix left it.
        report.lines.append({encoding.rewritten, false, true});
        bytes.clear();
        if (const QString problem = readProblem(
                location, [&place](int code) { return failedLoad(place, code); }, bytes);
            !problem.isEmpty()) {
            findings << problem;
            return add();
        }
        guess = guessEncoding(bytes);
        encoding = encodingFindings(context, location, bytes, guess);
    }
    findings << encoding.findings;
    if (!encoding.measurable)
        return add();
    bool measurable = true;
    findings << textFindings(bytes, place, context.sampleOf(programPath), measurable);
    if (!measurable)
        return add();
    // A UTF-8 text is measured as it will be once saved in Windows-1250: its garbled letters,
    // two characters each, make lines wrap that will not, and its finding says to save it so.
    if (guess.kind == EncodingGuess::Utf8) {
        if (const std::optional<QString> meant = decodeText(bytes, guess))
            bytes = encodeCp1250(*meant);
    }
    // The document keeps the file's buffer: a long text is held once.
    const TextDocument document = splitDocumentLines(std::move(bytes));

    // Measured in its own panels, laid out as the learner sees it.
    QList<TMemo *> measured;
    for (const DataPlace &where : places) {
        const Place shownIn = placeOf(where);
        if (shownIn.panel->hasScrollBar() || measured.contains(shownIn.panel))
            continue;
        measured << shownIn.panel;
        findings << panelFit(document, shownIn);
    }
    add();
}

DataCheckReport checkOnce(const CheckContext &context)
{
    // The texts that the windows loaded at start-up are let go: the check reads each text
    // itself, and a long one would otherwise be held twice.
    for (const DataText &text : DataFiles::texts) {
        for (const DataPlace &where : placesOf(text)) {
            where.panel()->lines().clear();
            where.panel()->updateDisplay();
        }
    }
    DataCheckReport report;
    FolderWalk walk;
    for (const DataText &text : DataFiles::texts) {
        ++report.filesChecked;
        checkText(context, text, report, walk);
    }
    ++report.filesChecked;
    checkRecording(context, report, walk);
    checkTimings(context.options, report);
    return report;
}

// Whether a folder holds a folder of that name in any letter case.
bool holds(const QString &folder, const QString &name)
{
    return !namesIgnoringCase(pathBytes(folder), name).isEmpty();
}

// A folder that holds neither texty nor poslech is no data folder: one line says so, and
// where the data folder seems to be when it is near (this is its texty or poslech, or it lies
// in a folder here).
std::optional<DataCheckReport> noDataFolder(const CheckContext &context)
{
    if (holds(QStringLiteral("."), QStringLiteral("texty")) ||
        holds(QStringLiteral("."), QStringLiteral("poslech")))
        return std::nullopt;
    const QString here = pathText(context.options.folder);
    QString near;
    const QString name = QFileInfo(here).fileName();
    if (name.compare(QLatin1String("texty"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("poslech"), Qt::CaseInsensitive) == 0) {
        near = QFileInfo(here).path();
    } else {
        QDirIterator folders(QStringLiteral("."), QDir::Dirs | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        for (int seen = 0; folders.hasNext() && seen < 200 && near.isEmpty(); ++seen) {
            const QString folder = folders.next();
            if (QDir(folder).path().count(u'/') <= 2 && holds(folder, QStringLiteral("texty")))
                near = QDir(here).filePath(QDir::cleanPath(folder));
        }
    }
    DataCheckReport report;
    report.filesChecked = int(DataFiles::texts.size()) + 1;
    const QString where =
        near.isEmpty()
            ? QStringLiteral("run soravin-check in the folder that holds them, or copy %1 to "
                             "make one")
                  .arg(context.options.sampleFolder.isEmpty()
                           ? QStringLiteral("the program's sample data folder (%1 once the "
                                            "program is installed)")
                                 .arg(QStringLiteral(SORAVIN_INSTALLED_SAMPLE_DATA))
                           : context.options.sampleFolder)
            : QStringLiteral("the data folder seems to be %1, so run soravin-check %2")
                  .arg(near, shellWord(pathBytes(near)));
    report.lines.append({here +
                         QStringLiteral(": none of the program's files is here (it has "
                                        "no folder texty and no folder poslech), so this "
                                        "is no data folder; ") +
                         where + u'.'});
    return report;
}

} // namespace

DataCheckReport checkDataFolder(const DataCheckOptions &options)
{
    const CheckContext context{options};
    if (std::optional<DataCheckReport> none = noDataFolder(context))
        return *none;
    if (!options.fix)
        return checkOnce(context);
    // A rewrite can change what another file shows (a link to a text rewritten later in the
    // run), so the report is that of the folder as --fix leaves it: the rewrites of a first
    // pass, then the findings of a second.
    const DataCheckReport rewrites = checkOnce(context);
    DataCheckReport report = checkOnce(context);
    QList<DataCheckReport::Line> lines;
    for (const DataCheckReport::Line &line : rewrites.lines) {
        if (line.rewritten)
            lines << line;
    }
    report.lines = lines + report.lines;
    return report;
}
