#pragma once

// Which place of the listening recording a stretch of the monitor's sound is: both are made
// into envelopes of loudness, a level in decibels for every 10 ms, and the monitor's envelope
// is laid along the recording's where it follows it best. Speech rises and falls in a pattern
// that no two places of a recording share over half a second, and a stutter of the sound
// server or a change of volume changes the pattern little. The tests and benchmarks of the
// transcript on a real sound server judge by it where the recording played from.
#include "media/mp3decoder.h"
#include "media/mp3probe.h"

#include <QList>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include <QString>

inline constexpr int envelopeFrameMs = 10;
// Quieter than this is silence: a sample of 30 in 32768 or so.
inline constexpr double silentDb = 30;
// Louder than this is speech, not the breath or the decoder's noise before it: about a
// sample of 300 in 32768.
inline constexpr double speechDb = 50;
// The levels of a stretch of speech, in decibels of its mean square; silence is silentDb.
using Envelope = QList<double>;

// The envelope of 16-bit samples, of one channel or more (taken together), at a rate. Each
// frame holds the samples of its 10 ms to the nearest sample, so that frames stay in step
// with the clock at any rate (at 22050 Hz a frame is 220 or 221 samples).
inline Envelope envelopeOf(const qint16 *samples, qsizetype frames, int channels, int rate)
{
    Envelope levels;
    const auto boundary = [rate](qsizetype frame) {
        return qsizetype(std::llround(double(frame) * rate * envelopeFrameMs / 1000));
    };
    for (qsizetype frame = 0; boundary(frame + 1) <= frames; ++frame) {
        const qsizetype from = boundary(frame), to = boundary(frame + 1);
        double sum = 0;
        for (qsizetype i = from * channels; i < to * channels; i += channels) {
            double mono = 0;
            for (int channel = 0; channel < channels; ++channel)
                mono += samples[i + channel];
            mono /= channels;
            sum += mono * mono;
        }
        levels << std::max(silentDb, 10 * std::log10(sum / double(to - from) + 1));
    }
    return levels;
}

inline Envelope envelopeOf(const QList<qint16> &samples, int rate)
{
    return envelopeOf(samples.constData(), samples.size(), 1, rate);
}

// A whole MP3 recording decoded as the program decodes it, into one channel at its rate;
// empty when it cannot be.
inline QList<qint16> decodedRecording(const QString &path, int *rate)
{
    const Mp3Probe probe = probeMp3(path);
    Mp3Decoder decoder;
    if (probe.result != Mp3Probe::Result::Playable || !decoder.open(path, probe.lengthMs))
        return {};
    QByteArray all;
    QByteArray block(1 << 16, Qt::Uninitialized);
    while (!decoder.finished()) {
        const qint64 got = decoder.read(block.data(), block.size());
        if (got <= 0)
            break;
        all.append(block.constData(), got);
    }
    const TSoundFormat format = decoder.format();
    *rate = format.rate;
    const auto *samples = reinterpret_cast<const qint16 *>(all.constData());
    QList<qint16> mono(all.size() / format.bytesPerFrame());
    for (qsizetype frame = 0; frame < mono.size(); ++frame) {
        int sum = 0;
        for (int channel = 0; channel < format.channels; ++channel)
            sum += samples[frame * format.channels + channel];
        mono[frame] = qint16(sum / format.channels);
    }
    return mono;
}

// The envelope of a whole MP3 recording; empty when it cannot be decoded.
inline Envelope recordingEnvelope(const QString &path)
{
    int rate = 0;
    const QList<qint16> samples = decodedRecording(path, &rate);
    return samples.isEmpty() ? Envelope{} : envelopeOf(samples, rate);
}

// How alike two stretches of envelopes of length n are: the correlation of their levels, -2
// when either is the same level throughout (silence is like nothing).
inline double alike(const Envelope &a, qsizetype atA, const Envelope &b, qsizetype atB, qsizetype n)
{
    double meanA = 0, meanB = 0;
    for (qsizetype i = 0; i < n; ++i) {
        meanA += a[atA + i];
        meanB += b[atB + i];
    }
    meanA /= double(n);
    meanB /= double(n);
    double ab = 0, aa = 0, bb = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const double x = a[atA + i] - meanA, y = b[atB + i] - meanB;
        ab += x * y;
        aa += x * x;
        bb += y * y;
    }
    return aa < 1 || bb < 1 ? -2 : ab / std::sqrt(aa * bb);
}

struct EnvelopeMatch
{
    qsizetype place = -1; // the frame of the recording
    double likeness = -2;
};

// Where in the recording a stretch of the heard envelope, n frames from `from`, follows it best.
inline EnvelopeMatch bestPlace(const Envelope &recording, const Envelope &heard, qsizetype from,
                               qsizetype n)
{
    EnvelopeMatch best;
    if (from < 0 || from + n > heard.size())
        return best;
    for (qsizetype place = 0; place + n <= recording.size(); ++place) {
        const double likeness = alike(recording, place, heard, from, n);
        if (likeness > best.likeness)
            best = {place, likeness};
    }
    return best;
}

