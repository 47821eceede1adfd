#pragma once

// What reaches a sound server's output, recorded from its monitor with parec as 16-bit mono
// samples: the tests and benchmarks of playback on a real sound server.
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <cstring>

inline constexpr int monitorRate = 44100;
// A sample this loud or louder is sound; the null output's silence is exactly zero.
inline constexpr int soundThreshold = 300;

class Monitor
{
public:
    explicit Monitor(const QString &sink = QStringLiteral("soravin_null"))
    {
        m_parec.start("parec", {"--device=" + sink + ".monitor", "--format=s16le",
                                "--rate=" + QString::number(monitorRate), "--channels=1",
                                "--latency-msec=20", "--raw"});
        m_started = m_parec.waitForStarted(5000);
    }
    ~Monitor()
    {
        m_parec.kill();
        m_parec.waitForFinished(5000);
    }
    bool started() const { return m_started; }

    // The samples that came since the last call.
    QList<qint16> take()
    {
        // The program's events go on meanwhile: the media pipeline reports to the main thread.
        QTest::qWait(5);
        m_pending += m_parec.readAllStandardOutput();
        const qsizetype count = m_pending.size() / 2;
        QList<qint16> samples(count);
        if (count > 0)
            std::memcpy(samples.data(), m_pending.constData(), size_t(count) * 2);
        m_pending.remove(0, count * 2);
        for (qint16 sample : samples)
            m_quiet = std::abs(sample) < soundThreshold ? m_quiet + 1 : 0;
        return samples;
    }

    // Listens for up to ms milliseconds; the samples from the first sound on, up to want of
    // them. Empty when all was silent. A sound begins after silence received (or at the
    // monitor's start, as parec may connect once the sound has begun), so the tail of a sound
    // that was playing before is not taken for a new one.
    QList<qint16> awaitSound(int ms, qsizetype want = monitorRate / 10)
    {
        QList<qint16> heard;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms && heard.size() < want) {
            qsizetype quiet = m_quiet;
            const QList<qint16> samples = take();
            qsizetype from = 0;
            if (heard.isEmpty()) {
                for (; from < samples.size(); ++from) {
                    if (std::abs(samples[from]) < soundThreshold)
                        ++quiet;
                    else if (quiet >= onsetSilence)
                        break;
                    else
                        quiet = 0;
                }
            }
            heard += samples.mid(from);
        }
        return heard.mid(0, want);
    }

    // Listens for ms milliseconds, with what came before since the last call: the last want
    // samples of sound before the silence at the end, and how long that silence lasted.
    QList<qint16> lastSound(int ms, qsizetype want, int *silentMs)
    {
        QList<qint16> all;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            all += take();
        qsizetype end = all.size();
        while (end > 0 && std::abs(all[end - 1]) < soundThreshold)
            --end;
        *silentMs = int((all.size() - end) * 1000 / monitorRate);
        return all.mid(std::max<qsizetype>(0, end - want), std::min(end, want));
    }

    // Whether ms milliseconds of samples come with nothing heard in them: counted in samples
    // received, so that a monitor that delivers late or not at all is never taken for silence.
    // False when sound comes, or when the samples have not all come within a few seconds more.
    bool silentFor(int ms)
    {
        take();
        const qsizetype want = qsizetype(ms) * monitorRate / 1000;
        qsizetype received = 0;
        QElapsedTimer clock;
        clock.start();
        while (received < want) {
            if (clock.elapsed() > ms + lateLimitMs) {
                qWarning("the monitor delivered %lld of %lld samples in %lld ms",
                         qlonglong(received), qlonglong(want), qlonglong(clock.elapsed()));
                return false;
            }
            const QList<qint16> samples = take();
            for (qsizetype i = 0; i < samples.size() && received < want; ++i, ++received) {
                if (std::abs(samples[i]) >= soundThreshold)
                    return false;
            }
        }
        return true;
    }

private:
    // The silence that comes before a sound, a tenth of a second: longer than a tone's
    // crossings of zero and than most stutters of a busy server.
    static constexpr qsizetype onsetSilence = monitorRate / 10;
    // How much later than the clock the monitor may deliver its samples.
    static constexpr int lateLimitMs = 3000;

    QProcess m_parec;
    QByteArray m_pending;
    // How many silent samples came last; the monitor's start counts as silence.
    qsizetype m_quiet = onsetSilence;
    bool m_started = false;
};

// The pitch of a stretch of a tone, from how often it crosses zero.
inline double pitchOf(const QList<qint16> &samples)
{
    int crossings = 0;
    for (qsizetype i = 1; i < samples.size(); ++i)
        crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    return crossings / 2.0 / (double(samples.size()) / monitorRate);
}

// Whether a stretch of a steady tone (a tenth of a second) holds a stutter of the sound server
// rather than the tone alone: a hundredth of a second that is silent, or whose pitch is off by a
// quarter or more from the middle one of its hundredths. A busy server drops a piece (silence)
// or garbles one (heard here at about twice the pitch) for 10 to 40 ms; read a tenth at a time,
// that raises or lowers the tenth's pitch by a step or so, and a tenth of the tone would pass
// for a tenth of another one. Sound from another place of a recording of steady tones is steady
// within its hundredths and is no stutter.
inline bool holdsStutter(const QList<qint16> &samples)
{
    const qsizetype hundredth = monitorRate / 100;
    QList<double> pitches;
    for (qsizetype from = 0; from + hundredth <= samples.size(); from += hundredth) {
        const QList<qint16> piece = samples.mid(from, hundredth);
        const bool silent = std::all_of(piece.begin(), piece.end(), [](qint16 sample) {
            return std::abs(sample) < soundThreshold;
        });
        pitches << (silent ? 0 : pitchOf(piece));
    }
    if (pitches.isEmpty())
        return false;
    QList<double> sorted = pitches;
    std::sort(sorted.begin(), sorted.end());
    const double middle = sorted[sorted.size() / 2];
    return std::any_of(pitches.begin(), pitches.end(), [middle](double pitch) {
        return pitch < 0.75 * middle || pitch > 1.25 * middle;
    });
}

// The pitch of a tone, as the middle one of the pitches of its tenths of a second: a stutter
// of the sound (a piece lost or repeated somewhere between the input and the output) changes
// the pitch of the tenth it falls in, not the tone's.
inline double steadyPitchOf(const QList<qint16> &samples)
{
    QList<double> pitches;
    const qsizetype tenth = monitorRate / 10;
    for (qsizetype from = 0; from + tenth <= samples.size(); from += tenth)
        pitches << pitchOf(samples.mid(from, tenth));
    if (pitches.isEmpty())
        return 0;
    std::sort(pitches.begin(), pitches.end());
    return pitches[pitches.size() / 2];
}

// Runs the desktop session's own script (session.sh) with one of its commands, such as
// --sound-stop or --sound-start, and its arguments; whether it succeeded, with what it printed,
// trimmed.
inline bool session(const QString &what, const QStringList &arguments = {},
                    QByteArray *output = nullptr)
{
    const QString script = qEnvironmentVariable("SORAVIN_SESSION");
    if (script.isEmpty())
        return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(script, QStringList{what} + arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return false;
    if (output)
        *output = process.readAllStandardOutput().trimmed();
    return true;
}
