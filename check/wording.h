#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The words the check's findings are made of: quotations of what the learner sees, numbers
// and line numbers as a teacher reads them, paths as the teacher sees them in the folder and
// as they are pasted into a shell.

// Text in double quotes as the learner sees it: characters that show as nothing (a null
// character, control characters) are left out.
QString quoted(const QString &text);
// Numbers as a teacher reads them: "65,536".
QString number(qint64 value);
QString lineNumber(qsizetype line);
// "line 3", "lines 3 and 7", "lines 3, 7 and 9"; past eight of them "12 lines (lines 3, 4,
// 5, 6, 7, 8, 9, 10 and 4 more)".
QString lineNumbers(const QList<qsizetype> &lines);
// "texty/A.txt", "texty/A.txt and texty/a.txt", "texty/A.txt, texty/a.txt and texty/á.txt".
QString listed(const QStringList &items);
// The line of the text that position lies in, counting from 1.
qsizetype lineAt(QByteArrayView bytes, qsizetype position);
QString characterText(char32_t character);
// A character as the teacher can find it: in quotes, or where it shows as nothing (a blank of
// no width, a mark of direction, a control character) by its code, "invisible U+200B".
QString characterNamed(char32_t character);
// A path on this file system as the teacher sees it in the folder: "texty/teorie.txt".
QString shownPath(QByteArray localPath);
// A path in the data folder (the current folder) from the file system's root, for a command
// that runs wherever it is pasted.
QByteArray absolutePath(QByteArray localPath);
// A path as it is typed in a shell, so that the line pasted into a shell runs: as it is when
// it holds only letters, digits and "/._-", else in single quotes, with bytes that are no
// UTF-8 and control characters written as $'\xNN'.
QString shellWord(const QByteArray &path);
// The word around a position of a line: the bytes between blanks.
QByteArrayView wordAt(QByteArrayView line, qsizetype position);
