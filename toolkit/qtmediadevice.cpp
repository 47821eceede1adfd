/*
 * Plays one recording at a time in one of two ways: through a Qt player with an audio output, or,
 * when the computer has no sound output, silently with a clock and a single-shot timer. Opening
 * checks and measures the file; the first play() then settles which way is used, and that holds
 * until close(). Afterwards m_player tells the other methods which one it was: while it is null
 * they work from the silent fields. Both ways report their end through notifyCompletion().
 */
#include "toolkit/qtmediadevice.h"

#include "toolkit/mp3probe.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

TQtMediaDevice::TQtMediaDevice()
{
    m_endOfRecording.setSingleShot(true);
    // The silent state is settled before the notice goes out, so a listener that asks at once
    // finds the device stopped at its full length.
    connect(&m_endOfRecording, &QTimer::timeout, this, [this] {
        m_silentMode = Mode::Stopped;
        m_silentFrom = m_length;
        notifyCompletion();
    });
}

TQtMediaDevice::~TQtMediaDevice()
{
    close();
}

int TQtMediaDevice::open(const QString &path)
{
    // Closing first means that a failed open leaves nothing of the previous recording behind:
    // canPlay() is false and the length is 0.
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
    m_path = path;
    m_length = probe.lengthMs;
    m_open = true;
    return 0;
}

void TQtMediaDevice::close()
{
    // The sound stops at once: the pipeline goes with the recording.
    m_endOfRecording.stop();
    if (m_player)
        m_player->stop();
    // The player goes before the output it was given.
    m_player.reset();
    m_output.reset();
    m_pipelineChecked = false;
    m_open = false;
    m_atEnd = false;
    m_silentMode = Mode::Stopped;
    m_silentFrom = 0;
    m_length = 0;
}

QString TQtMediaDevice::errorText(int code) const
{
    switch (code) {
    case Missing:
        return QStringLiteral("The recording poslech\\audio.mp3 was not found");
    case Unreadable:
        return QStringLiteral("The recording cannot be read");
    case Empty:
        return QStringLiteral("The recording is an empty file");
    case NotMp3:
        return QStringLiteral("The recording is not an MP3 file");
    case Truncated:
        return QStringLiteral(
            "The recording is cut short: its file ends before the recording does");
    case NoPipeline:
        return QStringLiteral("The recording cannot be played on this computer");
    default:
        return {};
    }
}

bool TQtMediaDevice::usePipeline()
{
    // Outputs are looked for once per opened recording; one plugged in later counts after the next
    // open().
    if (!m_pipelineChecked) {
        m_pipelineChecked = true;
        if (!QMediaDevices::audioOutputs().isEmpty()) {
            m_output = std::make_unique<QAudioOutput>();
            m_player = std::make_unique<QMediaPlayer>();
            m_player->setAudioOutput(m_output.get());
            connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this,
                    [this](QMediaPlayer::MediaStatus status) {
                        if (status == QMediaPlayer::EndOfMedia) {
                            m_atEnd = true;
                            notifyCompletion();
                        }
                    });
            connect(m_player.get(), &QMediaPlayer::errorOccurred, this,
                    [this] { notifyCompletion(); });
            m_player->setSource(QUrl::fromLocalFile(m_path));
        }
    }
    return m_player != nullptr;
}

TMediaDevice::Mode TQtMediaDevice::mode() const
{
    if (!m_open)
        return Mode::NotReady;
    if (!m_player)
        return m_silentMode;
    switch (m_player->playbackState()) {
    case QMediaPlayer::PlayingState:
        return Mode::Playing;
    case QMediaPlayer::PausedState:
        return Mode::Paused;
    case QMediaPlayer::StoppedState:
        break;
    }
    return Mode::Stopped;
}

qint64 TQtMediaDevice::position() const
{
    // Once the end is reached the probed length is the answer, whatever the player reports; before
    // that its position is capped at the same length.
    if (m_player)
        return m_atEnd ? m_length : qMin(m_player->position(), m_length);
    if (m_silentMode == Mode::Playing)
        return qMin(m_silentFrom + m_clock.elapsed(), m_length);
    return m_silentFrom;
}

int TQtMediaDevice::play()
{
    if (!m_open)
        return NoPipeline;
    if (usePipeline()) {
        if (m_atEnd) {
            m_atEnd = false;
            m_player->setPosition(0);
        }
        m_player->play();
        // An error known by now is returned; one that comes later is reported as a completion by
        // the handler set in usePipeline().
        return m_player->error() == QMediaPlayer::NoError ? 0 : NoPipeline;
    }
    if (m_silentMode == Mode::Playing)
        return 0;
    m_silentMode = Mode::Playing;
    m_clock.start();
    // The timer runs for what is left: with 60000 ms in all and 20000 already heard, it fires
    // after 40000.
    m_endOfRecording.start(int(qMax<qint64>(0, m_length - m_silentFrom)));
    return 0;
}

int TQtMediaDevice::pause()
{
    if (m_player) {
        m_player->pause();
        return 0;
    }
    if (m_silentMode != Mode::Playing)
        return 0;
    // Taken while the mode is still Playing, because position() adds the clock's time only then:
    // begun at 5000 with 3000 elapsed, it stores 8000.
    m_silentFrom = position();
    m_endOfRecording.stop();
    m_silentMode = Mode::Paused;
    return 0;
}

int TQtMediaDevice::seekToStart()
{
    if (!m_open)
        return NoPipeline;
    if (m_player) {
        m_player->stop();
        m_player->setPosition(0);
        m_atEnd = false;
        return 0;
    }
    m_endOfRecording.stop();
    m_silentMode = Mode::Stopped;
    m_silentFrom = 0;
    return 0;
}
