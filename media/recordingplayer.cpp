#include "media/recordingplayer.h"

#include "media/soundplugin.h"

#include <algorithm>

namespace {

// How far ahead of what is heard the player hands samples on: enough to ride over a busy
// moment of the machine, little enough that a pause or Prev is heard at once.
constexpr qint64 aheadMs = 300;
// What is handed on at once: a change refills the output in pieces this long.
constexpr qint64 pieceMs = 100;
constexpr qint64 progressMs = TSoundReport::progressMs;

} // namespace

RecordingPlayer::RecordingPlayer(SoundPlugin &plugin, const SoundClock &clock, Report report,
                                 const QString &path, qint64 lengthMs)
    : m_plugin(plugin), m_clock(clock), m_report(std::move(report)), m_path(path),
      m_lengthMs(lengthMs)
{}

RecordingPlayer::~RecordingPlayer() = default;

qint64 RecordingPlayer::feedBytes(qint64 outputBytes) const
{
    // The silence after the recording's end is the last of what the output holds.
    return std::max<qint64>(0, outputBytes - m_end.queuedBytes());
}

qint64 RecordingPlayer::place()
{
    if (m_atEnd)
        return m_lengthMs;
    if (!m_output || m_mode != Mode::Playing)
        return m_placeMs;
    return m_feed->placeHeard(feedBytes(qint64(m_output->pending()) + qint64(m_output->held())));
}

void RecordingPlayer::tell(qint64 command, Reason reason, TSoundError error)
{
    TSoundReport report;
    report.mode = m_mode;
    report.reason = reason;
    report.error = error;
    if (error == TSoundError::NoSoundLibrary)
        report.detail = m_plugin.failure();
    report.positionMs = place();
    report.speed = m_speed;
    m_report(command, report);
}

void RecordingPlayer::letGoOfOutput()
{
    if (!m_output)
        return;
    m_placeMs = place();
    m_output.reset();
}

void RecordingPlayer::noticeLoss()
{
    if (!m_output || m_output->alive())
        return;
    // Paused, the place stands where the sound stopped; playing, it is the last place heard,
    // what the output and its server held being heard no more.
    if (m_mode == Mode::Playing)
        m_placeMs =
            m_feed->placeHeard(feedBytes(qint64(m_output->pending()) + qint64(m_output->held())));
    m_output.reset();
    m_pausing = false;
    if (m_mode == Mode::Playing) {
        m_mode = Mode::Stopped;
        tell(0, Reason::Failed, TSoundError::OutputLost);
    }
}

void RecordingPlayer::play(qint64 command, CommandDeadline deadline)
{
    noticeLoss();
    if (m_open.active()) {
        // Answered once the output is open.
        m_open.join(command);
        return;
    }
    if (m_mode == Mode::Playing) {
        tell(command, Reason::Started);
        return;
    }
    if (deadline.hasExpired()) {
        tell(command, Reason::Failed, TSoundError::NoAnswer);
        return;
    }
    if (m_mode == Mode::Paused && m_output) {
        resumeOutput();
        tell(command, Reason::Started);
        return;
    }
    // At the end, however it came there (played to it, or moved to it), Play starts from the
    // start, as the bar shows.
    if (m_atEnd || m_placeMs >= m_lengthMs) {
        m_atEnd = false;
        m_placeMs = 0;
    }
    start(command, deadline, Reason::Started);
}

qint64 RecordingPlayer::fadeOut()
{
    const qint64 dropped = feedBytes(qint64(m_output->clear()));
    m_end.reset();
    m_fade = m_feed->fadeOut(dropped);
    m_output->write(m_fade.constData(), size_t(m_fade.size()));
    return m_feed->placeHeard(dropped);
}

void RecordingPlayer::pause(qint64 command)
{
    m_placeMs = fadeOut();
    m_pausing = true;
    m_mode = Mode::Paused;
    tell(command, Reason::Paused);
}

void RecordingPlayer::resumeOutput()
{
    // Fades in from silence, or from what is left of the fade out when the output has not
    // paused yet.
    QByteArray from = m_feed->silence();
    if (m_pausing) {
        const qsizetype left = qsizetype(m_output->clear());
        from.replace(0, std::min(left, from.size()), m_fade.right(left).left(from.size()));
    }
    m_pausing = false;
    m_feed->begin(m_placeMs, m_speed, from);
    m_end.reset();
    fill();
    m_output->setPaused(false);
    m_mode = Mode::Playing;
    m_progressAtMs = m_clock.nowMs();
}

void RecordingPlayer::quiet()
{
    noticeLoss();
    if (m_open.active())
        pauseOpening(m_open.cancel());
    else if (m_mode == Mode::Playing)
        pause(0);
}

void RecordingPlayer::pauseOpening(qint64 command)
{
    // Not begun yet: paused where it would have begun, with no output.
    m_mode = Mode::Paused;
    tell(command, Reason::Paused);
}

void RecordingPlayer::pauseOrResume(qint64 command, CommandDeadline deadline)
{
    noticeLoss();
    if (m_open.active()) {
        m_open.cancel();
        pauseOpening(command);
    } else if (m_mode == Mode::Playing) {
        pause(command);
    } else if (m_mode == Mode::Paused) {
        if (deadline.hasExpired()) {
            tell(command, Reason::Failed, TSoundError::NoAnswer);
        } else if (m_output) {
            resumeOutput();
            tell(command, Reason::Resumed);
        } else {
            start(command, deadline, Reason::Resumed);
        }
    } else {
        tell(command, Reason::Progress);
    }
}

