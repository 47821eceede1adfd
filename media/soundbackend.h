#pragma once

#include "media/sounderror.h"

#include <QtGlobal>

#include <cstddef>
#include <memory>

// 16-bit signed samples, interleaved, at a rate and a number of channels.
struct TSoundFormat
{
    int rate = 44100;
    int channels = 1;
    int bytesPerFrame() const { return 2 * channels; }
    qint64 msFor(qint64 bytes) const { return bytes / bytesPerFrame() * 1000 / rate; }
    qint64 bytesFor(qint64 ms) const { return ms * rate / 1000 * bytesPerFrame(); }
};

// One opened output or input of a sound library. A stream starts paused. Its calls never wait
// on the sound server; only the sound engine's thread makes them, and its end (closing, which
// may wait) comes on the engine's devices' thread.
class TSoundStream
{
public:
    virtual ~TSoundStream() = default;

    // False once the device has gone: the sound server went away, or the device was removed.
    virtual bool alive() = 0;
    virtual void setPaused(bool paused) = 0;

    // An output: hands samples on to be played; how many bytes wait to be played.
    virtual bool write(const char *, size_t) { return false; }
    virtual size_t pending() { return 0; }
    // An output: drops what waits to be played; how many bytes it dropped, which are the last
    // ones written.
    virtual size_t clear() { return 0; }
    // An output: how many bytes it has taken from its queue and not yet played (its own buffer
    // and the sound server's), so that the place heard is the place played.
    virtual size_t held() { return 0; }

    // An input: takes up to size bytes of what was recorded; how many it gave.
    virtual size_t read(char *, size_t) { return 0; }
};

// The sound library behind the sound engine: opens the current default output or input. Its
// calls may wait on the sound server; the engine makes them on its devices' thread alone.
class TSoundBackend
{
public:
    // Why an open gave no stream: NoOutput, NoMicrophone or MicrophoneRefused.
    using Error = TSoundError;

    virtual ~TSoundBackend() = default;

    // Connects to the sound system ahead of the first stream, so that it opens at once.
    virtual void prepare() {}
    virtual std::unique_ptr<TSoundStream> openOutput(const TSoundFormat &format, Error *error) = 0;
    virtual std::unique_ptr<TSoundStream> openInput(const TSoundFormat &format, Error *error) = 0;
};

// The function that the sound plugin exports to make its back end.
using TMakeSoundBackend = TSoundBackend *();
inline constexpr const char *makeSoundBackendSymbol = "soravinMakeSoundBackend";
