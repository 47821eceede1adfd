#pragma once

#include "check/report.h"
#include "text/datapath.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

struct CheckContext;

// Where a file of the program lies in the folder.
struct Location
{
    ResolvedDataPath resolved;
    // Its path in the folder: the names found on disk, then the program's own names for what
    // is missing.
    QString path;
    // When a folder of the path is missing, or a file stands in its place: its path.
    QString missingFolder;
    // Other names of the file in other letter case, which the program never reads.
    QStringList otherNames;
};

// What the walk through the folder has said already: folders reported once, however many of
// the program's files lie in them.
struct FolderWalk
{
    QSet<QString> reportedFolders;
    // Folders found missing or closed, said once for all their files.
    QSet<QString> missingFolders;
    QSet<QString> closedFolders;
};

// Finds a file of the program as the program does, and notes names in other letter case on
// the way: those of the file itself go with the file, those of its folders are lines of their
// own, each reported once.
Location locate(const QByteArray &programPath, DataCheckReport &report, FolderWalk &walk);

QString otherNamesFinding(const Location &location, const char *what);

// Why a file that the program found cannot be opened or read, and what to do; empty when
// it can. Fills bytes with the file's contents. meetingFor says what the learner meets when
// the loader fails with a code. When a folder on its way may not be opened, the finding is
// said of that folder, and closedFolder is set to its path.
QString readProblem(const Location &location, const std::function<QString(int)> &meetingFor,
                    QByteArray &bytes, QString *closedFolder = nullptr);

// A file whose name differs from the program's only as teachers' names drift.
struct NearName
{
    // Its path here; empty when there is none.
    QByteArray localPath;
    // Its path as the teacher sees it, and the code page of its name when that is not this
    // system's (CP852 from a ZIP file made on Windows).
    QString shown;
    QString codePage;
    // Whether it lies in another folder of the data folder.
    bool otherFolder = false;
};

// A file in folder whose name differs from name only as teachers' names drift (accents,
// letter case, blanks, underscores and hyphens, an extension typed twice, a name in another
// code page); else the one file of such a name in another folder of the data folder.
NearName nearMiss(const QByteArray &folder, const QString &name);

// What to say of a file, or of its folder, that is missing.
QString missingFinding(const CheckContext &context, const Location &location,
                       const QString &programPath, const QString &meeting);
