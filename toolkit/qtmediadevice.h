#pragma once

#include "toolkit/mediadevice.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>

class QAudioOutput;
class QMediaPlayer;

// The player's device on Qt Multimedia. Opening only probes the recording (its format and
// length), so start-up stays light; the playback pipeline is built at the first Play. On a
// machine with no sound output the recording plays silently against the clock, so it still
// takes its real time and reports its end.
class TQtMediaDevice final : public QObject, public TMediaDevice
{
    Q_OBJECT
public:
    enum Error { Missing = 1, Unreadable, Empty, NotMp3, Truncated, NoPipeline };

    TQtMediaDevice();
    ~TQtMediaDevice() override;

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

private:
    bool usePipeline();

    QString m_path;
    bool m_open = false;
    qint64 m_length = 0;

    // Playback through the sound output, built at the first Play when there is one.
    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioOutput> m_output;
    bool m_pipelineChecked = false;
    bool m_atEnd = false;

    // Silent playback: the position is the clock's since the last start, plus where it began.
    Mode m_silentMode = Mode::Stopped;
    qint64 m_silentFrom = 0;
    QElapsedTimer m_clock;
    QTimer m_endOfRecording;
};
