#include "media/takerecorder.h"

#include "media/soundplugin.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr qint64 aheadMs = 300;
// A take fades in and out over this long where it starts and ends, and where it is stopped.
constexpr qint64 fadeMs = 10;
constexpr qint64 pieceMs = 100;
constexpr qint64 progressMs = 50;
// A microphone that sends nothing for this long is gone, though the server may not say so, once
// its take has also fallen this far behind the clock: a stalled server hands on what it held
// once it goes on. A source may hand its sound on in blocks of up to 2 s (PulseAudio's longest
// latency): the longest wait for a block seen so far in the take, or before its first block
// those 2 s, is allowed on top.
constexpr qint64 silentInputMs = 3000;
constexpr qint64 longestBlockMs = 2000;

} // namespace

TakeRecorder::TakeRecorder(SoundPlugin &plugin, const SoundClock &clock, Report report)
    : m_plugin(plugin), m_clock(clock), m_report(std::move(report))
{}

TakeRecorder::~TakeRecorder() = default;

void TakeRecorder::tell(qint64 command, Reason reason, TSoundError error)
{
    TSoundReport report;
    report.mode = m_mode;
    report.reason = reason;
    report.error = error;
    if (error == TSoundError::NoSoundLibrary)
        report.detail = m_plugin.failure();
    report.takeMs = format.msFor(m_take.size());
    if (m_mode == Mode::Playing) {
        const qint64 waiting =
            m_output ? qint64(m_output->pending()) + qint64(m_output->held()) : 0;
        report.positionMs = format.msFor(std::max<qint64>(0, qint64(m_handedOn) - waiting));
    }
    report.level = m_mode == Mode::Recording ? m_level : 0;
    m_report(command, report);
}

void TakeRecorder::record(qint64 command, CommandDeadline deadline)
{
    if (deadline.hasExpired()) {
        tell(command, Reason::Failed, TSoundError::NoAnswer);
        return;
    }
    end();
    // The input opens on the devices' thread; meanwhile the recorder stands stopped with the
    // take it has, and Stop or Play back call the open off.
    m_open.begin(m_plugin, true, format, command, deadline, {},
                 [this](qint64 command, std::unique_ptr<TSoundStream> input, TSoundError why) {
                     if (!input) {
                         tell(command, Reason::Failed, why);
                         return;
                     }
                     m_previous = std::exchange(m_take, {});
                     m_begun = false;
                     m_input = std::move(input);
                     m_input->setPaused(false);
                     m_mode = Mode::Recording;
                     m_inputAtMs = m_openedAtMs = m_progressAtMs = m_clock.nowMs();
                     m_longestWaitMs = 0;
                     tell(command, Reason::Started);
                 });
}

void TakeRecorder::playBack(qint64 command, CommandDeadline deadline)
{
    if (deadline.hasExpired()) {
        tell(command, Reason::Failed, TSoundError::NoAnswer);
        return;
    }
    end();
    if (m_take.isEmpty()) {
        tell(command, Reason::Stopped);
        return;
    }
    // The output plays the take's first samples where it opens, at once.
    m_handedOn = 0;
    m_end.reset();
    QByteArray first;
    while (first.size() < format.bytesFor(aheadMs) && m_handedOn < m_take.size())
        first += nextPiece();
    m_open.begin(m_plugin, false, format, command, deadline, std::move(first),
                 [this](qint64 command, std::unique_ptr<TSoundStream> output, TSoundError why) {
                     if (!output) {
                         tell(command, Reason::Failed, why);
                         return;
                     }
                     m_output = std::move(output);
                     fill();
                     m_output->setPaused(false);
                     m_mode = Mode::Playing;
                     m_playingBack = false;
                     m_progressAtMs = m_clock.nowMs();
                     tell(command, Reason::Started);
                 });
    m_playingBack = m_open.active();
}

void TakeRecorder::stop(qint64 command)
{
    end();
    tell(command, Reason::Stopped);
}

void TakeRecorder::quiet()
{
    if (m_mode == Mode::Playing) {
        end();
        tell(0, Reason::Stopped);
    } else if (m_open.active() && m_playingBack) {
        // A Play back that has not begun yet.
        const qint64 command = m_open.cancel();
        end();
        tell(command, Reason::Stopped);
    }
}

