#pragma once

#include "scriptedrecorder.h"
#include "toolkit/tapplication.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Makes a folder the current one for the life of the object, as the program's data folder.
class InDataFolder
{
public:
    explicit InDataFolder(const QString &path);
    ~InDataFolder();
    InDataFolder(const InDataFolder &) = delete;
    InDataFolder &operator=(const InDataFolder &) = delete;

private:
    QString m_previous;
};

// A data folder made by a test: files with exact bytes under a temporary folder.
// A fixture that cannot be made stops the test program at once, saying what could not be
// made: the checks after it would only fail for the wrong reason, or pass.
[[noreturn]] void fixtureFailed(const QString &what);

// A data folder made by a test in a temporary folder of its own; each helper that cannot
// make what it is asked for stops the test (fixtureFailed).
class DataFolder
{
public:
    DataFolder();
    QString path() const { return m_dir.path(); }
    // Writes bytes to a file named with "/" between folders, making its folders.
    void write(const QString &relativePath, const QByteArray &bytes);
    void makeFolder(const QString &relativePath);
    // Every text file that the windows read at start-up, each with one line (its own name with
    // "/" between folders), and the sample recording.
    void writeStartupFiles();
    // Copies the sample data folder of the source tree, every file and folder.
    void copySampleData();

private:
    QTemporaryDir m_dir;
};

// The program as started in a data folder: the application object, all nineteen windows,
// and the messages that the error display would have shown, in order.
class StartedProgram
{
public:
    explicit StartedProgram(const QString &dataFolder);
    ~StartedProgram();

    TApplication &application() { return *m_application; }
    QStringList messages;
    QStringList captions;

private:
    InDataFolder m_inFolder;
    std::unique_ptr<TApplication> m_application;
};

// What the scripted device of the windows' recorders does, shared by all of them.
ScriptedRecorder::Script &recorderScript();
// The sound back end under the windows' player.
struct SoundScript;
SoundScript &soundScript();

// Whether a case that needs a normal user must be skipped: root reads and writes every file
// whatever its mode. normal_user.sh runs such cases as a normal user, and there a run as root
// is a fatal error rather than a skip.
bool skipAsRoot();

// Runs the event loop until nothing is pending, so deferred redraws have happened.
void settle();
