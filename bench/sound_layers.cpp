// Where a tenth of a second of the wrong place in the recording comes from, on a real sound
// server: the sound plugin's output is wrapped in a tee that keeps every sample the engine hands
// on (less what a move or a speed drops from the queue), and the output's monitor is recorded at
// the same time by two recorders of their own, parec and, on PipeWire, pw-record. The steps
// recording (second k a steady tone of 400 + 100 k Hz) is moved and slowed while it plays, round
// after round; then each of the three is read a tenth at a time as the steps heard, and a lone
// tenth or two of another step inside a step counts as a fault of that layer.
// Run it in a desktop session, with the machine loaded or not:
//   SORAVIN_SOUND_SERVER=pipewire tests/session.sh build/bench/bench_sound_layers [ROUNDS [PLUGIN]]
#include "media/recordingdevice.h"
#include "media/soundbackend.h"
#include "media/soundengine.h"
#include "media/soundplugin.h"
#include "soundmonitor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int stepCount = 12;
double stepPitch(int second)
{
    return 400 + 100 * second;
}

QElapsedTimer &runClock()
{
    static QElapsedTimer clock;
    return clock;
}

// Every sample handed on to the output and not dropped again, in the order the output plays
// them, with the clock's time of each change (a drop of the queue).
struct Tee
{
    QMutex lock;
    QByteArray bytes;
    QList<qint64> changesMs;
};

Tee &tee()
{
    static Tee tee;
    return tee;
}

class TeeStream final : public TSoundStream
{
public:
    explicit TeeStream(std::unique_ptr<TSoundStream> inner) : m_inner(std::move(inner)) {}
    bool alive() override { return m_inner->alive(); }
    void setPaused(bool paused) override { m_inner->setPaused(paused); }
    bool write(const char *data, size_t size) override
    {
        if (!m_inner->write(data, size))
            return false;
        QMutexLocker lock(&tee().lock);
        tee().bytes.append(data, qsizetype(size));
        return true;
    }
    size_t pending() override { return m_inner->pending(); }
    size_t clear() override
    {
        const size_t dropped = m_inner->clear();
        QMutexLocker lock(&tee().lock);
        tee().bytes.chop(qsizetype(dropped));
        tee().changesMs << runClock().elapsed();
        return dropped;
    }
    size_t held() override { return m_inner->held(); }
    size_t read(char *into, size_t size) override { return m_inner->read(into, size); }

private:
    std::unique_ptr<TSoundStream> m_inner;
};

class TeeBackend final : public TSoundBackend
{
public:
    explicit TeeBackend(TSoundBackend *real) : m_real(real) {}
    void prepare() override { m_real->prepare(); }
    std::unique_ptr<TSoundStream> openOutput(const TSoundFormat &format, Error *error) override
    {
        auto stream = m_real->openOutput(format, error);
        return stream ? std::make_unique<TeeStream>(std::move(stream)) : nullptr;
    }
    std::unique_ptr<TSoundStream> openInput(const TSoundFormat &format, Error *error) override
    {
        return m_real->openInput(format, error);
    }

private:
    std::unique_ptr<TSoundBackend> m_real;
};

