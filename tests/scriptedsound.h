#pragma once

// A sound back end that a test scripts, in place of the sound library: outputs that take
// samples and play them away with the clock, and inputs that deliver a tone with the clock.
// The test changes the script from its own thread while the engine's thread uses it, so every
// switch is atomic. It can refuse to open, lose its streams, stop answering for a while (every
// open then waits, as a stalled sound server makes it), hold the engine's thread at a stream,
// and hold back its input. Its clock is the machine's, or a manual one that the test moves on:
// then its outputs play and its inputs record only as the test moves time on, and an open or a
// stream that waits, waits for that.
#include "manualclock.h"
#include "media/soundbackend.h"

#include <QElapsedTimer>
#include <QThread>

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <cmath>
#include <memory>
#include <utility>

struct SoundScript
{
    std::atomic<bool> outputOpens{true};
    std::atomic<bool> inputOpens{true};
    std::atomic<bool> inputRefused{false};
    // Streams opened before this generation have gone, as when the server went away.
    std::atomic<int> generation{0};
    // How long each open waits before it answers.
    std::atomic<int> openWaitMs{0};
    // The input sends nothing while held.
    std::atomic<bool> inputHeld{false};
    // The next look at a stream's queue waits this long, once: the engine's thread held, as
    // by a sound driver that does not answer.
    std::atomic<int> lookWaitMs{0};
    std::atomic<int> outputsOpened{0};
    std::atomic<int> inputsOpened{0};
    std::atomic<int> streamsOpen{0};
    // Bytes written to outputs, and to the one open now.
    std::atomic<qint64> written{0};
    // How long an output holds what it has taken from its queue before it is heard, as a
    // sound server does.
    std::atomic<int> heldMs{0};
    // The clock that the streams play and record by, and the opens wait on; the machine's
    // when null. Set before the streams open.
    std::atomic<ManualClock *> clock{nullptr};

    // Every byte that the outputs took from their queues, in order: what is heard, heldMs
    // later. A break is where a new output opened or a queue was dropped: there the sound
    // heard changes from one place to another.
    struct Taken
    {
        QByteArray bytes;
        QList<qsizetype> breaks;
    };
    Taken taken() const
    {
        QMutexLocker lock(&m_takenLock);
        return m_taken;
    }
    void take(const char *data, qsizetype size)
    {
        QMutexLocker lock(&m_takenLock);
        m_taken.bytes.append(data, size);
    }
    void markBreak()
    {
        QMutexLocker lock(&m_takenLock);
        if (m_taken.breaks.isEmpty() || m_taken.breaks.last() != m_taken.bytes.size())
            m_taken.breaks << m_taken.bytes.size();
    }

    // What each output played, one list of samples for each output in the order they opened,
    // with a silent sample wherever it was silent in between: as it opened, paused, ran dry
    // and closed. A sound cut mid-wave shows as a large step from one sample to the next.
    QList<QList<qint16>> heard() const
    {
        QMutexLocker lock(&m_takenLock);
        return m_heard;
    }
    int openHeard()
    {
        QMutexLocker lock(&m_takenLock);
        m_heard.append(QList<qint16>{0});
        return int(m_heard.size() - 1);
    }
    void hear(int output, const char *data, qsizetype size)
    {
        QMutexLocker lock(&m_takenLock);
        if (output < m_heard.size()) {
            const auto *samples = reinterpret_cast<const qint16 *>(data);
            for (qsizetype i = 0; i < size / 2; ++i)
                m_heard[output].append(samples[i]);
        }
    }
    void hearSilence(int output)
    {
        QMutexLocker lock(&m_takenLock);
        if (output < m_heard.size())
            m_heard[output].append(0);
    }

    void reset()
    {
        outputOpens = true;
        inputOpens = true;
        inputRefused = false;
        openWaitMs = 0;
        inputHeld = false;
        lookWaitMs = 0;
        outputsOpened = 0;
        inputsOpened = 0;
        written = 0;
        heldMs = 0;
        {
            QMutexLocker lock(&m_takenLock);
            m_taken = {};
            m_heard.clear();
        }
        ++generation;
    }

private:
    mutable QMutex m_takenLock;
    Taken m_taken;
    QList<QList<qint16>> m_heard;
};

class ScriptedStream final : public TSoundStream
{
public:
    ScriptedStream(SoundScript *script, const TSoundFormat &format, bool input)
        : m_script(script), m_format(format), m_input(input), m_generation(script->generation)
    {
        m_machine.start();
        m_lastMs = now();
        ++script->streamsOpen;
        if (!input) {
            script->markBreak();
            m_heard = script->openHeard();
        }
    }
    ~ScriptedStream() override
    {
        if (!m_input) {
            advance();
            m_script->hearSilence(m_heard);
        }
        --m_script->streamsOpen;
    }