void RecordingPlayer::rewind(qint64 command)
{
    noticeLoss();
    m_open.cancel();
    if (m_output && (m_mode == Mode::Playing || m_pausing)) {
        if (m_mode == Mode::Playing)
            fadeOut();
        m_output->setPaused(false);
        m_closing.add(std::move(m_output), m_feed->format());
    }
    m_output.reset();
    m_pausing = false;
    m_placeMs = 0;
    m_atEnd = false;
    m_mode = Mode::Stopped;
    tell(command, Reason::Rewound);
}

void RecordingPlayer::seek(qint64 command, qint64 ms)
{
    noticeLoss();
    const qint64 to = std::clamp<qint64>(ms, 0, m_lengthMs);
    m_atEnd = false;
    if (m_output && m_mode == Mode::Playing)
        change(to, m_speed);
    else
        m_placeMs = to;
    tell(command, Reason::Moved);
}

void RecordingPlayer::setSpeed(qint64 command, double speed)
{
    noticeLoss();
    if (speed > 0 && speed != m_speed) {
        if (m_output && m_mode == Mode::Playing) {
            m_speed = speed;
            change(std::nullopt, speed);
        } else {
            m_speed = speed;
        }
    }
    tell(command, Reason::Speed);
}

void RecordingPlayer::change(std::optional<qint64> placeMs, double speed)
{
    // The dropped sound, which was about to be heard, fades out under the new; without a
    // place, the new sound goes on from the first sound dropped.
    const qint64 dropped = feedBytes(qint64(m_output->clear()));
    const QByteArray replaced = m_feed->waitingSound(dropped);
    m_feed->begin(placeMs.value_or(m_feed->placeHeard(dropped)), speed, replaced);
    m_end.reset();
    fill();
}

void RecordingPlayer::start(qint64 command, CommandDeadline deadline, Reason reason)
{
    letGoOfOutput();
    m_mode = Mode::Stopped;
    if (!m_feed) {
        m_feed = PlayerFeed::open(m_path, m_lengthMs);
        if (!m_feed) {
            tell(command, Reason::Failed, TSoundError::Undecodable);
            return;
        }
    }
    // The default output now: a new one since the last Play is taken. It opens on the
    // devices' thread and plays the first samples there at once; meanwhile the player stands
    // stopped where it will start, a move or a speed changes where and how, and Pause, Prev or
    // another unit's sound call it off. Out of silence: a place mid-wave fades in.
    m_feed->begin(m_placeMs, m_speed, m_feed->silence());
    const TSoundFormat &format = m_feed->format();
    QByteArray first;
    while (!m_feed->ended() && first.size() < format.bytesFor(aheadMs)) {
        const QByteArray piece = m_feed->next(format.bytesFor(pieceMs));
        if (piece.isEmpty())
            break;
        first += piece;
    }
    m_open.begin(m_plugin, false, format, command, deadline, std::move(first),
                 [this, reason, placeMs = m_placeMs,
                  speed = m_speed](qint64 command, std::unique_ptr<TSoundStream> output,
                                   TSoundError failure) {
                     if (!output) {
                         tell(command, Reason::Failed, failure);
                         return;
                     }
                     m_output = std::move(output);
                     m_pausing = false;
                     m_end.reset();
                     m_output->setPaused(false);
                     m_mode = Mode::Playing;
                     // Moved or sped up while the output opened: as a change while playing.
                     if (m_placeMs != placeMs)
                         change(m_placeMs, m_speed);
                     else if (m_speed != speed)
                         change(std::nullopt, m_speed);
                     fill();
                     m_progressAtMs = m_clock.nowMs();
                     tell(command, reason);
                 });
}

void RecordingPlayer::fill()
{
    const TSoundFormat &format = m_feed->format();
    const qint64 ahead = format.bytesFor(aheadMs);
    while (!m_feed->ended() && qint64(m_output->pending()) < ahead) {
        const QByteArray piece = m_feed->next(format.bytesFor(pieceMs));
        if (piece.isEmpty() || !m_output->write(piece.constData(), size_t(piece.size())))
            break;
    }
}

bool RecordingPlayer::tick()
{
    noticeLoss();
    const bool closing = m_closing.tick();
    if (m_pausing && m_output && m_output->pending() == 0) {
        m_output->setPaused(true);
        m_pausing = false;
    }
    if (m_open.overdue()) {
        tell(m_open.cancel(), Reason::Failed, TSoundError::NoAnswer);
        return closing || m_pausing;
    }
    if (m_mode != Mode::Playing)
        return closing || m_pausing || m_open.active();
    fill();
    if (m_feed->ended() && m_end.reached(*m_output, m_feed->format())) {
        m_output.reset();
        m_mode = Mode::Stopped;
        m_atEnd = true;
        m_placeMs = 0;
        tell(0, Reason::AtEnd);
        return closing;
    }
    if (m_clock.nowMs() - m_progressAtMs >= progressMs) {
        m_progressAtMs = m_clock.nowMs();
        tell(0, Reason::Progress);
    }
    return true;
}
