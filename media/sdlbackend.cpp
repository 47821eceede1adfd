// The sound plugin: the computer's sound output and microphone through SDL's audio, which
// speaks to PipeWire, PulseAudio, or ALSA where no sound server runs. It is the only part of
// the program that links a sound library, and the sound engine loads it once the program is up.
//
// Two threads call it: the engine's own devices' thread starts SDL's audio, opens and closes
// streams (each of which may wait on the sound server), and the engine's thread feeds and
// reads the streams already open (which never wait on the server). Starting SDL's audio anew
// takes every stream from the feeding thread for that while: such a stream then counts as
// gone, which it is, as a restart comes only once no stream is on a device SDL still has.
//
// Streams are opened on the default device by no name, so the sound server routes them to
// its current default and moves them with the desktop's own policy. Once a device has been
// lost or an open has failed, SDL's connection to the server is taken for spent: its audio is
// started anew before the next open, so a sound server that has come back is found again.
#include "media/soundbackend.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What a sound server holds beyond the buffers that SDL hands it.
constexpr qint64 serverCycleMs = 20;

// SDL's description of a stream's format (rate, sample type, channels, buffer), as its open
// takes it.
template <class Format>
Format formatTakenBy(SDL_AudioDeviceID (*)(const char *, int, const Format *, Format *, int));
using SdlFormat = decltype(formatTakenBy(&SDL_OpenAudioDevice));

class SdlBackend;

class SdlStream final : public TSoundStream
{
public:
    SdlStream(SdlBackend *backend, SDL_AudioDeviceID device, bool input, size_t held)
        : m_backend(backend), m_device(device), m_input(input), m_held(held)
    {
    }
    ~SdlStream() override;

    bool alive() override;
    void setPaused(bool paused) override
    {
        if (const Use use = this->use())
            SDL_PauseAudioDevice(m_device, paused ? 1 : 0);
    }
    bool write(const char *data, size_t size) override
    {
        const Use use = this->use();
        return use && !m_input && SDL_QueueAudio(m_device, data, Uint32(size)) == 0;
    }
    size_t pending() override
    {
        const Use use = this->use();
        return use && !m_input ? SDL_GetQueuedAudioSize(m_device) : 0;
    }
    size_t clear() override
    {
        const Use use = this->use();
        if (!use || m_input)
            return 0;
        // Locked, so that what is dropped is exactly what was measured.
        SDL_LockAudioDevice(m_device);
        const size_t dropped = SDL_GetQueuedAudioSize(m_device);
        SDL_ClearQueuedAudio(m_device);
        SDL_UnlockAudioDevice(m_device);
        return dropped;
    }
    size_t read(char *into, size_t size) override
    {
        const Use use = this->use();
        return use && m_input ? SDL_DequeueAudio(m_device, into, Uint32(size)) : 0;
    }
    size_t held() override { return m_input ? 0 : m_held; }

    // Whether SDL still has the device: not lost, and not closed with SDL's audio. On the
    // devices' thread, or with the stream in use.
    bool onDevice() const
    {
        return m_device != 0 && SDL_GetAudioDeviceStatus(m_device) != SDL_AUDIO_STOPPED;
    }
    // SDL's audio ends under a lost stream: its device is closed there, and its number may be
    // given to a new one, which this stream must never touch.
    void detach() { m_device = 0; }

private:
    // The stream in use on the feeding thread, while SDL's audio is not being started anew;
    // false (the stream not to be touched) while it is, or once the stream is detached.
    struct Use
    {
        std::shared_lock<std::shared_mutex> lock;
        bool onDevice;
        explicit operator bool() const { return onDevice; }
    };
    Use use() const;

    SdlBackend *m_backend;
    SDL_AudioDeviceID m_device;
    bool m_input;
    size_t m_held;
};

class SdlBackend final : public TSoundBackend
{
public:
    ~SdlBackend() override
    {
        // The program's only use of SDL ends here, with what SDL keeps for it (its hints).
        SDL_Quit();
    }

    void prepare() override { start(); }

    std::unique_ptr<TSoundStream> openOutput(const TSoundFormat &format, Error *error) override
    {
        return open(format, false, error);
    }

    std::unique_ptr<TSoundStream> openInput(const TSoundFormat &format, Error *error) override
    {
        return open(format, true, error);
    }

    void streamOpened(SdlStream *stream) { m_open.push_back(stream); }
    void streamClosed(SdlStream *stream) { std::erase(m_open, stream); }
    void deviceLost() { m_spent = true; }
    // Held shared by the feeding thread while it uses a stream, and alone while SDL's audio is
    // started anew.
    std::shared_mutex &restarting() { return m_restarting; }

private:
    // Whether no stream open is on a device that SDL still has: a stream left open on a lost
    // device (the listening recording paused while the sound server went away and came back)
    // does not keep SDL's spent connection to the server.
    bool noneOnDevice() const
    {
        return std::none_of(m_open.begin(), m_open.end(),
                            [](const SdlStream *stream) { return stream->onDevice(); });
    }

