#pragma once

#include "media/soundbackend.h"

#include "media/commanddeadline.h"
#include "media/soundclock.h"
#include <QLibrary>
#include <QString>

#include <functional>
#include <memory>

class SoundDevices;

// The sound library behind the engine, loaded on the engine's thread when a command first
// needs it: a back end that a test gives, or the one that the sound plugin makes.
//
// The library's calls that may wait on the sound server (connecting, opening and closing a
// stream) are made on a thread of their own, the devices' thread, so that a server that stalls
// an open never holds the engine's thread, which feeds the streams already playing. A stream
// is handed to the engine's thread once open, and back to the devices' thread to be closed
// when it is let go of.
class SoundPlugin
{
public:
    using BackendFactory = std::function<std::unique_ptr<TSoundBackend>()>;
    // What makes the back end in place of the plugin; tests give their own before the engine
    // starts. It is kept for the life of the process, as the engine's thread may outlive the
    // program's last event.
    static BackendFactory &factory();
    // Where the plugin is looked for first, and the plugin that would be loaded (empty when
    // there is none).
    static void setPath(const QString &path);
    static QString path();

    // What runs work on the engine's thread, after what is queued there already, and the
    // engine's clock, which is told of the devices' thread (a clock moved by hand lets it
    // finish what it was sent before time moves on).
    using Post = std::function<void(std::function<void()>)>;
    explicit SoundPlugin(Post post = {}, SoundClock *clock = nullptr);
    ~SoundPlugin();
    SoundPlugin(const SoundPlugin &) = delete;
    SoundPlugin &operator=(const SoundPlugin &) = delete;

    // The back end, loaded at the first call (on the engine's thread: loading waits on no
    // server); null when it cannot be loaded, which is said on standard error with why. Its
    // calls are made on the devices' thread alone.
    TSoundBackend *backend();
    // Why the back end could not be loaded; empty when it was, or was not tried.
    const QString &failure() const { return m_failure; }

    // What an open gives, on the engine's thread: the stream, or null with why (no sound
    // library, no output or microphone, or no answer when the deadline passed meanwhile: the
    // stream is then closed unheard, so that a command answered already never sounds).
    using Opened = std::function<void(std::unique_ptr<TSoundStream>, TSoundError)>;
    // Opens the default output or input. Without a sound library, or without a way to the
    // engine's thread, opened runs at once. An output given its first samples plays them at
    // once where it opens, unless the deadline has passed or wanted() says no by then: a
    // stream waiting to be handed over would play the silence of its pause ahead of them.
    using Wanted = std::function<bool()>;
    void openOutput(const TSoundFormat &format, const CommandDeadline &deadline,
                    QByteArray first, Wanted wanted, Opened opened);
    void openInput(const TSoundFormat &format, const CommandDeadline &deadline, Opened opened);
    // Connects to the sound system ahead of the first stream.
    void prepare();
    // Ends the back end and all it holds, waiting a little for the devices' thread; a thread
    // held by a sound server that does not answer is left to the end of the program.
    void release();

private:
    void open(bool input, const TSoundFormat &format, const CommandDeadline &deadline,
              QByteArray first, Wanted wanted, Opened opened);

    Post m_post;
    SoundClock *m_clock;
    QLibrary m_library;
    bool m_tried = false;
    QString m_failure;
    std::unique_ptr<TSoundBackend> m_backend;
    SoundDevices *m_devices = nullptr;
};
