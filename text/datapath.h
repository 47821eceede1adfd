#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

// A data file's path as the program names it: relative to the current directory, with "\"
// between folders, in any letter case.
struct ResolvedDataPath
{
    // The path on this file system ("texty/Listening/ANSWERS.txt").
    QByteArray localPath;
    // 0 when every folder was found; 2 when the file itself is missing, 3 when a folder is.
    int missingError = 0;
};

// Finds each name of the path in its folder, an exact match first, else one that differs
// only in letter case.
ResolvedDataPath resolveDataPath(const QByteArray &path);

// The names in folder that equal name but for letter case, in byte order; empty when none
// does or the folder cannot be listed. Without an exact match, the path takes the first.
QByteArrayList namesIgnoringCase(const QByteArray &folder, const QString &name);
