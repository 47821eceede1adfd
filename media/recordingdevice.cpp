#include "media/recordingdevice.h"

#include "media/mp3probe.h"
#include "system/soundoutput.h"

#include <QFileInfo>

#include <algorithm>

namespace {

std::function<bool()> &outputCheck()
{
    static std::function<bool()> check = hasSoundOutput;
    return check;
}

} // namespace

TRecordingDevice::TRecordingDevice() = default;

TRecordingDevice::~TRecordingDevice()
{
    close();
}

void TRecordingDevice::setOutputCheck(std::function<bool()> check)
{
    outputCheck() = std::move(check);
}

int TRecordingDevice::examine(const QString &path, qint64 &length) const
{
    const Mp3Probe probe = probeMp3(path);
    length = probe.lengthMs;
    switch (probe.result) {
    case Mp3Probe::Result::Playable:
        return 0;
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
    return Unreadable;
}

int TRecordingDevice::open(const QString &path)
{
    close();
    qint64 length = 0;
    if (const int error = examine(path, length))
        return error;
    if (!outputCheck()())
        return NoOutput;
    if (TSoundEngine::pluginPath().isEmpty() && !TSoundEngine::hasBackendFactory())
        return NoPlayer;
    m_length = length;
    // The engine opens it later, maybe after the current folder has changed.
    m_unit =
        std::make_unique<TPlayerUnit>(QFileInfo(path).absoluteFilePath(), m_length,
                                      [this](const TSoundReport &report) { received(report); });
    m_mode = Mode::Stopped;
    m_position = 0;
    return 0;
}

void TRecordingDevice::close()
{
    // The sound stops at once: playback goes with the recording.
    m_unit.reset();
    m_mode = Mode::NotReady;
    m_length = 0;
    m_position = 0;
}

QString TRecordingDevice::errorText(int code) const
{
    return soundErrorText(errorOf(code));
}

qint64 TRecordingDevice::position() const
{
    // Between the engine's reports the place moves on with the clock while playing.
    // It moves on only as far as the next report is due, so that a report that is late (the
    // engine's thread held) never finds it run on into silence; and while the recording plays
    // on, it never goes back from what it said.
    if (m_mode != Mode::Playing)
        return m_position;
    const qint64 since =
        std::min<qint64>(TSoundEngine::clock().nowMs() - m_reportedAtMs, extrapolateMs);
    m_shown = std::max(m_shown, std::min(m_length, m_position + qint64(double(since) * m_speed)));
    return m_shown;
}

void TRecordingDevice::received(const TSoundReport &report)
{
    switch (report.mode) {
    case TSoundReport::Mode::Playing:
        m_mode = Mode::Playing;
        break;
    case TSoundReport::Mode::Paused:
        m_mode = Mode::Paused;
        break;
    default:
        m_mode = Mode::Stopped;
        break;
    }
    m_position = report.positionMs;
    m_speed = report.speed;
    m_reportedAtMs = TSoundEngine::clock().nowMs();
    // Only a report of the same sound going on keeps what was said; any change starts anew.
    if (report.reason != TSoundReport::Reason::Progress || m_mode != Mode::Playing)
        m_shown = m_position;
    TMediaDevice::report(report);
}

void TRecordingDevice::play()
{
    if (m_unit)
        m_unit->play();
}

void TRecordingDevice::pause()
{
    if (m_unit && m_mode == Mode::Playing)
        m_unit->pauseOrResume();
}

void TRecordingDevice::resume()
{
    if (m_unit && m_mode == Mode::Paused)
        m_unit->pauseOrResume();
}

void TRecordingDevice::seekToStart()
{
    if (m_unit)
        m_unit->rewind();
}

void TRecordingDevice::seek(qint64 ms)
{
    if (m_unit)
        m_unit->seek(std::clamp<qint64>(ms, 0, m_length));
}

void TRecordingDevice::setSpeed(double speed)
{
    if (m_unit)
        m_unit->setSpeed(speed);
}
