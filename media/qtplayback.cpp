// The playback plugin: the recording played through Qt Multimedia. It is the only part of the
// program that links the multimedia libraries, and it is loaded when playback is first needed.
//
// Normally the recording is decoded with libmpg123 as it plays and fed to Qt's audio output,
// so the first sound comes as soon as the sound server takes the stream (a media pipeline
// took a second or more to start, and did not always start again after a stop), and a pause
// keeps what the server holds, so the sound goes on exactly where it stopped. Qt's audio
// output does not find the sound server again once it has gone, so after that, playback
// goes through a media pipeline of its own for each Play, which connects anew.
#include "media/playback.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSink>
#include <QElapsedTimer>
#include <QFile>
#include <QIODevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <mpg123.h>
#include <pulse/pulseaudio.h>
#include <unistd.h>

#include <memory>

namespace {

// The recording as 16-bit samples, decoded as the audio output takes them.
class Decoder
{
public:
    Decoder() = default;
    Decoder(const Decoder &) = delete;
    Decoder &operator=(const Decoder &) = delete;
    ~Decoder()
    {
        if (m_handle) {
            mpg123_close(m_handle);
            mpg123_delete(m_handle);
        }
    }

    bool load(const QString &path)
    {
        static const bool initialised = mpg123_init() == MPG123_OK;
        int error = MPG123_OK;
        m_handle = initialised ? mpg123_new(nullptr, &error) : nullptr;
        if (!m_handle)
            return false;
        mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (mpg123_open(m_handle, QFile::encodeName(path).constData()) != MPG123_OK ||
            mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK)
            return false;
        // One format for the whole recording: 16-bit samples at its rate and channels.
        mpg123_format_none(m_handle);
        mpg123_format(m_handle, rate, channels, MPG123_ENC_SIGNED_16);
        m_format.setSampleRate(int(rate));
        m_format.setChannelCount(channels);
        m_format.setSampleFormat(QAudioFormat::Int16);
        return true;
    }

    const QAudioFormat &format() const { return m_format; }
    bool finished() const { return m_finished; }
    // The place that the decoder has reached, in milliseconds.
    qint64 decodedMs() const
    {
        const off_t sample = mpg123_tell(m_handle);
        return sample < 0 ? 0 : qint64(sample) * 1000 / m_format.sampleRate();
    }
    void seekMs(qint64 ms)
    {
        mpg123_seek(m_handle, off_t(ms * m_format.sampleRate() / 1000), SEEK_SET);
        m_finished = false;
    }

    // Decodes up to size bytes of whole samples into data; returns how many it gave.
    qint64 read(char *data, qint64 size)
    {
        const qint64 frame = m_format.bytesPerFrame();
        size -= size % frame;
        qint64 given = 0;
        while (given < size && !m_finished) {
            size_t done = 0;
            const int result =
                mpg123_read(m_handle, reinterpret_cast<unsigned char *>(data + given),
                            size_t(size - given), &done);
            given += qint64(done);
            if (result == MPG123_DONE ||
                (result != MPG123_OK && result != MPG123_NEW_FORMAT && done == 0))
                m_finished = true;
        }
        return given;
    }

private:
    mpg123_handle *m_handle = nullptr;
    QAudioFormat m_format;
    bool m_finished = false;
};

// Once Qt's audio output has lost the sound server, it stays lost for the rest of the run.
bool audioOutputLost = false;

} // namespace

