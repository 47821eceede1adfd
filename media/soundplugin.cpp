#include "media/soundplugin.h"

#include "media/soundreport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QThread>

#include <cstdio>
#include <vector>

namespace {

QString &pathOverride()
{
    // Never destroyed, like the factory.
    static auto *path = new QString;
    return *path;
}

} // namespace

SoundPlugin::BackendFactory &SoundPlugin::factory()
{
    static auto *factory = new BackendFactory;
    return *factory;
}

void SoundPlugin::setPath(const QString &path)
{
    pathOverride() = path;
}

QString SoundPlugin::path()
{
    // Beside the program in the build folder; in the library folder when installed, found
    // from the program's own folder so that an unpacked package finds its own.
    QStringList candidates;
    if (!pathOverride().isEmpty())
        candidates << pathOverride();
    const QString programFolder = QCoreApplication::applicationDirPath();
    candidates << programFolder + QStringLiteral("/" SORAVIN_PLUGIN_FILE)
               << QDir::cleanPath(programFolder + QStringLiteral("/" SORAVIN_PLUGIN_FROM_PROGRAM
                                                                 "/" SORAVIN_PLUGIN_FILE));
    for (const QString &candidate : candidates) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

TSoundBackend *SoundPlugin::backend()
{
    if (m_tried)
        return m_backend.get();
    m_tried = true;
    if (factory()) {
        m_backend = factory()();
        return m_backend.get();
    }
    const QString file = path();
    m_library.setFileName(file);
    // The library stays loaded to the end: SDL's threads may still run in it.
    m_library.setLoadHints(QLibrary::PreventUnloadHint);
    if (file.isEmpty()) {
        m_failure = QStringLiteral("no " SORAVIN_PLUGIN_FILE
                                   " beside the program or in its library folder");
    } else if (!m_library.load()) {
        // QLibrary says why: the plugin's own file, or a library it needs (SDL) not found or
        // not one for this machine.
        m_failure = m_library.errorString();
    } else if (auto *make = reinterpret_cast<TMakeSoundBackend *>(
                   m_library.resolve(makeSoundBackendSymbol))) {
        m_backend.reset(make());
    } else {
        m_failure = m_library.errorString();
    }
    if (!m_backend) {
        if (m_failure.isEmpty())
            m_failure = QStringLiteral("its back end could not be made");
        std::fprintf(stderr, "The sound plugin %s cannot be loaded: %s\n",
                     qPrintable(file.isEmpty() ? QStringLiteral(SORAVIN_PLUGIN_FILE) : file),
                     qPrintable(m_failure));
    }
    return m_backend.get();
}

// The devices' thread, where the back end connects, opens and closes. It is kept to the end
// of the program: a thread held by a sound server that does not answer is never torn down
// under it, and what is queued there always finds it.
class SoundDevices
{
public:
    static SoundDevices *make(SoundClock *clock)
    {
        static auto *kept = new std::vector<std::unique_ptr<SoundDevices>>;
        static QMutex keeping;
        const QMutexLocker lock(&keeping);
        kept->push_back(std::unique_ptr<SoundDevices>(new SoundDevices(clock)));
        return kept->back().get();
    }

    // Runs work there, after what is queued; false once the thread has ended or is ending.
    bool run(std::function<void()> work)
    {
        const QMutexLocker lock(&m_lock);
        if (m_quitting)
            return false;
        QMetaObject::invokeMethod(m_worker, std::move(work), Qt::QueuedConnection);
        return true;
    }

    // There: a stream opened, which the back end must outlive.
    void opened() { ++m_streams; }
    // Closes a stream there.
    void close(std::unique_ptr<TSoundStream> stream)
    {
        TSoundStream *closing = stream.release();
        run([this, closing] {
            delete closing;
            --m_streams;
            finishIfDone();
        });
    }
    // Whether the back end is to end: a stream opened then is closed at once.
    bool ending() const { return m_ending; }

    // Ends the back end there once every stream it opened has closed, and then the thread;
    // waits at most waitMs for that, and says whether it came.
    bool end(std::unique_ptr<TSoundBackend> backend, int waitMs)
    {
        TSoundBackend *ending = backend.release();
        run([this, ending] {
            m_ending = true;
            m_backend.reset(ending);
            finishIfDone();
        });
        return m_thread->wait(waitMs);
    }

private:
    explicit SoundDevices(SoundClock *clock) : m_thread(new QThread), m_worker(new QObject)
    {
        m_thread->setObjectName(QStringLiteral("sound devices"));
        // A timer that never runs: the clock's way to know the thread. Made before the worker
        // moves, which takes it along.
        if (clock)
            m_known = clock->timer(m_worker, SoundClock::Repeat::Once, [] {});
        m_worker->moveToThread(m_thread);
        QObject::connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
        m_thread->start();
    }

    void finishIfDone()
    {
        if (!m_ending || m_streams > 0)
            return;
        m_backend.reset();
        const QMutexLocker lock(&m_lock);
        m_quitting = true;
        m_thread->quit();
    }

    QMutex m_lock;
    bool m_quitting = false;
    // On the devices' thread.
    bool m_ending = false;
    int m_streams = 0;
    std::unique_ptr<TSoundBackend> m_backend;
    QThread *m_thread;
    QObject *m_worker;
    std::unique_ptr<SoundClock::Timer> m_known;
};

namespace {

// A stream open on the devices' thread, used on the engine's thread; closed on the devices'
// thread when it is let go of.
class DeviceStream final : public TSoundStream
{
public:
    DeviceStream(std::unique_ptr<TSoundStream> stream, SoundDevices *devices)
        : m_stream(std::move(stream)), m_devices(devices)
    {}
    ~DeviceStream() override { m_devices->close(std::move(m_stream)); }

    bool alive() override { return m_stream->alive(); }
    void setPaused(bool paused) override { m_stream->setPaused(paused); }
    bool write(const char *data, size_t size) override { return m_stream->write(data, size); }
    size_t pending() override { return m_stream->pending(); }
    size_t clear() override { return m_stream->clear(); }
    size_t held() override { return m_stream->held(); }
    size_t read(char *into, size_t size) override { return m_stream->read(into, size); }

private:
    std::unique_ptr<TSoundStream> m_stream;
    SoundDevices *m_devices;
};

// What an open gave, and why, as the engine's thread takes it.
void handOver(std::unique_ptr<TSoundStream> stream, TSoundError error,
              const CommandDeadline &deadline, const SoundPlugin::Opened &opened)
{
    if (deadline.hasExpired()) {
        stream.reset();
        error = TSoundError::NoAnswer;
    } else if (stream) {
        error = TSoundError::NoError;
    }
    opened(std::move(stream), error);
}

} // namespace

SoundPlugin::SoundPlugin(Post post, SoundClock *clock) : m_post(std::move(post)), m_clock(clock) {}

SoundPlugin::~SoundPlugin()
{
    release();
}

void SoundPlugin::openOutput(const TSoundFormat &format, const CommandDeadline &deadline,
                             QByteArray first, Wanted wanted, Opened opened)
{
    open(false, format, deadline, std::move(first), std::move(wanted), std::move(opened));
}

void SoundPlugin::openInput(const TSoundFormat &format, const CommandDeadline &deadline,
                            Opened opened)
{
    open(true, format, deadline, {}, {}, std::move(opened));
}

void SoundPlugin::open(bool input, const TSoundFormat &format, const CommandDeadline &deadline,
                       QByteArray first, Wanted wanted, Opened opened)
{
    TSoundBackend *backend = this->backend();
    const TSoundError none = input ? TSoundError::NoMicrophone : TSoundError::NoOutput;
    if (!backend) {
        handOver(nullptr, TSoundError::NoSoundLibrary, deadline, opened);
        return;
    }
    const auto openOn = [backend, input, format, none, first, wanted, deadline] {
        TSoundError error = none;
        std::unique_ptr<TSoundStream> stream =
            input ? backend->openInput(format, &error) : backend->openOutput(format, &error);
        if (!stream && error == TSoundError::NoError)
            error = none;
        if (stream && !first.isEmpty() && !deadline.hasExpired() && (!wanted || wanted())) {
            stream->write(first.constData(), size_t(first.size()));
            stream->setPaused(false);
        }
        return std::pair(std::move(stream), error);
    };
    if (!m_post) {
        // No way back to the engine's thread: opened here.
        auto [stream, error] = openOn();
        handOver(std::move(stream), error, deadline, opened);
        return;
    }
    if (!m_devices)
        m_devices = SoundDevices::make(m_clock);
    const bool queued = m_devices->run(
        [openOn, devices = m_devices, post = m_post, deadline, opened] {
            auto [stream, error] = openOn();
            // Shared, as the work handed on must be copyable; the stream is taken once. Once
            // the back end is to end, a stream that comes is closed here at once.
            auto held = std::make_shared<std::unique_ptr<TSoundStream>>();
            if (stream && !devices->ending()) {
                devices->opened();
                *held = std::make_unique<DeviceStream>(std::move(stream), devices);
            }
            stream.reset();
            post([held, error, deadline, opened] {
                handOver(std::move(*held), error, deadline, opened);
            });
        });
    if (!queued)
        handOver(nullptr, none, deadline, opened);
}

void SoundPlugin::prepare()
{
    TSoundBackend *backend = this->backend();
    if (!backend)
        return;
    if (!m_post) {
        backend->prepare();
        return;
    }
    if (!m_devices)
        m_devices = SoundDevices::make(m_clock);
    m_devices->run([backend] { backend->prepare(); });
}

void SoundPlugin::release()
{
    if (m_devices) {
        // The back end ends on the devices' thread, once the streams have closed there.
        m_devices->end(std::move(m_backend), 500);
        m_devices = nullptr;
    }
    m_backend.reset();
}
