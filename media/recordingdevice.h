#pragma once

#include "media/mediadevice.h"
#include "media/playback.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// The player's device for an MP3 recording. Opening looks at the recording without decoding
// it (its format, whether it is whole, its length) and at whether the computer has a sound
// output, and loads no multimedia library, so start-up stays light. Playback comes from the
// playback plugin, which links the multimedia libraries and is loaded when it is first needed.
class TRecordingDevice : public TMediaDevice
{
public:
    enum Error { Missing = 1, Unreadable, Empty, NotMp3, Truncated, NoOutput, NoPlayer };

    TRecordingDevice();
    ~TRecordingDevice() override;

    int open(const QString &path) override;
    void close() override;
    QString errorText(int code) const override;

    bool canPlay() const override { return m_open; }
    Mode mode() const override;
    qint64 position() const override;
    qint64 length() const override { return m_length; }

    int play() override;
    int pause() override;
    int resume() override { return play(); }
    int seekToStart() override;
    void prepare() override;

    // What makes playback; by default the plugin's function, loaded at the first use. Tests
    // give their own, and whether there is a sound output.
    using PlaybackFactory = std::function<std::unique_ptr<TPlayback>()>;
    static void setPlaybackFactory(PlaybackFactory factory);
    static void setOutputCheck(std::function<bool()> check);
    // Where the plugin is looked for first (a test names the one it built).
    static void setPluginPath(const QString &path);
    // The plugin that playback would be loaded from; empty when there is none.
    static QString pluginPath();
    // A function that the plugin exports, the plugin loaded at the first call and kept for the
    // whole run; null when it cannot be loaded.
    static QFunctionPointer pluginFunction(const char *symbol);

private:
    bool ensurePlayback();
    void playbackStopped(bool atEnd);

    QString m_path;
    bool m_open = false;
    qint64 m_length = 0;
    std::unique_ptr<TPlayback> m_playback;
    // The device's own mode: a playback that failed may still call itself playing.
    Mode m_mode = Mode::NotReady;
    bool m_atEnd = false;
    // The playback is spent (it failed, or played to its end) and is built anew when needed.
    bool m_failed = false;
    // What the device's own queued work belongs to: it goes with the device.
    QObject m_context;
};
