#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>

// The teacher's check of a data folder. It reads every file the program reads, as the program
// reads it: the names from the program's own table, matched without regard to letter case,
// the reading rules, the Windows code page, the panels of the program's own windows with
// their sizes and fonts, and the player's own device for the recording. For each thing that
// would not show as meant it gives one line, one sentence: the file's path in the folder,
// what the learner would see, and what to do.
struct DataCheckReport
{
    // A line of the report; a problem needs the teacher, a note (the recording's length, a
    // file rewritten) does not.
    struct Line
    {
        QString text;
        bool problem = true;
        // A note that --fix rewrote the text.
        bool rewritten = false;
    };
    QList<Line> lines;
    int filesChecked = 0;

    qsizetype problems() const
    {
        return std::count_if(lines.begin(), lines.end(),
                             [](const Line &line) { return line.problem; });
    }
};

struct DataCheckOptions
{
    // Rewrite each text saved as UTF-8 or as Unicode (UTF-16, UTF-32) whose letters all exist
    // in Windows-1250 in Windows-1250, its original kept beside it with ".utf-8", ".utf-16" or
    // ".utf-32" added to its name, with its own mode and dates. Nothing else is written, never
    // through a link or outside the folder, and a rewrite that fails leaves nothing behind.
    bool fix = false;
    // Where the program's sample data folder lies, when it is on this computer.
    QString sampleFolder;
    // The folder's path as the file system has it, for the commands the check suggests.
    QByteArray folder;
};