    bool alive() override { return m_script->generation == m_generation; }
    void setPaused(bool paused) override
    {
        advance();
        if (paused && !m_paused && !m_input)
            m_script->hearSilence(m_heard);
        m_paused = paused;
        m_lastMs = now();
    }
    bool write(const char *data, size_t size) override
    {
        if (m_input)
            return false;
        advance();
        m_queue.append(data, qsizetype(size));
        m_dry = false;
        m_script->written += qint64(size);
        return alive();
    }
    size_t pending() override
    {
        holdOnce();
        advance();
        return size_t(m_queue.size());
    }
    size_t clear() override
    {
        advance();
        m_script->markBreak();
        return size_t(std::exchange(m_queue, {}).size());
    }
    size_t held() override { return size_t(m_format.bytesFor(m_script->heldMs)); }
    size_t read(char *into, size_t size) override
    {
        if (!m_input || !alive())
            return 0;
        holdOnce();
        advance();
        const qint64 frames = std::min<qint64>(m_available, qint64(size) / 2);
        auto *samples = reinterpret_cast<qint16 *>(into);
        for (qint64 i = 0; i < frames; ++i, ++m_sample)
            samples[i] = qint16(8000 * std::sin(m_sample * 2 * M_PI * 440 / m_format.rate));
        m_available -= frames;
        return size_t(frames * 2);
    }

private:
    void holdOnce()
    {
        if (const int ms = m_script->lookWaitMs.exchange(0)) {
            if (ManualClock *clock = m_script->clock)
                clock->sleep(ms);
            else
                QThread::msleep(ms);
        }
    }

    qint64 now() const
    {
        const ManualClock *clock = m_script->clock;
        return clock ? clock->nowMs() : m_machine.elapsed();
    }
    // What the clock has played away or brought in since the last look.
    void advance()
    {
        const qint64 at = now();
        const qint64 ms = at - m_lastMs;
        m_lastMs = at;
        if (m_paused || !alive())
            return;
        const qint64 bytes = m_format.bytesFor(ms);
        if (m_input) {
            if (!m_script->inputHeld)
                m_available += bytes / 2;
        } else {
            const qsizetype wanted = bytes - bytes % m_format.bytesPerFrame();
            const qsizetype taken = std::min<qsizetype>(m_queue.size(), wanted);
            m_script->take(m_queue.constData(), taken);
            m_script->hear(m_heard, m_queue.constData(), taken);
            m_queue.remove(0, taken);
            // Run dry: silence until more comes.
            if (taken < wanted && !m_dry) {
                m_dry = true;
                m_script->hearSilence(m_heard);
            }
        }
    }

    SoundScript *m_script;
    TSoundFormat m_format;
    bool m_input;
    int m_generation;
    bool m_paused = true;
    bool m_dry = false;
    int m_heard = -1;
    // What waits to be played.
    QByteArray m_queue;
    qint64 m_available = 0;
    qint64 m_sample = 0;
    QElapsedTimer m_machine;
    qint64 m_lastMs = 0;
};

class ScriptedBackend final : public TSoundBackend
{
public:
    explicit ScriptedBackend(SoundScript *script) : m_script(script) {}

    std::unique_ptr<TSoundStream> openOutput(const TSoundFormat &format, Error *error) override
    {
        wait();
        if (!m_script->outputOpens) {
            *error = TSoundError::NoOutput;
            return nullptr;
        }
        ++m_script->outputsOpened;
        *error = TSoundError::NoError;
        return std::make_unique<ScriptedStream>(m_script, format, false);
    }
    std::unique_ptr<TSoundStream> openInput(const TSoundFormat &format, Error *error) override
    {
        wait();
        if (!m_script->inputOpens || m_script->inputRefused) {
            *error =
                m_script->inputRefused ? TSoundError::MicrophoneRefused : TSoundError::NoMicrophone;
            return nullptr;
        }
        ++m_script->inputsOpened;
        *error = TSoundError::NoError;
        return std::make_unique<ScriptedStream>(m_script, format, true);
    }

private:
    void wait()
    {
        if (const int ms = m_script->openWaitMs) {
            if (ManualClock *clock = m_script->clock)
                clock->sleep(ms);
            else
                QThread::msleep(ms);
        }
    }

    SoundScript *m_script;
};
