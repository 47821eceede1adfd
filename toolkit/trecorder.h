#pragma once

#include "media/soundrecorder.h"
#include "toolkit/designs.h"
#include "toolkit/tmediaplayer.h"

#include <QLabel>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

// The learner's own voice in a window: Record, Stop and Play back in the look of the player,
// the time of the take and a thin meter of the microphone's level. The take lives in memory
// with the recorder, until the program ends. The device, and with it the microphone, is made
// at the first Record. A take ends by itself at five minutes, and says so.
class TRecorder : public QWidget
{
    Q_OBJECT
public:
    enum Button { RecordButton, StopButton, PlayBackButton };
    static constexpr qint64 longestTakeMs = TSoundEngine::longestTakeMs;

    explicit TRecorder(QWidget *parent = nullptr);
    ~TRecorder() override;

    void applyDesign(const TRecorderDesign &design);
    // Its parts at a window's factor, in a window drawn smaller.
    void setScale(double scale);
    // Where the recorder runs what its buttons ask for and shows why the sound failed.
    // Without one, what the buttons ask for runs as it is.
    void setHandlerRunner(THandlerRunner run) { m_run = std::move(run); }

    // Start a new take (replacing the last one once it has begun), end recording or playing
    // back, and play the take from its start. The buttons follow the device's reports; a
    // failure shows its message through the handler runner.
    void Record();
    void Stop();
    void PlayBack();

    TSoundRecorder::Mode mode() const;
    bool hasTake() const;
    TPlayerButton *button(Button which) const { return m_buttons[size_t(which)]; }
    std::array<TPlayerButton *, 3> tabStops() const { return m_buttons; }
    // The time shown ("0:12") and the note beside it ("Recording stopped at 5 minutes.").
    QString timeText() const { return m_time->text(); }
    QString noteText() const { return m_note->text(); }
    // The meter's level, from 0 to 1.
    double meterLevel() const { return m_level; }

    // "m:ss" for a time in milliseconds.
    static QString timeTextFor(qint64 ms);

private:
    void run(const std::function<void()> &handler);
    void reported(const TSoundReport &report);
    void showState();
    void setEnabledButtons(bool record, bool stop, bool playBack);
    // Every other recorder stops: there is one microphone and one learner to listen.
    void quietOthers();

    std::unique_ptr<TSoundRecorder> m_device;
    std::array<TPlayerButton *, 3> m_buttons{};
    QLabel *m_time = nullptr;
    QWidget *m_meter = nullptr;
    QLabel *m_note = nullptr;
    double m_level = 0;
    double m_scale = 1;
    std::function<void()> m_onRecord;
    THandlerRunner m_run;
};