    bool start()
    {
        if (m_started && m_spent && noneOnDevice()) {
            const std::unique_lock restart(m_restarting);
            for (SdlStream *stream : m_open)
                stream->detach();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            m_started = false;
        }
        if (m_started)
            return true;
        // The name that the desktop's sound settings show for the program's streams; monitors
        // of outputs are not microphones.
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Soravin");
        // SDL's events come with its audio; its handlers of SIGINT and SIGTERM would turn the
        // signals into events that nobody reads, and the program would no longer end on them.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_AUDIO_INCLUDE_MONITORS, "0");
        m_started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        m_spent = !m_started;
        return m_started;
    }

    // The microphone to record from: the default input by its name, so that the stream ends
    // when that input is removed (a stream on the default moves to whatever the server falls
    // back to, an output's monitor without a microphone); else the first input listed.
    // Empty when no input is listed.
    std::string microphone()
    {
        std::string name;
        char *found = nullptr;
        SdlFormat itsFormat{};
        if (SDL_GetDefaultAudioInfo(&found, &itsFormat, 1) == 0 && found) {
            name = found;
            SDL_free(found);
        } else if (SDL_GetNumAudioDevices(1) > 0) {
            if (const char *first = SDL_GetAudioDeviceName(0, 1))
                name = first;
        }
        return name;
    }

    std::unique_ptr<TSoundStream> open(const TSoundFormat &format, bool input, Error *error)
    {
        *error = input ? TSoundError::NoMicrophone : TSoundError::NoOutput;
        if (!start())
            return nullptr;
        std::string name;
        if (input) {
            // SDL's list of inputs may be from before the sound server went and came back, or
            // hold an input removed since: while nothing else sounds, a Record looks again
            // with SDL's audio started anew.
            if (noneOnDevice()) {
                m_spent = true;
                if (!start())
                    return nullptr;
            }
            name = microphone();
            if (name.empty()) {
                m_spent = true;
                return nullptr;
            }
        }
        SdlFormat wanted{};
        wanted.freq = format.rate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = Uint8(format.channels);
        // Playing: about 23 ms at 44.1 kHz, so the first sound comes soon; a stall of the
        // program's own thread is bridged by what waits in the queue. Recording: about 93 ms,
        // so that a busy moment of the machine loses nothing of the take at the server.
        wanted.samples = input ? 4096 : 1024;
        SdlFormat obtained{};
        const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
            input ? name.c_str() : nullptr, input ? 1 : 0, &wanted, &obtained, 0);
        if (device == 0) {
            m_spent = true;
            if (input && std::strstr(SDL_GetError(), "ccess"))
                *error = TSoundError::MicrophoneRefused;
            return nullptr;
        }
        *error = TSoundError::NoError;
        // SDL does not say how long the server takes to play what SDL's buffer hands it. The
        // estimate: the buffer being mixed, the one the server holds for the stream, and the
        // server's own cycle of about 20 ms. Measured at the null output's monitor
        // (bench_first_sound), the place reported then runs 54 ms ahead of the pitch heard on
        // PipeWire and 40 ms on PulseAudio, most of it the monitor's own lateness; with no
        // estimate, 119 ms and 107 ms.
        const size_t held = size_t(obtained.size) * 2 + size_t(format.bytesFor(serverCycleMs));
        auto stream = std::make_unique<SdlStream>(this, device, input, held);
        streamOpened(stream.get());
        return stream;
    }

    bool m_started = false;
    // Set from the feeding thread when it finds a stream gone.
    std::atomic<bool> m_spent = false;
    std::vector<SdlStream *> m_open;
    std::shared_mutex m_restarting;
};

SdlStream::Use SdlStream::use() const
{
    Use use{std::shared_lock(m_backend->restarting(), std::try_to_lock), false};
    use.onDevice = use.lock.owns_lock() && m_device != 0;
    return use;
}

SdlStream::~SdlStream()
{
    if (m_device != 0)
        SDL_CloseAudioDevice(m_device);
    m_backend->streamClosed(this);
}

bool SdlStream::alive()
{
    // A device that SDL has found disconnected stands stopped; an open one plays or pauses.
    if (const Use use = this->use(); use && onDevice())
        return true;
    m_backend->deviceLost();
    return false;
}

} // namespace

extern "C" __attribute__((visibility("default"))) TSoundBackend *soravinMakeSoundBackend()
{
    return new SdlBackend;
}
