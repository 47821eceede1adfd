#include "media/soundoutput.h"

#include <QByteArray>
#include <QFile>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

// Whether a server listens on the local socket at path; a socket file left behind by a server
// that has gone refuses the connection.
bool serverAnswers(const QByteArray &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answers =
        ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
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
