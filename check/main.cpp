// soravin-check [--fix] [FOLDER]: reads a data folder as the program does and says, for each
// file that would not show as meant, what the learner would see and what to do.
// Exit status: 0 when every file shows as meant, 1 when something needs the teacher, 2 when
// the folder cannot be read (or the command line is wrong).

#include "app/windowset.h"
#include "check/datacheck.h"
#include "toolkit/tapplication.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const char usage[] = "usage: soravin-check [--fix] [FOLDER]\n";

void print(FILE *stream, const QString &line)
{
    std::fputs(line.toLocal8Bit().append('\n').constData(), stream);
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
    bool fix = false;
    const char *folder = ".";
    bool folderGiven = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fix") == 0) {
            fix = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            return 0;
        } else if (argv[i][0] == '-' || folderGiven) {
            std::fputs(usage, stderr);
            return 2;
        } else {
            folder = argv[i];
            folderGiven = true;
        }
    }
    // The folder must be one that can be listed and entered: the program reads its files
    // relative to it.
    std::unique_ptr<DIR, int (*)(DIR *)> listing(::opendir(folder), ::closedir);
    if (!listing || ::chdir(folder) != 0) {
        print(stderr,
              QStringLiteral("soravin-check: cannot read the folder %1: %2")
                  .arg(QFile::decodeName(folder), QString::fromLocal8Bit(std::strerror(errno))));
        return 2;
    }
    listing.reset();

    // The panels are measured in the program's own windows, which are never shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietQt);
    int qtArgc = 1;
    QApplication qt(qtArgc, argv);
    TApplication application;
    Application->Initialize();
    // The start-up reads' messages are the check's to word, not message boxes.
    Application->setMessageSink([](const QString &, const QString &) {});
    createWindowSet();

    const DataCheckReport report = checkDataFolder(fix, sampleFolder());
    for (const DataCheckReport::Line &line : report.lines)
        print(stdout, line.text);
    const qsizetype problems = report.problems();
    if (problems == 0) {
        print(stdout, QStringLiteral("All %1 files the program reads will show as meant.")
                          .arg(report.filesChecked));
        return 0;
    }
    print(stdout, QStringLiteral("%1 of the lines above %2 your attention (%3 files checked).")
                      .arg(problems)
                      .arg(problems == 1 ? QStringLiteral("needs") : QStringLiteral("need"))
                      .arg(report.filesChecked));
    return 1;
}