void TakeRecorder::end()
{
    // An open under way is called off; the command ending it answers the one that waited.
    m_open.cancel();
    m_playingBack = false;
    if (m_input) {
        takeInput();
        m_input.reset();
    }
    if (!m_begun && m_mode == Mode::Recording)
        m_take = std::exchange(m_previous, {});
    m_previous.clear();
    if (m_output && m_mode == Mode::Playing && m_output->alive()) {
        // What was about to be heard fades out, and the output closes once it has played it.
        const qsizetype dropped = qsizetype(m_output->clear());
        const qsizetype at = std::max<qsizetype>(0, m_handedOn - dropped);
        const QByteArray fade =
            fadedOut(m_take.mid(at, format.bytesFor(fadeMs)),
                     m_take.mid(std::max<qsizetype>(0, at - 2), 2), format, fadeMs);
        m_output->write(fade.constData(), size_t(fade.size()));
        m_closing.add(std::move(m_output), format);
    }
    m_output.reset();
    m_mode = Mode::Stopped;
    m_level = 0;
}

void TakeRecorder::takeInput()
{
    char piece[8192];
    int peak = 0;
    bool got = false;
    const qsizetype longest = format.bytesFor(TSoundReport::longestTakeMs);
    for (size_t size; (size = m_input->read(piece, sizeof piece)) > 0;) {
        got = true;
        const qsizetype room = std::max<qsizetype>(0, longest - m_take.size());
        m_take.append(piece, std::min<qsizetype>(qsizetype(size), room));
        const auto *samples = reinterpret_cast<const qint16 *>(piece);
        for (size_t i = 0; i < size / 2; ++i)
            peak = std::max(peak, std::abs(int(samples[i])));
    }
    if (got) {
        m_longestWaitMs =
            std::max(m_longestWaitMs, std::min(m_clock.nowMs() - m_inputAtMs, longestBlockMs));
        if (!m_begun) {
            m_begun = true;
            m_previous.clear();
        }
        m_inputAtMs = m_clock.nowMs();
        m_level = peak / 32768.0;
    }
}

QByteArray TakeRecorder::nextPiece()
{
    const qint64 fadeFrames = format.bytesFor(fadeMs) / 2;
    const qint64 frames = m_take.size() / 2;
    const qsizetype size =
        std::min<qsizetype>(format.bytesFor(pieceMs), m_take.size() - m_handedOn);
    QByteArray piece = m_take.mid(m_handedOn, size);
    // The take's first and last samples fade in and out: it starts and ends mid-wave.
    auto *samples = reinterpret_cast<qint16 *>(piece.data());
    const qint64 first = m_handedOn / 2;
    for (qint64 i = 0; i < size / 2; ++i) {
        const qint64 at = first + i;
        const qint64 edge = std::min(at, frames - 1 - at);
        if (edge < fadeFrames)
            samples[i] = qint16(std::lround(samples[i] * double(edge) / double(fadeFrames)));
    }
    m_handedOn += size;
    return piece;
}

void TakeRecorder::fill()
{
    const qint64 ahead = format.bytesFor(aheadMs);
    while (m_handedOn < m_take.size() && qint64(m_output->pending()) < ahead) {
        const QByteArray piece = nextPiece();
        if (!m_output->write(piece.constData(), size_t(piece.size())))
            break;
    }
}

bool TakeRecorder::tick()
{
    const bool closing = m_closing.tick();
    if (m_open.overdue()) {
        const qint64 command = m_open.cancel();
        m_playingBack = false;
        tell(command, Reason::Failed, TSoundError::NoAnswer);
        return closing;
    }
    if (m_open.active())
        return true;
    if (m_mode == Mode::Recording) {
        takeInput();
        if (format.msFor(m_take.size()) >= TSoundReport::longestTakeMs) {
            end();
            tell(0, Reason::Limit);
            return closing;
        }
        const qint64 silentMs = silentInputMs + (m_begun ? m_longestWaitMs : longestBlockMs);
        const qint64 now = m_clock.nowMs();
        const qint64 behindMs = now - m_openedAtMs - format.msFor(m_take.size());
        if (!m_input->alive() || (now - m_inputAtMs > silentMs && behindMs > silentMs)) {
            end();
            tell(0, Reason::Failed, TSoundError::MicrophoneLost);
            return closing;
        }
    } else if (m_mode == Mode::Playing) {
        if (!m_output->alive()) {
            end();
            tell(0, Reason::Failed, TSoundError::OutputLost);
            return closing;
        }
        fill();
        if (m_handedOn >= m_take.size() && m_end.reached(*m_output, format)) {
            // All of it heard: nothing is left to fade.
            m_output.reset();
            end();
            tell(0, Reason::AtEnd);
            return closing;
        }
    } else {
        return closing;
    }
    if (m_clock.nowMs() - m_progressAtMs >= progressMs) {
        m_progressAtMs = m_clock.nowMs();
        tell(0, Reason::Progress);
    }
    return true;
}