// A recorder of the monitor as a process that writes 16-bit mono samples to its output, with
// the time each piece came.
class Capture
{
public:
    Capture(const QString &name, const QString &program, const QStringList &arguments)
        : m_name(name)
    {
        m_process.start(program, arguments);
        m_started = m_process.waitForStarted(5000);
    }
    ~Capture()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool started() const { return m_started; }
    const QString &name() const { return m_name; }
    void poll()
    {
        const QByteArray piece = m_process.readAllStandardOutput();
        if (piece.isEmpty())
            return;
        m_bytes += piece;
        m_arrivals << Arrival{runClock().elapsed(), m_bytes.size()};
    }
    // The samples, from the first byte after a header of a WAV file that pw-record may write.
    QList<qint16> samples() const
    {
        qsizetype from = 0;
        if (m_bytes.startsWith("RIFF")) {
            const qsizetype data = m_bytes.indexOf("data");
            from = data < 0 ? m_bytes.size() : data + 8;
        }
        const qsizetype count = (m_bytes.size() - from) / 2;
        QList<qint16> samples(count);
        if (count > 0)
            std::memcpy(samples.data(), m_bytes.constData() + from, size_t(count) * 2);
        m_headerBytes = from;
        return samples;
    }
    // The clock's time when the sample at index had come.
    qint64 cameMs(qsizetype index) const
    {
        const qsizetype byte = m_headerBytes + 2 * index;
        for (const Arrival &arrival : m_arrivals) {
            if (arrival.bytes > byte)
                return arrival.ms;
        }
        return -1;
    }
    // The longest time between two pieces, in ms, and the biggest piece, in samples.
    qint64 longestGapMs() const
    {
        qint64 longest = 0;
        for (qsizetype i = 1; i < m_arrivals.size(); ++i)
            longest = std::max(longest, m_arrivals[i].ms - m_arrivals[i - 1].ms);
        return longest;
    }

private:
    struct Arrival
    {
        qint64 ms;
        qsizetype bytes;
    };
    QString m_name;
    QProcess m_process;
    QByteArray m_bytes;
    QList<Arrival> m_arrivals;
    mutable qsizetype m_headerBytes = 0;
    bool m_started = false;
};

// The step heard in each tenth, -1 for none.
QList<int> stepsOf(const QList<qint16> &samples, QList<double> *pitches, qsizetype start = 0)
{
    QList<int> steps;
    const qsizetype tenth = monitorRate / 10;
    for (qsizetype from = start; from + tenth <= samples.size(); from += tenth) {
        const double pitch = pitchOf(samples.mid(from, tenth));
        int step = -1;
        for (int k = 0; k < stepCount; ++k) {
            if (std::abs(pitch - stepPitch(k)) <= 0.03 * stepPitch(k))
                step = k;
        }
        steps << step;
        pitches->append(pitch);
    }
    return steps;
}

struct Fault
{
    qsizetype tenth;
    int inside;
    int foreign;
};

// Lone tenths of another step: a run of one or two tenths of a step between two runs of one
// other step (tenths of no step skipped).
QList<Fault> faultsOf(const QList<int> &steps)
{
    struct Run
    {
        int step;
        qsizetype first;
        qsizetype length;
    };
    QList<Run> runs;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (steps[i] < 0)
            continue;
        if (!runs.isEmpty() && runs.last().step == steps[i])
            runs.last().length = i - runs.last().first + 1;
        else
            runs << Run{steps[i], i, 1};
    }
    QList<Fault> faults;
    for (qsizetype i = 1; i + 1 < runs.size(); ++i) {
        if (runs[i - 1].step == runs[i + 1].step && runs[i].length <= 2)
            faults << Fault{runs[i].first, runs[i - 1].step, runs[i].step};
    }
    return faults;
}

QString around(const QList<int> &steps, const QList<double> &pitches, qsizetype at)
{
    QStringList words;
    for (qsizetype i = std::max<qsizetype>(0, at - 4); i < std::min(steps.size(), at + 5); ++i)
        words << QStringLiteral("%1%2:%3")
                     .arg(i == at ? "*" : "")
                     .arg(steps[i])
                     .arg(qRound(pitches[i]));
    return words.join(u' ');
}

