// The check for a sound output, which runs on the user-interface thread at start-up: it
// answers at once whatever the server's socket does. Each case makes the socket in a folder
// of its own, the user's runtime folder for the check.
#include "system/soundoutput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

namespace {

// A local socket at a path: listening, or only bound (the file a server that has gone leaves
// behind), with connections that nobody takes.
class LocalServer
{
public:
    ~LocalServer() { closeAll(); }

    bool bindAt(const QByteArray &path)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        return m_fd >= 0 && ::bind(m_fd, address(path), sizeof m_address) == 0;
    }
    bool listen() { return ::listen(m_fd, 0) == 0; }
    // Connects clients that the server never accepts until one more would have to wait.
    bool fillQueue()
    {
        for (int tries = 0; tries < 64; ++tries) {
            const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (client < 0)
                return false;
            if (::connect(client, reinterpret_cast<const sockaddr *>(&m_address),
                          sizeof m_address) == 0) {
                m_clients.push_back(client);
                continue;
            }
            const bool full = errno == EAGAIN;
            ::close(client);
            return full;
        }
        return false;
    }
    // Closing the server wakes a connection that waits for it.
    void closeAll()
    {
        for (int client : m_clients)
            ::close(client);
        m_clients.clear();
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    const sockaddr *address(const QByteArray &path)
    {
        m_address.sun_family = AF_UNIX;
        std::memcpy(m_address.sun_path, path.constData(),
                    std::min(size_t(path.size()), sizeof m_address.sun_path - 1));
        return reinterpret_cast<const sockaddr *>(&m_address);
    }

    int m_fd = -1;
    sockaddr_un m_address{};
    std::vector<int> m_clients;
};

} // namespace

class TestSoundOutput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void neverWaitsOnTheServer_data();
    void neverWaitsOnTheServer();
};

void TestSoundOutput::initTestCase()
{
    qunsetenv("PULSE_SERVER");
    QFile alsa(QStringLiteral("/proc/asound/pcm"));
    if (alsa.open(QIODevice::ReadOnly) && alsa.readAll().contains(": playback "))
        QSKIP("this computer has a sound card: it has an output whatever the socket does");
    if (QFile::exists(QStringLiteral("/run/pulse/native")))
        QSKIP("this computer has a sound server for the whole system");
}

void TestSoundOutput::neverWaitsOnTheServer_data()
{
    QTest::addColumn<QString>("socket");
    QTest::addColumn<bool>("listening");
    QTest::addColumn<bool>("full");
    QTest::addColumn<bool>("output");
    QTest::newRow("PulseAudio's socket") << "pulse/native" << true << false << true;
    QTest::newRow("PipeWire's socket") << "pipewire-0" << true << false << true;
    QTest::newRow("a server that takes no more connections")
        << "pulse/native" << true << true << true;
    QTest::newRow("the socket of a server that has gone")
        << "pulse/native" << false << false << false;
    QTest::newRow("no socket") << "" << false << false << false;
}

void TestSoundOutput::neverWaitsOnTheServer()
{
    QFETCH(QString, socket);
    QFETCH(bool, listening);
    QFETCH(bool, full);
    QFETCH(bool, output);
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QVERIFY(QDir(runtime.path()).mkdir(QStringLiteral("pulse")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    LocalServer server;
    if (!socket.isEmpty()) {
        QVERIFY(server.bindAt(QFile::encodeName(runtime.filePath(socket))));
        if (listening)
            QVERIFY(server.listen());
        if (full)
            QVERIFY(server.fillQueue());
    }

    // Asked on a thread of its own, so that a check that waits fails this test and the
    // server's end then lets it go.
    std::packaged_task<bool()> check(hasSoundOutput);
    std::future<bool> answer = check.get_future();
    std::thread asking(std::move(check));
    const bool answered = answer.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    server.closeAll();
    asking.join();
    QVERIFY2(answered, "the check waited for the server");
    QCOMPARE(answer.get(), output);
}

QTEST_GUILESS_MAIN(TestSoundOutput)
#include "tst_soundoutput.moc"
