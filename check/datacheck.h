#pragma once

#include <QString>
#include <QStringList>

// The teacher's check of a data folder. It reads every file the program reads, as the program
// reads it: the names from the program's own table, matched without regard to letter case,
// the reading rules, the Windows code page, the panels of the program's own windows with
// their sizes and fonts, and the player's own device for the recording. For each file that
// would not show as meant it gives one line: the file's path in the folder, what the learner
// would see, and what to do.
struct DataCheckReport
{
    // A line of the report; a problem needs the teacher, a note (the recording's length, a
    // file rewritten) does not.
    struct Line
    {
        QString text;
        bool problem = true;
    };
    QList<Line> lines;
    int filesChecked = 0;

    qsizetype problems() const;
};

// Checks the current folder as the program's data folder. The program's window set must
// have been made in it (createWindowSet), so that each text is measured in its own panel.
// With fix, each text saved as UTF-8 whose letters all exist in Windows-1250 is rewritten in
// Windows-1250, its original kept beside it with ".utf-8" added to its name; nothing else is
// written. sampleFolder, when not empty, is where the program's sample data folder lies.
DataCheckReport checkDataFolder(bool fix, const QString &sampleFolder);
