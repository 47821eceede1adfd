#include "media/recordingdevice.h"

#include "media/mp3probe.h"
#include "media/soundoutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QTimer>

namespace {

TRecordingDevice::PlaybackFactory &playbackFactory()
{
    static TRecordingDevice::PlaybackFactory factory;
    return factory;
}

std::function<bool()> &outputCheck()
{
    static std::function<bool()> check = hasSoundOutput;
    return check;
}

QString &pluginOverride()
{
    static QString path;
    return path;
}

} // namespace

TRecordingDevice::TRecordingDevice() = default;

TRecordingDevice::~TRecordingDevice()
{
    close();
}

void TRecordingDevice::setPlaybackFactory(PlaybackFactory factory)
{
    playbackFactory() = std::move(factory);
}

void TRecordingDevice::setOutputCheck(std::function<bool()> check)
{
    outputCheck() = std::move(check);
}

void TRecordingDevice::setPluginPath(const QString &path)
{
    pluginOverride() = path;
}

QFunctionPointer TRecordingDevice::pluginFunction(const char *symbol)
{
    // The library stays loaded until the program ends: playback may still be torn down as it
    // ends.
    static QLibrary library;
    static const bool loaded = [] {
        const QString path = pluginPath();
        if (path.isEmpty())
            return false;
        library.setFileName(path);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        return library.load();
    }();
    return loaded ? library.resolve(symbol) : nullptr;
}

QString TRecordingDevice::pluginPath()
{
    // Beside the program in the build folder; in the library folder when installed, found
    // from the program's own folder so that an unpacked package finds its own.
    QStringList candidates;
    if (!pluginOverride().isEmpty())
        candidates << pluginOverride();
    const QString programFolder = QCoreApplication::applicationDirPath();
    candidates << programFolder + QStringLiteral("/" SORAVIN_PLUGIN_FILE)
               << QDir::cleanPath(programFolder + QStringLiteral("/" SORAVIN_PLUGIN_FROM_PROGRAM
                                                                 "/" SORAVIN_PLUGIN_FILE));
    for (const QString &candidate : candidates) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

int TRecordingDevice::open(const QString &path)
{
    close();
    const Mp3Probe probe = probeMp3(path);
    switch (probe.result) {
    case Mp3Probe::Result::Playable:
        break;
    case Mp3Probe::Result::Missing:
        return Missing;
    case Mp3Probe::Result::Unreadable:
        return Unreadable;
    case Mp3Probe::Result::Empty:
        return Empty;
    case Mp3Probe::Result::NotMp3:
        return NotMp3;
    case Mp3Probe::Result::Truncated:
        return Truncated;
    }
    if (!outputCheck()())
        return NoOutput;
    if (!playbackFactory() && pluginPath().isEmpty())
        return NoPlayer;
    // Playback is built later, maybe after the current folder has changed.
    m_path = QFileInfo(path).absoluteFilePath();
    m_length = probe.lengthMs;
    m_open = true;
    m_mode = Mode::Stopped;
    return 0;
}

void TRecordingDevice::close()
{
    // The sound stops at once: playback goes with the recording.
    if (m_playback) {
        m_playback->stopped = nullptr;
        m_playback->stop();
    }
    m_playback.reset();
    m_open = false;
    m_failed = false;
    m_atEnd = false;
    m_mode = Mode::NotReady;
    m_length = 0;
}

QString TRecordingDevice::errorText(int code) const
{
    switch (code) {
    case Missing:
        return QStringLiteral("The recording was not found");
    case Unreadable:
        return QStringLiteral("The recording cannot be read");
    case Empty:
        return QStringLiteral("The recording is an empty file");
    case NotMp3:
        return QStringLiteral("The recording is not an MP3 file");
    case Truncated:
        return QStringLiteral(
            "The recording is cut short: its file ends before the recording does");
    case NoOutput:
        return QStringLiteral("No sound output was found on this computer");
    case NoPlayer:
        return QStringLiteral(
            "The recording cannot be played: the program's player (" SORAVIN_PLUGIN_FILE
            ") is missing");
    default:
        return {};
    }
}

bool TRecordingDevice::ensurePlayback()
{
    if (m_playback && !m_failed)
        return true;
    if (m_playback) {
        // Playback that failed is built anew, on the output that is the default now.
        m_playback->stopped = nullptr;
        m_playback.reset();
    }
    m_failed = false;
    if (playbackFactory()) {
        m_playback = playbackFactory()();
    } else if (auto *make = reinterpret_cast<TMakePlayback *>(pluginFunction(makePlaybackSymbol))) {
        m_playback.reset(make());
    }
    if (!m_playback)
        return false;
    m_playback->stopped = [this](bool atEnd) { playbackStopped(atEnd); };
    m_playback->setSource(m_path);
    return true;
}

void TRecordingDevice::prepare()
{
    if (m_open)
        ensurePlayback();
}

void TRecordingDevice::playbackStopped(bool atEnd)
{
    // A pipeline that has played to its end does not reliably play again from the start, and
    // one that failed not at all: either is built anew. After the end that is done at once,
    // once this notice has returned, so the next Play is heard at once; after a failure only
    // at the next Play, when the sound server may be back.
    m_failed = true;
    m_atEnd = atEnd;
    m_mode = Mode::Stopped;
    if (atEnd)
        QTimer::singleShot(0, &m_context, [this] { prepare(); });
    notifyCompletion();
}

TMediaDevice::Mode TRecordingDevice::mode() const
{
    return m_mode;
}

qint64 TRecordingDevice::position() const
{
    if (!m_open)
        return 0;
    if (m_atEnd)
        return m_length;
    if (!m_playback || m_failed)
        return 0;
    return qBound<qint64>(0, m_playback->position(), m_length);
}

int TRecordingDevice::play()
{
    if (!m_open || !ensurePlayback())
        return NoPlayer;
    // Playback built anew stands at the start.
    m_atEnd = false;
    m_playback->play();
    m_mode = Mode::Playing;
    return 0;
}

int TRecordingDevice::pause()
{
    if (m_mode != Mode::Playing || !m_playback)
        return 0;
    m_playback->pause();
    m_mode = Mode::Paused;
    return 0;
}

int TRecordingDevice::seekToStart()
{
    if (!m_open)
        return NoPlayer;
    if (m_playback && !m_failed)
        m_playback->stop();
    m_atEnd = false;
    m_mode = Mode::Stopped;
    return 0;
}
