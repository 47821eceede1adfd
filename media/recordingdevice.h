#pragma once

#include "media/mediadevice.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// The player's device for an MP3 recording, over the sound engine. Opening looks at the
// recording without decoding it (its format, whether it is whole, its length) and at whether
// the computer has a sound output, and loads no sound library, so start-up stays light; the
// engine decodes and plays it on its own thread.
class TRecordingDevice : public TMediaDevice
{
public:
    enum Error {
        Missing = codeOf(TSoundError::RecordingMissing),
        Unreadable = codeOf(TSoundError::RecordingUnreadable),
        Empty = codeOf(TSoundError::RecordingEmpty),
        NotMp3 = codeOf(TSoundError::NotMp3),
        Truncated = codeOf(TSoundError::Truncated),
        NoOutput = codeOf(TSoundError::NoOutput),
        NoPlayer = codeOf(TSoundError::NoSoundLibrary),
    };

    TRecordingDevice();
    ~TRecordingDevice() override;

    int open(const QString &path) override;
    int examine(const QString &path, qint64 &length) const override;
    void close() override;
    QString errorText(int code) const override;

    bool canPlay() const override { return bool(m_unit); }
    Mode mode() const override { return m_mode; }
    qint64 position() const override;
    qint64 length() const override { return m_length; }

    void play() override;
    void pause() override;
    void resume() override;
    void seekToStart() override;
    void seek(qint64 ms) override;
    void setSpeed(double speed) override;
    double speed() const override { return m_speed; }

    // Whether there is a sound output; tests give their own answer.
    static void setOutputCheck(std::function<bool()> check);

private:
    void received(const TSoundReport &report);

    qint64 m_length = 0;
    Mode m_mode = Mode::NotReady;
    qint64 m_position = 0;
    double m_speed = 1;
    // When the last report came, on the engine's clock.
    qint64 m_reportedAtMs = 0;
    // The place said last while playing, which the place said never goes back from.
    mutable qint64 m_shown = 0;
    // How far the place moves on after a report: to the next one, due a beat after its time.
    static constexpr qint64 extrapolateMs = TSoundEngine::progressMs + 50;
    // Last, so that it goes first: the sound stops with the device.
    std::unique_ptr<TPlayerUnit> m_unit;
};
