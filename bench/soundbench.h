#pragma once

// What the benchmarks of sound on a real sound server share: the time from an action to the
// first sound at the output's monitor, the pitch of a stretch of a tone to a fraction of a hertz,
// figures in the middle and at the quarters, and the processor time this process takes, in all
// and by thread.
#include "soundmonitor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

// Milliseconds from start() to the first sound at the monitor; -1 when none came in 5 s.
inline double toSound(Monitor &monitor, const std::function<void()> &start)
{
    monitor.silentFor(400);
    QElapsedTimer clock;
    clock.start();
    start();
    if (monitor.awaitSound(5000, 1).isEmpty())
        return -1;
    return double(clock.nsecsElapsed()) / 1e6;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// The middle, the quarters and the ends of a set of figures.
struct Spread
{
    size_t count = 0;
    double median = 0, lowQuarter = 0, highQuarter = 0, lowest = 0, highest = 0;
};

inline Spread spreadOf(std::vector<double> values)
{
    Spread spread;
    if (values.empty())
        return spread;
    std::sort(values.begin(), values.end());
    spread.count = values.size();
    spread.median = values[values.size() / 2];
    spread.lowQuarter = values[values.size() / 4];
    spread.highQuarter = values[values.size() * 3 / 4];
    spread.lowest = values.front();
    spread.highest = values.back();
    return spread;
}

// The pitch of a tone from the time between its first and last rising zero crossings, each
// placed between its two samples: precise to a fraction of a hertz in 50 ms.
inline double precisePitchOf(const qint16 *samples, qsizetype count, int rate = monitorRate)
{
    double first = -1, last = -1;
    int crossings = 0;
    for (qsizetype i = 1; i < count; ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            const double at =
                double(i - 1) + double(-samples[i - 1]) / double(samples[i] - samples[i - 1]);
            if (first < 0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    return crossings < 2 ? 0 : double(crossings - 1) * rate / (last - first);
}

inline double precisePitchOf(const QList<qint16> &samples, int rate = monitorRate)
{
    return precisePitchOf(samples.constData(), samples.size(), rate);
}

// Processor time of each thread of this process so far, by the thread's name, in seconds.
inline std::map<QString, double> threadSeconds()
{
    std::map<QString, double> byName;
    const long ticks = sysconf(_SC_CLK_TCK);
    for (const QString &task :
         QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat("/proc/self/task/" + task + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (open < 0 || close < 0 || fields.size() < 13)
            continue;
        const QString name = QString::fromLatin1(line.mid(open + 1, close - open - 1));
        byName[name] += double(fields[11].toLongLong() + fields[12].toLongLong()) / double(ticks);
    }
    return byName;
}

// Processor time of this process so far, user and system, in seconds.
inline double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The processor time this process took over a stretch of wall time, in all and by thread.
struct Load
{
    double seconds = 0; // wall time
    double busy = 0;    // processor time
    std::map<QString, double> threads;
    double percentOfCore() const { return seconds > 0 ? 100 * busy / seconds : 0; }
};

// The load of this process over `seconds` of the event loop going on.
inline Load loadOver(int seconds)
{
    QElapsedTimer clock;
    clock.start();
    const double before = processorSeconds();
    const std::map<QString, double> threadsBefore = threadSeconds();
    QTest::qWait(seconds * 1000);
    Load load;
    load.busy = processorSeconds() - before;
    load.seconds = double(clock.nsecsElapsed()) / 1e9;
    load.threads = threadSeconds();
    for (auto &[name, used] : load.threads) {
        const auto was = threadsBefore.find(name);
        used -= was == threadsBefore.end() ? 0 : was->second;
    }
    return load;
}

inline void printLoad(const char *what, const Load &load)
{
    std::printf("processor time over %.0f s %s: %.2f s (%.1f %% of one core)\n", load.seconds, what,
                load.busy, load.percentOfCore());
    for (const auto &[name, used] : load.threads) {
        if (used > 0)
            std::printf("  thread %s: %.1f %% of one core\n", qPrintable(name),
                        100 * used / load.seconds);
    }
}