// The place of the recording that plays last in what was heard: frames to add to a frame of
// the heard envelope for the frame of the recording heard then. Stretches of half a second are
// laid along the recording every 50 ms of what was heard; the place that most of the second
// half of them agree on (a frame either way being the same) is it. Empty when none agree.
inline std::optional<qsizetype> lastPlayedLag(const Envelope &recording, const Envelope &heard)
{
    constexpr qsizetype stretch = 500 / envelopeFrameMs;
    constexpr qsizetype step = 50 / envelopeFrameMs;
    std::map<qsizetype, int> votes;
    for (qsizetype from = heard.size() / 2; from + stretch <= heard.size(); from += step) {
        int sounding = 0;
        for (qsizetype i = from; i < from + stretch; ++i)
            sounding += heard[i] > silentDb;
        if (sounding < stretch / 5)
            continue;
        const EnvelopeMatch match = bestPlace(recording, heard, from, stretch);
        if (match.likeness >= 0.8)
            ++votes[match.place - from];
    }
    std::optional<qsizetype> lag;
    int most = 0;
    for (const auto &[candidate, count] : votes) {
        const int near = count + (votes.contains(candidate - 1) ? votes[candidate - 1] : 0) +
                         (votes.contains(candidate + 1) ? votes[candidate + 1] : 0);
        if (near > most) {
            most = near;
            lag = candidate;
        }
    }
    return lag;
}

// Whether what was heard after a press played the recording from a place whose first speech
// is at speechMs; empty when it did, else what was heard instead. The place that plays last
// tells when that speech was heard, if it was; it must have been heard after the press, and
// the half second from it on must be the recording's half second from there. What was heard
// in the two seconds before it must not be the recording's two seconds before it (where they
// have speech): a recording played from an earlier place would be.
inline QString playedFrom(const Envelope &recording, const Envelope &heard, qint64 speechMs)
{
    constexpr qsizetype half = 500 / envelopeFrameMs;
    constexpr qsizetype twoSeconds = 2000 / envelopeFrameMs;
    const std::optional<qsizetype> lag = lastPlayedLag(recording, heard);
    if (!lag)
        return QStringLiteral("not the recording");
    const qsizetype speech = qsizetype(speechMs / envelopeFrameMs);
    // A busy sound server loses or repeats a few milliseconds of the sound now and then, which
    // moves the place that plays last against what was heard before: the speech is looked for
    // up to 150 ms either side of where that place puts it.
    constexpr qsizetype slip = 150 / envelopeFrameMs;
    qsizetype at = speech - *lag;
    double after = -2;
    for (qsizetype near = at - slip; near <= at + slip; ++near) {
        const double likeness = near >= 0 && near + half <= heard.size()
                                    ? alike(recording, speech, heard, near, half)
                                    : -2;
        if (likeness > after) {
            after = likeness;
            at = near;
        }
    }
    const auto place = [&](qsizetype frame) {
        return QString::number((frame + *lag) * envelopeFrameMs) + " ms";
    };
    if (speech - *lag + slip < 0)
        return "the speech at " + QString::number(speechMs) + " ms was not heard: what was " +
               "heard after the press follows the recording from " + place(0) + " on";
    if (after < -1)
        return "the recording, not yet at the speech at the end of what was heard, " +
               place(qsizetype(heard.size()));
    if (after < 0.8)
        return QStringLiteral("the speech's half second heard alike only %1; the recording "
                              "heard from %2")
            .arg(after, 0, 'f', 2)
            .arg(bestPlace(recording, heard, at, half).place * envelopeFrameMs);
    const qsizetype from = std::max<qsizetype>(0, at - twoSeconds);
    int speaking = 0;
    for (qsizetype frame = from; frame < at; ++frame)
        speaking += recording[frame + speech - at] > speechDb;
    if (at - from >= half / 2 && speaking >= 10) {
        const double before = alike(recording, from + speech - at, heard, from, at - from);
        if (before >= 0.5)
            return QStringLiteral("played from before the speech: the %1 ms before it heard "
                                  "alike %2")
                .arg((at - from) * envelopeFrameMs)
                .arg(before, 0, 'f', 2);
    }
    return {};
}

// The first speech of the recording at a place or after it, in milliseconds; -1 when none.
inline qint64 firstSoundFrom(const Envelope &recording, qint64 ms)
{
    for (qsizetype frame = qsizetype(ms / envelopeFrameMs); frame < recording.size(); ++frame) {
        if (frame >= 0 && recording[frame] > speechDb)
            return frame * envelopeFrameMs;
    }
    return -1;
}
