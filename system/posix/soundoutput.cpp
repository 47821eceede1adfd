#include "system/soundoutput.h"

#include <QByteArray>
#include <QFile>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// How long the check waits for a server that has not yet taken the connection.
constexpr int answerWaitMs = 100;

// Whether a server listens on the local socket at path; a socket file left behind by a server
// that has gone refuses the connection. The connection is made without blocking, as this runs
// on the user-interface thread: a server whose queue of connections is full (it is busy, or
// stalled) still listens, so it counts, and the program's sound engine finds out later whether
// it answers.
bool serverAnswers(const QByteArray &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // A local socket answers at once: connected, refused, or a full queue (EAGAIN); a
    // connection still under way is waited for briefly.
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    bool answers = connected || errno == EAGAIN;
    if (!connected && errno == EINPROGRESS) {
        pollfd waiting{fd, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof error;
        answers = ::poll(&waiting, 1, answerWaitMs) == 1 &&
                  ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    ::close(fd);
    return answers;
}

// The sound server's socket as its clients find it: PULSE_SERVER names it ("unix:/path", or
// a host, which is taken on trust), else the user's runtime folder holds it (PulseAudio's, or
// PipeWire's own), else a server for the whole system.
bool soundServerAnswers()
{
    const QByteArray named = qgetenv("PULSE_SERVER");
    if (!named.isEmpty()) {
        for (const QByteArray &server : named.split(' ')) {
            if (server.startsWith("unix:") ? serverAnswers(server.mid(5)) : !server.isEmpty())
                return true;
        }
        return false;
    }
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() &&
        (serverAnswers(runtime + "/pulse/native") || serverAnswers(runtime + "/pipewire-0")))
        return true;
    return serverAnswers("/run/pulse/native");
}

// An ALSA device that can play: the kernel lists each as "playback" in /proc/asound/pcm.
bool alsaCanPlay()
{
    QFile devices(QStringLiteral("/proc/asound/pcm"));
    if (!devices.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    return devices.readAll().contains(": playback ");
}

} // namespace

bool hasSoundOutput()
{
    return soundServerAnswers() || alsaCanPlay();
}
