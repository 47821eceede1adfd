// soravin-check [--fix] [FOLDER]: reads a data folder as the program does and says, for each
// file that would not show as meant, what the learner would see and what to do.

#include "app/windowset.h"
#include "check/datacheck.h"
#include "check/timingsmaker.h"
#include "system/files.h"
#include "system/systemerror.h"
#include "toolkit/tapplication.h"
#include "toolkit/tform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace {

const char usage[] = "usage: soravin-check [--fix | --timings] [--] [FOLDER]\n";

const char help[] =
    "usage: soravin-check [--fix | --timings] [--] [FOLDER]\n"
    "\n"
    "Checks a Soravin data folder (the current folder when none is given) the way the\n"
    "program reads it: every text file and the recording, found by the program's own names.\n"
    "For each thing a learner would not see as meant, it prints one line: the file, what\n"
    "the learner would see, and what to do. It tells a folder that is no data folder,\n"
    "missing or unreadable files and folders, names close to the program's (blanks,\n"
    "underscores, letter case, a ZIP file's DOS code page, a file in another folder),\n"
    "texts saved as UTF-8 or Unicode (UTF-16, UTF-32), in another 8-bit encoding\n"
    "(ISO-8859-2, Windows-1252, CP852, Mac Central European, KOI8-R, ...), as a word\n"
    "processor's document or a web page, lines pasted in from UTF-8 or CP852, \"?\" in\n"
    "place of letters, empty texts, line breaks the program does not take, invisible\n"
    "characters that hide text, texts longer than a panel without a scroll bar, a\n"
    "recording that cannot be played, and timings made for another recording.\n"
    "\n"
    "  --fix    rewrite texts saved as UTF-8 or Unicode in Windows-1250 (Central\n"
    "           European), keeping each original beside it as NAME.utf-8 (or .utf-16,\n"
    "           .utf-32) with its mode and dates; nothing else is changed, and no file is\n"
    "           written through a link or outside the folder\n"
    "  --timings  listen to poslech/audio.mp3 with the speech recogniser PocketSphinx\n"
    "           and write poslech/audio.vtt, the times of the transcript's sentences that\n"
    "           the Listening window lights while the recording plays; never over a file\n"
    "           that is there; not with --fix\n"
    "  --       end of the options: what follows is the folder\n"
    "  --help   show this text\n"
    "\n"
    "The sample data folder that comes with the program is " SORAVIN_INSTALLED_SAMPLE_DATA "\n"
    "once the program is installed.\n"
    "\n"
    "Exit status:\n"
    "  0  every file will show as meant\n"
    "  1  at least one line needs the teacher's attention\n"
    "  2  the folder cannot be read, the command line is wrong, or the report could\n"
    "     not be written\n"
    "With --timings: 0 the timings are written, 1 they are not (the line says why),\n"
    "2 PocketSphinx is not installed or the command line is wrong.\n";

// A line of the report; the whole of it, whatever characters it holds.
void print(FILE *stream, const QString &line)
{
    writeReportLine(stream, line);
}

// A report that did not reach its reader is no report: the check says so and fails.
int outputFailed()
{
    const int error = errno;
    print(stderr, QStringLiteral("soravin-check: the report could not be written: ") +
                      QString::fromLocal8Bit(std::strerror(error)));
    return 2;
}

// A wrong command line: why, then how it is used.
int wrongCommandLine(const QString &why)
{
    print(stderr, QStringLiteral("soravin-check: ") + why);
    std::fputs(usage, stderr);
    std::fputs("Run soravin-check --help for more.\n", stderr);
    return 2;
}

// The windows print nothing a teacher needs; Qt's own notes about the hidden screen neither.
void quietQt(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        print(stderr, message);
}

