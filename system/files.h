#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QString>

#include <cstdio>
#include <memory>

// What the program asks of the file system besides reading a file: what stands under a name,
// the names in a folder, the current folder, and replacing a file safely. Paths are as
// RegularFile takes them: the file system's own bytes, UTF-8 on Windows.

// A path as the system's calls take it, and back: the file system's own bytes on POSIX systems
// (QFile's conversion), UTF-8 on Windows (where QFile's goes through the ANSI code page, which
// lacks most letters of a teacher's folder: "Učitel Novák").
QByteArray pathBytes(const QString &path);
QString pathText(const QByteArray &path);

// What stands under a name.
struct PathInfo
{
    enum class Kind { None, Regular, Folder, Pipe, Socket, Device, Other };

    // Whether anything stands under the name itself (a link counts, wherever it leads).
    bool exists = false;
    bool isLink = false;
    // What the name leads to, links followed; None when following it failed (error).
    Kind kind = Kind::None;
    // The system's error code of following the name, 0 when it leads somewhere.
    int error = 0;
    // The link leads round in a circle of links.
    bool linkLoops = false;
};
PathInfo pathInfo(const QByteArray &path);
// Writes a line of a report and its line break to stream, whatever characters it holds: on
// Windows to a console by the wide call, else in UTF-8; elsewhere in the locale's encoding.
void writeReportLine(FILE *stream, const QString &line);
// Where a link leads, as the link says it.
QByteArray linkTarget(const QByteArray &path);

// The names in a folder, without "." and ".."; empty when it cannot be listed.
QByteArrayList folderEntries(const QByteArray &folder);
// Whether the folder may be listed and entered.
bool mayEnterFolder(const QByteArray &folder);
// 0 when the file may be written, else the system's error code.
int mayWrite(const QByteArray &path);
// Whether path, with every link of its folders followed, lies inside folder.
bool liesWithin(const QByteArray &folder, const QByteArray &path);

// The program's command line, each argument as a path: the bytes given on POSIX systems, on
// Windows the wide command line in UTF-8.
QByteArrayList commandLineArguments(int argc, char **argv);

// The current folder's full path; empty when it cannot be told.
QByteArray currentFolder();
// Makes folder the current folder, if it can be listed; 0, or the system's error code.
int enterFolder(const QByteArray &folder);

// A new text for a file, written beside it a part at a time, which takes the file's place in
// one step while the original is kept under another name: until then, and whenever a step
// fails, the file stays as it was and nothing is left of the new text.
class FileReplacement
{
public:
    explicit FileReplacement(const QByteArray &path);
    ~FileReplacement();
    FileReplacement(const FileReplacement &) = delete;
    FileReplacement &operator=(const FileReplacement &) = delete;

    // Makes the new file beside the original; 0, or the system's error code.
    int create();
    // Appends a part; false with the code in error() when it could not be written.
    bool write(QByteArrayView part);
    // Gives the new text the original's mode (and owner and group, where it may), writes it
    // through to the disk and closes it; 0, or the system's error code.
    int finish();

    enum class Outcome { Replaced, KeptNameTaken, KeepFailed, ReplaceFailed };
    // The original goes to kept, keeping its own file, mode and dates, and the new text takes
    // its name; error() tells why a step failed.
    Outcome replaceKeeping(const QByteArray &kept);

    int error() const { return m_error; }

private:
    struct Native;
    QByteArray m_path;
    QByteArray m_temporary;
    std::unique_ptr<Native> m_native;
    int m_error = 0;
    bool m_done = false;
};