// The name of the sound server's default output (or input), asked of the server itself: Qt's
// lists of devices do not learn of a new default. Empty when the server does not answer in
// time.
QByteArray serverDefaultDevice(bool input)
{
    QByteArray name;
    pa_mainloop *loop = pa_mainloop_new();
    if (!loop)
        return name;
    pa_context *context = pa_context_new(pa_mainloop_get_api(loop), "Soravin");
    if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        bool asked = false;
        bool done = false;
        QElapsedTimer clock;
        clock.start();
        while (!done && clock.elapsed() < 500 && pa_mainloop_iterate(loop, 0, nullptr) >= 0) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (!PA_CONTEXT_IS_GOOD(state))
                break;
            if (state == PA_CONTEXT_READY && !asked) {
                asked = true;
                struct Answer
                {
                    QByteArray *name;
                    bool *done;
                    bool input;
                } answer{&name, &done, input};
                pa_operation *operation = pa_context_get_server_info(
                    context,
                    [](pa_context *, const pa_server_info *info, void *data) {
                        auto *answer = static_cast<Answer *>(data);
                        const char *wanted = !info           ? nullptr
                                             : answer->input ? info->default_source_name
                                                             : info->default_sink_name;
                        if (wanted)
                            *answer->name = wanted;
                        *answer->done = true;
                    },
                    &answer);
                // The answer comes within this loop, while answer still lives.
                while (!done && clock.elapsed() < 500 && pa_mainloop_iterate(loop, 0, nullptr) >= 0)
                    ::usleep(500);
                if (operation)
                    pa_operation_unref(operation);
            }
            ::usleep(500);
        }
        pa_context_disconnect(context);
    }
    if (context)
        pa_context_unref(context);
    pa_mainloop_free(loop);
    return name;
}

// The output to play on: the server's default, else what Qt takes for the default.
QAudioDevice currentOutput()
{
    const QByteArray wanted = serverDefaultDevice(false);
    const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
    for (const QAudioDevice &output : outputs) {
        if (!wanted.isEmpty() && output.id() == wanted)
            return output;
    }
    return QMediaDevices::defaultAudioOutput();
}

namespace {

class SinkPlayback final : public QObject, public TPlayback
{
public:
    SinkPlayback()
    {
        m_feeder.setInterval(50);
        connect(&m_feeder, &QTimer::timeout, this, [this] { feed(); });
    }
    ~SinkPlayback() override
    {
        m_feeder.stop();
        if (m_sink)
            m_sink->stop();
    }

    void setSource(const QString &absolutePath) override
    {
        m_decoder = std::make_unique<Decoder>();
        if (!m_decoder->load(absolutePath))
            m_decoder.reset();
        // Qt's audio outputs are set up now, while the program waits for the learner, not at
        // the first Play: that takes the better part of a second.
        QMediaDevices::audioOutputs();
    }

    void play() override
    {
        if (!m_decoder) {
            fail(false);
            return;
        }
        if (m_state == State::Playing)
            return;
        if (m_state == State::Paused && m_sink) {
            m_state = State::Playing;
            m_sink->resume();
            m_feeder.start();
            return;
        }
        m_state = State::Playing;
        startSink();
    }

    void pause() override
    {
        if (m_state != State::Playing || !m_sink)
            return;
        m_state = State::Paused;
        m_feeder.stop();
        m_sink->suspend();
    }

    void stop() override
    {
        m_state = State::Stopped;
        dropSink();
        if (m_decoder)
            m_decoder->seekMs(0);
    }

    qint64 position() const override
    {
        if (!m_decoder)
            return 0;
        if (!m_sink)
            return m_state == State::Paused ? m_pausedAt : m_decoder->decodedMs();
        // What the decoder has given, less what the sound server has not played yet.
        const QAudioFormat &format = m_decoder->format();
        const qint64 queued = m_sink->bufferSize() - m_sink->bytesFree();
        return qMax<qint64>(0,
                            m_decoder->decodedMs() - format.durationForBytes(int(queued)) / 1000);
    }

private:
    void startSink()
    {
        // What plays goes to the output that is the default now: headphones plugged in, or
        // another output chosen in the desktop's sound settings.
        m_device = currentOutput();
        if (m_device.isNull()) {
            fail();
            return;
        }
        m_sink = std::make_unique<QAudioSink>(m_device, m_decoder->format());
        // A quarter of a second ahead, topped up every 50 ms: few wake-ups while playing,
        // little to drop when the output moves.
        m_sink->setBufferSize(m_decoder->format().bytesForDuration(250000));
        connect(m_sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            if (m_sink && state == QAudio::StoppedState && m_sink->error() != QAudio::NoError)
                fail();
        });
        m_feed = m_sink->start();
        if (!m_feed || m_sink->error() != QAudio::NoError) {
            fail();
            return;
        }
        feed();
        m_feeder.start();
    }