// The sample data folder installed with the program, if it is there.
QString sampleFolder()
{
    const QString folder = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                           QStringLiteral("/" SORAVIN_SAMPLE_DATA_FROM_BINDIR));
    return QFileInfo(folder).isDir() ? folder : QString();
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef SIGPIPE
    // A reader that goes away (soravin-check | head) is a report not written: the write fails,
    // and the check says so and exits 2, instead of ending without a word.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    DataCheckOptions options;
    // The folder is the file system's own bytes, UTF-8 on Windows, whatever its letters.
    const QByteArrayList arguments = commandLineArguments(argc, argv);
    QByteArray folder(".");
    bool folderGiven = false;
    bool optionsEnded = false;
    bool timings = false;
    for (int i = 1; i < argc; ++i) {
        const QString argument = pathText(arguments[i]);
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (optionsEnded) {
            if (folderGiven) {
                return wrongCommandLine(QStringLiteral("give one folder only, not both %1 and %2.")
                                            .arg(pathText(folder), argument));
            }
            folder = arguments[i];
            folderGiven = true;
        } else if (argument == QLatin1String("--fix")) {
            options.fix = true;
        } else if (argument == QLatin1String("--timings")) {
            timings = true;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            std::fputs(help, stdout);
            if (std::fflush(stdout) != 0 || std::ferror(stdout))
                return outputFailed();
            return 0;
        } else if (argument.startsWith(u'-') && argument != QLatin1String("-")) {
            return wrongCommandLine(QStringLiteral("there is no option %1.").arg(argument));
        } else if (folderGiven) {
            return wrongCommandLine(QStringLiteral("give one folder only, not both %1 and %2.")
                                        .arg(pathText(folder), argument));
        } else {
            folder = arguments[i];
            folderGiven = true;
        }
    }
    if (options.fix && timings) {
        return wrongCommandLine(QStringLiteral("--fix and --timings do not go together; run "
                                               "soravin-check --fix first, then --timings."));
    }
    // The folder must be one that can be listed and entered: the program reads its files
    // relative to it.
    if (const int error = enterFolder(folder)) {
        print(stderr, QStringLiteral("soravin-check: cannot read the folder %1: %2")
                          .arg(pathText(folder), systemErrorText(error)));
        return 2;
    }

    // The panels are measured in the program's own windows, which are never shown.
    // On Windows they are made by the system's own platform, never shown, so that each text is
    // measured in the fonts the learner's program draws it in (Qt's offscreen platform reads
    // the fonts from their files there, with metrics of its own).
#ifdef Q_OS_WIN
    qputenv("QT_QPA_PLATFORM", "windows");
#else
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    // Qt looks into the session's runtime folder when it starts, and makes one of its own in
    // the temporary folder (runtime-USER) when the session names none, to stay there after
    // the check. The check lends it an empty one of its own for the run instead.
    std::optional<QTemporaryDir> runtimeFolder;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtimeFolder.emplace();
        if (runtimeFolder->isValid())
            qputenv("XDG_RUNTIME_DIR", pathBytes(runtimeFolder->path()));
    }
    qInstallMessageHandler(quietQt);
    int qtArgc = 1;
    QApplication qt(qtArgc, argv);
    // At their designed sizes: a learner with a smaller screen sees the same lines, smaller.
    TForm::setScreenFitting(false);
    options.folder = currentFolder();
    if (options.folder.isEmpty())
        options.folder = ".";
    options.sampleFolder = sampleFolder();
    TApplication application;
    Application->Initialize();
    // The start-up reads' messages are the check's to word, not message boxes.
    Application->setMessageSink([](const QString &, const QString &) {});
    createWindowSet();
    if (timings) {
        const int status = makeTimings(options);
        if (std::fflush(stdout) != 0 || std::ferror(stdout))
            return outputFailed();
        return status;
    }

    const DataCheckReport report = checkDataFolder(options);
    for (const DataCheckReport::Line &line : report.lines)
        print(stdout, line.text);
    const qsizetype problems = report.problems();
    if (problems == 0) {
        print(stdout, QStringLiteral("All %1 files the program reads will show as meant.")
                          .arg(report.filesChecked));
    } else {
        print(stdout, QStringLiteral("%1 of the lines above %2 your attention (%3 files checked).")
                          .arg(problems)
                          .arg(problems == 1 ? QStringLiteral("needs") : QStringLiteral("need"))
                          .arg(report.filesChecked));
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return outputFailed();
    return problems == 0 ? 0 : 1;
}
