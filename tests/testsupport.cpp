#include "testsupport.h"

#include "app/dataplaces.h"
#include "app/windowset.h"
#include "media/mp3probe.h"
#include "media/recordingdevice.h"
#include "scriptedrecorder.h"
#include "scriptedsound.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// The windows under test play through a sound back end that takes its real time against the
// clock, silently; the real sound library is tested in a desktop session of its own.
const bool scriptedSound = [] {
    TSoundEngine::setBackendFactory(
        [] { return std::make_unique<ScriptedBackend>(&soundScript()); });
    TRecordingDevice::setOutputCheck([] { return true; });
    // The recorders of the windows under test record from a scripted device; the real
    // microphone is tested in a desktop session of its own.
    ScriptedRecorder::install(&recorderScript());
    return true;
}();

} // namespace

SoundScript &soundScript()
{
    static SoundScript script;
    return script;
}

ScriptedRecorder::Script &recorderScript()
{
    static ScriptedRecorder::Script script;
    return script;
}

InDataFolder::InDataFolder(const QString &path) : m_previous(QDir::currentPath())
{
    QVERIFY2(QDir::setCurrent(path), qPrintable(path));
}

InDataFolder::~InDataFolder()
{
    QDir::setCurrent(m_previous);
}

void fixtureFailed(const QString &what)
{
    qFatal("the test's data folder cannot be made: %s", qPrintable(what));
}

#ifdef Q_OS_WIN
namespace {

// On Windows every data folder a test makes lies under a folder with Czech letters and
// blanks in its name, as a teacher's own folders do: every path goes through the wide calls.
QString teachersFolderTemplate()
{
    const QString parent = QDir::tempPath() + QStringLiteral("/U\u010ditel Nov\u00e1k");
    QDir().mkpath(parent);
    return parent + QStringLiteral("/Moje texty XXXXXX");
}

} // namespace

DataFolder::DataFolder() : m_dir(teachersFolderTemplate())
{
#else
DataFolder::DataFolder()
{
#endif
    if (!m_dir.isValid())
        fixtureFailed(QStringLiteral("no temporary folder (") + m_dir.errorString() + u')');
}

void DataFolder::write(const QString &relativePath, const QByteArray &bytes)
{
    const QString full = m_dir.filePath(relativePath);
    if (!QDir().mkpath(QFileInfo(full).path()))
        fixtureFailed(QStringLiteral("no folder for ") + full);
    QFile file(full);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        fixtureFailed(full + QStringLiteral(": ") + file.errorString());
}

void DataFolder::makeFolder(const QString &relativePath)
{
    if (!QDir().mkpath(m_dir.filePath(relativePath)))
        fixtureFailed(m_dir.filePath(relativePath));
}

void DataFolder::writeStartupFiles()
{
    for (const DataPlace &place : DataPlaces::texts) {
        if (!place.button) {
            const QString name = QString::fromLatin1(place.text->path).replace(u'\\', u'/');
            write(name, name.toLatin1() + "\r\n");
        }
    }
    QFile recording(QStringLiteral(SORAVIN_SOURCE_DIR "/data/poslech/audio.mp3"));
    if (!recording.open(QIODevice::ReadOnly))
        fixtureFailed(recording.fileName() + QStringLiteral(": ") + recording.errorString());
    write("poslech/audio.mp3", recording.readAll());
}

void DataFolder::copySampleData()
{
    const QDir sample(QStringLiteral(SORAVIN_SOURCE_DIR "/data"));
    QDirIterator it(sample.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = m_dir.filePath(sample.relativeFilePath(from));
        if (it.fileInfo().isDir() ? !QDir().mkpath(to)
                                  : !QDir().mkpath(QFileInfo(to).path()) || !QFile::copy(from, to))
            fixtureFailed(to);
    }
}

StartedProgram::StartedProgram(const QString &dataFolder)
    : m_inFolder(dataFolder), m_application(std::make_unique<TApplication>())
{
    m_application->Initialize();
    m_application->setMessageSink([this](const QString &caption, const QString &text) {
        captions.append(caption);
        messages.append(text);
    });
    createWindowSet();
}

StartedProgram::~StartedProgram()
{
    m_application.reset();
}

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

bool skipAsRoot()
{
#ifdef Q_OS_WIN
    // Windows has no user who reads every file whatever its rights.
    return false;
#else
    if (::geteuid() != 0)
        return false;
    if (qEnvironmentVariableIsSet("SORAVIN_NORMAL_USER"))
        qFatal("run as root where a normal user was meant");
    return true;
#endif
}
