// The plugin's recorder: the microphone through Qt's audio input into memory, and the take
// played back through Qt's audio output in the same format. Nothing is written to disk.
#include "media/soundrecorder.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QElapsedTimer>
#include <QIODevice>
#include <QMediaDevices>
#include <QObject>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <memory>

QByteArray serverDefaultDevice(bool input);
QAudioDevice currentOutput();

namespace {

// Whether a sound server's input is what an output plays: with no microphone, the server
// makes one of those its default input, which would record silence or the program itself.
bool isMonitor(const QByteArray &id)
{
    return id.endsWith(".monitor");
}

// The input to record from: the server's default, else what Qt takes for the default; a null
// device when there is no sound server or no microphone.
QAudioDevice currentInput()
{
    const QByteArray wanted = serverDefaultDevice(true);
    if (wanted.isEmpty() || isMonitor(wanted))
        return {};
    const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
    for (const QAudioDevice &input : inputs) {
        if (input.id() == wanted)
            return input;
    }
    const QAudioDevice fallback = QMediaDevices::defaultAudioInput();
    return isMonitor(fallback.id()) ? QAudioDevice() : fallback;
}

// A microphone that sends nothing for this long has gone, though Qt may not say so.
constexpr qint64 silentInputMs = 3000;

class QtSoundRecorder final : public QObject, public TSoundRecorder
{
public:
    QtSoundRecorder()
    {
        // A voice needs no more: 16-bit mono at 44.1 kHz, five minutes in 26 MB.
        m_format.setSampleRate(44100);
        m_format.setChannelCount(1);
        m_format.setSampleFormat(QAudioFormat::Int16);
        m_ticker.setInterval(50);
        connect(&m_ticker, &QTimer::timeout, this, [this] { tick(); });
    }
    ~QtSoundRecorder() override
    {
        stopped = nullptr;
        stop();
    }

    int record() override
    {
        stop();
        m_take.clear();
        const QAudioDevice input = currentInput();
        if (input.isNull())
            return NoMicrophone;
        m_source = std::make_unique<QAudioSource>(input, m_format);
        m_input = m_source->start();
        if (!m_input || m_source->error() != QAudio::NoError) {
            const bool refused = m_source->error() == QAudio::OpenError;
            dropSource();
            return refused ? MicrophoneRefused : NoMicrophone;
        }
        connect(m_input, &QIODevice::readyRead, this, [this] { takeInput(); });
        m_mode = Mode::Recording;
        m_heard.start();
        m_asked.start();
        m_ticker.start();
        return 0;
    }

    int playBack() override
    {
        stop();
        if (m_take.isEmpty())
            return 0;
        const QAudioDevice output = currentOutput();
        if (output.isNull())
            return NoOutput;
        m_sink = std::make_unique<QAudioSink>(output, m_format);
        m_sink->setBufferSize(m_format.bytesForDuration(250000));
        m_output = m_sink->start();
        if (!m_output || m_sink->error() != QAudio::NoError) {
            dropSink();
            return NoOutput;
        }
        m_played = 0;
        m_mode = Mode::Playing;
        feed();
        m_ticker.start();
        return 0;
    }

    void stop() override
    {
        m_ticker.stop();
        if (m_source) {
            takeInput();
            dropSource();
        }
        dropSink();
        m_mode = Mode::Idle;
        m_level = 0;
    }

    Mode mode() const override { return m_mode; }
    qint64 recordedMs() const override
    {
        return m_format.durationForBytes(int(m_take.size())) / 1000;
    }
    qint64 playedMs() const override
    {
        if (!m_sink)
            return 0;
        const qint64 queued = m_sink->bufferSize() - m_sink->bytesFree();
        return qMax<qint64>(0, m_format.durationForBytes(int(m_played - queued)) / 1000);
    }
    double level() const override { return m_level; }

private:
    void takeInput()
    {
        if (!m_input)
            return;
        const QByteArray chunk = m_input->readAll();
        if (chunk.isEmpty())
            return;
        m_heard.restart();
        m_take += chunk;
        // The loudest sample of what came just now.
        int peak = 0;
        const qsizetype count = chunk.size() / 2;
        for (qsizetype i = 0; i < count; ++i) {
            qint16 sample;
            std::memcpy(&sample, chunk.constData() + i * 2, 2);
            peak = std::max(peak, std::abs(int(sample)));
        }
        m_level = double(peak) / 32768.0;
    }

    void tick()
    {
        if (m_mode == Mode::Recording) {
            takeInput();
            if (m_source->error() != QAudio::NoError || m_source->state() == QAudio::StoppedState ||
                m_heard.elapsed() > silentInputMs || microphoneGone())
                end(MicrophoneLost);
        } else if (m_mode == Mode::Playing) {
            feed();
        }
    }

    // The sound server moves a recording whose microphone is unplugged to its new default
    // input, which without a microphone is an output's monitor: the server is asked once a
    // second whether it still has a microphone.
    bool microphoneGone()
    {
        if (m_asked.isValid() && m_asked.elapsed() < 1000)
            return false;
        m_asked.start();
        const QByteArray input = serverDefaultDevice(true);
        return input.isEmpty() || isMonitor(input);
    }

    // Tops up the sound server's buffer; once all of the take has gone and the buffer has
    // drained, the take has played to its end.
    void feed()
    {
        if (m_sink->error() == QAudio::IOError || m_sink->error() == QAudio::FatalError ||
            m_sink->state() == QAudio::StoppedState) {
            end(NoOutput);
            return;
        }
        const qint64 free = qMin<qint64>(m_sink->bytesFree(), m_take.size() - m_played);
        if (free > 0)
            m_played += qMax<qint64>(0, m_output->write(m_take.constData() + m_played, free));
        if (m_played >= m_take.size() && m_sink->bytesFree() >= m_sink->bufferSize())
            end(0);
    }

    void end(int error)
    {
        stop();
        if (stopped)
            stopped(error);
    }

    void dropSource()
    {
        m_input = nullptr;
        if (!m_source)
            return;
        m_source->disconnect(this);
        m_source->stop();
        // Let go once its own signals have returned.
        m_source.release()->deleteLater();
    }

    void dropSink()
    {
        m_output = nullptr;
        if (!m_sink)
            return;
        m_sink->disconnect(this);
        m_sink->stop();
        m_sink.release()->deleteLater();
    }

    QAudioFormat m_format;
    QByteArray m_take;
    std::unique_ptr<QAudioSource> m_source;
    QIODevice *m_input = nullptr;
    std::unique_ptr<QAudioSink> m_sink;
    QIODevice *m_output = nullptr;
    qint64 m_played = 0;
    QTimer m_ticker;
    QElapsedTimer m_heard;
    QElapsedTimer m_asked;
    Mode m_mode = Mode::Idle;
    double m_level = 0;
};

} // namespace

extern "C" Q_DECL_EXPORT TSoundRecorder *soravinMakeSoundRecorder()
{
    return new QtSoundRecorder;
}