// The pitch of each 10 ms from the tenth before the one at index to the tenth after it.
QString finely(const QList<qint16> &samples, qsizetype tenth)
{
    QStringList words;
    const qsizetype piece = monitorRate / 100;
    const qsizetype from = std::max<qsizetype>(0, tenth - 1) * (monitorRate / 10);
    for (qsizetype at = from; at + piece <= samples.size() && at < from + 3 * (monitorRate / 10);
         at += piece)
        words << QString::number(qRound(pitchOf(samples.mid(at, piece)) / 10) * 10);
    return words.join(u' ');
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication qt(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    runClock().start();
    const bool pipewire = qEnvironmentVariable("SORAVIN_SOUND_SERVER") == "pipewire";

    SoundPlugin::factory() = [] {
        // Another build of the plugin may be given after the rounds.
        const QStringList arguments = QCoreApplication::arguments();
        static QLibrary library(arguments.size() > 2 ? arguments[2]
                                                     : QStringLiteral(SORAVIN_PLUGIN));
        library.setLoadHints(QLibrary::PreventUnloadHint);
        auto *make = reinterpret_cast<TMakeSoundBackend *>(library.resolve(makeSoundBackendSymbol));
        return make ? std::make_unique<TeeBackend>(make()) : std::unique_ptr<TeeBackend>();
    };
    TSoundEngine::instance().prepare();

    QTemporaryDir folder;
    QByteArray raw;
    double phase = 0;
    for (int i = 0; i < stepCount * monitorRate; ++i) {
        phase += 2 * M_PI * stepPitch(i / monitorRate) / monitorRate;
        const auto sample = qint16(12000 * std::sin(phase));
        raw.append(reinterpret_cast<const char *>(&sample), 2);
    }
    QFile rawFile(folder.filePath("steps.raw"));
    if (!rawFile.open(QIODevice::WriteOnly) || rawFile.write(raw) != raw.size())
        return 1;
    rawFile.close();
    const QString steps = folder.filePath("steps.mp3");
    QProcess sox;
    sox.start("sox", {"-t", "raw", "-r", QString::number(monitorRate), "-e", "signed", "-b", "16",
                      "-c", "1", rawFile.fileName(), "-C", "192", steps});
    if (!sox.waitForFinished(20000) || sox.exitCode() != 0)
        return 1;

    std::vector<std::unique_ptr<Capture>> captures;
    captures.push_back(
        std::make_unique<Capture>("parec", "parec",
                                  QStringList{"--device=soravin_null.monitor", "--format=s16le",
                                              "--rate=" + QString::number(monitorRate),
                                              "--channels=1", "--latency-msec=20", "--raw"}));
    if (pipewire)
        captures.push_back(std::make_unique<Capture>(
            "pw-record", "pw-record",
            QStringList{"--target", "soravin_null", "-P", "{ stream.capture.sink = true }",
                        "--rate", QString::number(monitorRate), "--channels", "1", "--format",
                        "s16", "--latency", "20ms", "-"}));
    for (const auto &capture : captures) {
        if (!capture->started()) {
            std::fprintf(stderr, "%s did not start\n", qPrintable(capture->name()));
            return 1;
        }
    }
    auto pump = [&](int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            QTest::qWait(5);
            for (const auto &capture : captures)
                capture->poll();
        }
    };

    TRecordingDevice device;
    if (device.open(steps) != 0)
        return 1;
    pump(500);
    device.play();
    pump(1500);
    QRandomGenerator random(35);
    for (int round = 0; round < rounds; ++round) {
        device.seek(1000 + qint64(random.bounded(6000)));
        pump(1300);
        device.setSpeed(0.75);
        pump(1300);
        device.setSpeed(1);
        pump(1300);
    }
    device.seekToStart();
    pump(500);

    QByteArray handed;
    QList<qint64> changesMs;
    {
        QMutexLocker lock(&tee().lock);
        handed = tee().bytes;
        changesMs = tee().changesMs;
    }
    QList<qint16> handedSamples(handed.size() / 2);
    std::memcpy(handedSamples.data(), handed.constData(), size_t(handedSamples.size()) * 2);

    double load[3] = {};
    if (QFile loadavg("/proc/loadavg"); loadavg.open(QIODevice::ReadOnly))
        std::sscanf(loadavg.readAll().constData(), "%lf %lf %lf", &load[0], &load[1], &load[2]);
    const char *driver = "?";
    if (void *sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD)) {
        using Name = const char *();
        if (auto *name = reinterpret_cast<Name *>(dlsym(sdl, "SDL_GetCurrentAudioDriver")))
            driver = name() ? name() : "none";
    }
    std::printf("server %s, SDL's driver %s, %d rounds, %lld changes, load %.1f %.1f %.1f\n",
                pipewire ? "pipewire" : "pulseaudio", driver, rounds, qlonglong(changesMs.size()),
                load[0], load[1], load[2]);

    // A move to the last tenth of a step, or a tenth that holds the end of one step and the
    // start of another, shows as a lone tenth in what was handed on as well: a fault of the
    // output is one that was not handed on (the same steps, a little later in the monitor).
    // Lone tenths within three tenths of each other count as one event.
    QList<Fault> handedFaults;
    std::vector<QList<qint64>> eventsMs;
    auto report = [&](const QString &name, const QList<qint16> &samples, const Capture *capture) {
        QList<double> pitches;
        const QList<int> heard = stepsOf(samples, &pitches);
        const QList<Fault> faults = faultsOf(heard);
        if (!capture) {
            // Read also with the tenths begun a quarter, a half and three quarters of a tenth
            // later, as the monitor's tenths fall anywhere on the recording's.
            handedFaults = faults;
            for (int quarter = 1; quarter < 4; ++quarter) {
                QList<double> unused;
                handedFaults += faultsOf(stepsOf(samples, &unused, quarter * monitorRate / 40));
            }
        }
        QList<bool> handedMatched(handedFaults.size(), false);
        QList<bool> handed(faults.size(), !capture);
        for (qsizetype f = 0; capture && f < faults.size(); ++f) {
            for (qsizetype h = 0; h < handedFaults.size(); ++h) {
                const qsizetype later = faults[f].tenth - handedFaults[h].tenth;
                if (!handedMatched[h] && handedFaults[h].inside == faults[f].inside &&
                    handedFaults[h].foreign == faults[f].foreign && later >= -2 && later <= 30) {
                    handedMatched[h] = true;
                    handed[f] = true;
                    break;
                }
            }
        }
        QList<qint64> events;
        int soonAfterChange = 0;
        int stutters = 0;
        qsizetype lastOwn = -100;
        QStringList lines;
        for (qsizetype f = 0; f < faults.size(); ++f) {
            const Fault &fault = faults[f];
            QString when = handed[f] && capture ? QStringLiteral(" (handed on)") : QString();
            if (capture) {
                const qint64 came = capture->cameMs(fault.tenth * (monitorRate / 10));
                qint64 since = -1;
                for (qint64 change : changesMs) {
                    if (change <= came)
                        since = came - change;
                }
                when += QStringLiteral(" came at %1 ms, %2 ms after the last change")
                            .arg(came)
                            .arg(since);
                if (!handed[f] && fault.tenth - lastOwn > 3) {
                    events << came;
                    soonAfterChange += since >= 0 && since < 500;
                }
                if (!handed[f]) {
                    const QList<qint16> tenth =
                        samples.mid(fault.tenth * (monitorRate / 10), monitorRate / 10);
                    stutters += holdsStutter(tenth);
                    when += holdsStutter(tenth) ? QStringLiteral(", a stutter") : QString();
                }
                if (!handed[f])
                    lastOwn = fault.tenth;
            }
            lines << QStringLiteral("    step %1 inside %2 at tenth %3%4: %5")
                         .arg(fault.foreign)
                         .arg(fault.inside)
                         .arg(fault.tenth)
                         .arg(when, around(heard, pitches, fault.tenth));
            if (capture && !handed[f])
                lines << QStringLiteral("      by 10 ms: ") + finely(samples, fault.tenth);
        }
        std::printf("%-10s %6lld tenths, %6lld of a step, %3lld lone tenths", qPrintable(name),
                    qlonglong(heard.size()), qlonglong(heard.size() - heard.count(-1)),
                    qlonglong(faults.size()));
        if (capture) {
            std::printf(", %lld events not handed on (%d within 0.5 s of a change), %d of its "
                        "lone tenths a stutter, longest gap between pieces %lld ms",
                        qlonglong(events.size()), soonAfterChange, stutters,
                        qlonglong(capture->longestGapMs()));
            eventsMs.push_back(events);
        }
        std::printf("\n%s\n", qPrintable(lines.join(u'\n')));
    };
    report("handed on", handedSamples, nullptr);
    for (const auto &capture : captures)
        report(capture->name(), capture->samples(), capture.get());
    if (eventsMs.size() == 2) {
        int both = 0;
        for (qint64 one : eventsMs[0]) {
            both += std::any_of(eventsMs[1].begin(), eventsMs[1].end(),
                                [one](qint64 other) { return std::abs(other - one) <= 200; });
        }
        std::printf("events: parec %lld, pw-record %lld, in both within 0.2 s %d\n",
                    qlonglong(eventsMs[0].size()), qlonglong(eventsMs[1].size()), both);
    } else if (eventsMs.size() == 1) {
        std::printf("events: parec %lld\n", qlonglong(eventsMs[0].size()));
    }
    return 0;
}