    // Tops up the sound server's buffer; once the decoder is done and the buffer has drained,
    // the recording has played to its end.
    void feed()
    {
        if (!m_sink || !m_feed || m_state != State::Playing)
            return;
        if (m_sink->error() == QAudio::IOError || m_sink->error() == QAudio::FatalError ||
            m_sink->state() == QAudio::StoppedState) {
            fail();
            return;
        }
        const qint64 free = m_sink->bytesFree();
        if (free > 0 && !m_decoder->finished()) {
            m_chunk.resize(free);
            const qint64 got = m_decoder->read(m_chunk.data(), free);
            if (got > 0)
                m_feed->write(m_chunk.constData(), got);
        }
        if (m_decoder->finished() && m_sink->bytesFree() >= m_sink->bufferSize()) {
            m_state = State::Stopped;
            dropSink();
            report(true);
        }
    }

    void dropSink()
    {
        m_feeder.stop();
        m_feed = nullptr;
        if (!m_sink)
            return;
        m_sink->disconnect(this);
        m_sink->stop();
        // The output is let go once its own signals have returned.
        m_sink.release()->deleteLater();
    }

    // Playback ends, and the owner is told; it builds playback anew for the next Play.
    void fail(bool outputLost = true)
    {
        if (m_failed)
            return;
        m_failed = true;
        audioOutputLost = audioOutputLost || outputLost;
        m_state = State::Stopped;
        dropSink();
        report(false);
    }

    void report(bool atEnd)
    {
        if (stopped)
            stopped(atEnd);
    }

    QAudioDevice m_device;
    std::unique_ptr<Decoder> m_decoder;
    std::unique_ptr<QAudioSink> m_sink;
    QIODevice *m_feed = nullptr;
    QTimer m_feeder;
    QByteArray m_chunk;
    State m_state = State::Stopped;
    qint64 m_pausedAt = 0;
    bool m_failed = false;
};

// Playback through a media pipeline of Qt Multimedia, which connects to the sound server
// anew, on its default output. A pipeline that has stopped does not reliably start again, so
// a stop builds a new one.
class PipelinePlayback final : public QObject, public TPlayback
{
public:
    void setSource(const QString &absolutePath) override
    {
        m_path = absolutePath;
        build();
    }
    void play() override { m_player->play(); }
    void pause() override { m_player->pause(); }
    void stop() override { build(); }
    qint64 position() const override { return m_player ? m_player->position() : 0; }

private:
    void build()
    {
        if (m_player) {
            m_player->disconnect(this);
            m_player->stop();
            m_player.release()->deleteLater();
            m_output.release()->deleteLater();
        }
        m_output = std::make_unique<QAudioOutput>();
        m_player = std::make_unique<QMediaPlayer>();
        m_player->setAudioOutput(m_output.get());
        connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this,
                [this](QMediaPlayer::MediaStatus status) {
                    if (status == QMediaPlayer::EndOfMedia)
                        report(true);
                    else if (status == QMediaPlayer::InvalidMedia)
                        report(false);
                });
        connect(m_player.get(), &QMediaPlayer::errorOccurred, this, [this] { report(false); });
        m_player->setSource(QUrl::fromLocalFile(m_path));
        m_reported = false;
    }
    // The pipeline is stopped once the failure's own signal has returned.
    void report(bool atEnd)
    {
        if (m_reported)
            return;
        m_reported = true;
        if (!atEnd) {
            QMediaPlayer *player = m_player.get();
            QMetaObject::invokeMethod(
                player, [player] { player->stop(); }, Qt::QueuedConnection);
        }
        if (stopped)
            stopped(atEnd);
    }

    QString m_path;
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
    bool m_reported = false;
};

} // namespace

extern "C" Q_DECL_EXPORT TPlayback *soravinMakePlayback()
{
    if (audioOutputLost)
        return new PipelinePlayback;
    return new SinkPlayback;
}
