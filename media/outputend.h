#pragma once

#include "media/soundbackend.h"

#include <QByteArray>

#include <memory>
#include <vector>

// The end of what an output plays. Once the last sample has been handed on, silence as long as
// what the output and its server hold follows it; once the output has taken all of that from
// its queue, the last sample has been heard, and the output may close without cutting it.
class OutputEnd
{
public:
    // What the silence adds to what the output says it holds, for a server that holds a little
    // more on a busy machine.
    static constexpr qint64 marginMs = 60;

    void reset()
    {
        m_queued = false;
        m_bytes = 0;
    }
    // The silence queued after the last sample, which the output holds as its last bytes.
    qint64 queuedBytes() const { return m_queued ? m_bytes : 0; }

    // Called once nothing more is to be handed on: queues the silence the first time; whether
    // the output has taken it all.
    bool reached(TSoundStream &output, const TSoundFormat &format)
    {
        if (!m_queued) {
            const qint64 bytes = qint64(output.held()) + format.bytesFor(marginMs);
            const QByteArray silence(bytes - bytes % format.bytesPerFrame(), '\0');
            m_queued = output.write(silence.constData(), size_t(silence.size()));
            if (!m_queued)
                return false;
            m_bytes = silence.size();
        }
        return output.pending() == 0;
    }

private:
    bool m_queued = false;
    qint64 m_bytes = 0;
};

// The first ms of sound faded out to silence; a sound shorter than that holds its last frame
// (or lastFrame, when it has none) for the rest of the fade. Where sound stops, it stops so,
// never mid-wave.
QByteArray fadedOut(const QByteArray &sound, const QByteArray &lastFrame,
                    const TSoundFormat &format, qint64 ms);

// Outputs whose sound has been faded out, kept open until the output has played the fade and
// what it and its server hold, then closed: closing at once would cut the fade.
class FadingOutputs
{
public:
    void add(std::unique_ptr<TSoundStream> output, const TSoundFormat &format);
    // Closes those that are done; whether any are left.
    bool tick();
    bool empty() const { return m_outputs.empty(); }

private:
    struct Fading
    {
        std::unique_ptr<TSoundStream> output;
        TSoundFormat format;
        OutputEnd end;
    };
    std::vector<Fading> m_outputs;
};
