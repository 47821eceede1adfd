#pragma once

#include "check/report.h"

#include <QByteArray>
#include <QString>

class TForm;
class TMemo;
struct DataPlace;

// What the check was asked to do, and where the learner meets each text: the words of the
// findings that say what the learner sees and where to copy a file from.
struct CheckContext
{
    DataCheckOptions options;

    // Where a file or folder of the program's sample data lies, for the teacher to copy it.
    QString sampleOf(const QString &pathInFolder) const;
    // The command that rewrites the folder's texts, ready to paste into a shell.
    QString fixCommand() const;
};

// A path of the program's table ("texty\\teorie.txt") as the teacher sees it in a folder.
QString programPathShown(const QByteArray &programPath);

// Where the learner meets a text: its window, panel and the button that loads it.
struct Place
{
    TForm *form = nullptr;
    TMemo *panel = nullptr;
    // The words on the button's face; empty when the window reads the text at start-up.
    QString button;

    QString panelName() const;
};

Place placeOf(const DataPlace &where);

// What the learner meets when the loader fails with code: the program's own message.
QString failedLoad(const Place &place, int code);
// What the learner sees of a text where the loader found no file's worth of it.
QString blankPanel(const Place &place);
