#pragma once

#include "media/soundbackend.h"

#include "media/commanddeadline.h"
#include <QLibrary>
#include <QString>

#include <functional>
#include <memory>

// The sound library behind the engine, loaded on the engine's thread when a command first
// needs it: a back end that a test gives, or the one that the sound plugin makes.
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

    SoundPlugin() = default;
    SoundPlugin(const SoundPlugin &) = delete;
    SoundPlugin &operator=(const SoundPlugin &) = delete;

    // The back end, loaded at the first call; null when it cannot be loaded, which is said on
    // standard error with why.
    TSoundBackend *backend();
    // Why the back end could not be loaded; empty when it was, or was not tried.
    const QString &failure() const { return m_failure; }
    // The default output of now, or null with why (a report's error): no sound library, no
    // output, or no answer when the deadline passed meanwhile (the output is then closed
    // unheard, so that a command answered already never sounds).
    std::unique_ptr<TSoundStream> openOutput(const TSoundFormat &format,
                                             const CommandDeadline &deadline, TSoundError *failure);
    // Ends the back end and all it holds.
    void release() { m_backend.reset(); }

private:
    QLibrary m_library;
    bool m_tried = false;
    QString m_failure;
    std::unique_ptr<TSoundBackend> m_backend;
};
