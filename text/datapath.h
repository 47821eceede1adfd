#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QString>

// One name of a data path as the resolution met it in its folder.
struct DataPathStep
{
    // The name on this file system: the one found, or the program's own where none was.
    QByteArray name;
    // Whether anything stands under that name (a link counts, wherever it leads), and whether
    // it is a folder or a link to one.
    bool exists = false;
    bool isFolder = false;
    // The other names in the same folder that differ from it only in letter case, in byte
    // order: the program never reads what lies under them.
    QByteArrayList otherNames;
};

// A data file's path as the program names it: relative to the current directory, with "\"
// between folders, in any letter case.
struct ResolvedDataPath
{
    // The path on this file system ("texty/Listening/ANSWERS.txt").
    QByteArray localPath;
    // 0 when every folder was found; FileNotFound (2) when the file itself is missing,
    // InvalidFilename (3) when a folder is (text/inouterror.h).
    int missingError = 0;
    // The names as they were met, from the first folder up to the one where the resolution
    // stopped; only when asked for (DataPathSteps::Report).
    QList<DataPathStep> steps;
};

enum class DataPathSteps { Skip, Report };

// Finds each name of the path in its folder, an exact match first, else one that differs
// only in letter case. Reporting the steps lists every folder of the path, which loading a
// text does not need.
ResolvedDataPath resolveDataPath(const QByteArray &path, DataPathSteps steps = DataPathSteps::Skip);

// The names in a folder, as bytes in byte order ("." and ".." left out); empty when it cannot
// be listed.
QByteArrayList namesIn(const QByteArray &folder);

// The names in folder that equal name but for letter case, in byte order; empty when none
// does or the folder cannot be listed. Without an exact match, the path takes the first.
QByteArrayList namesIgnoringCase(const QByteArray &folder, const QString &name);
