#pragma once

#include "media/mediadevice.h"
#include "text/timings.h" // minutesAndSeconds: the time the player's bar and the recorder show
#include "toolkit/designs.h"

#include <QAbstractButton>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <utility>

// One of the buttons of the player or the recorder: a push button with a glyph, coloured while
// enabled and an embossed grey outline while disabled. Left and Right move among the enabled
// buttons of the same control. Its name (for screen readers) is the glyph's unless given.
class TPlayerButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Glyph { Play, Pause, Prev, Record, Stop };
    TPlayerButton(Glyph glyph, QWidget *parent, const QString &name = {});

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Glyph m_glyph;
};

// The row of three buttons at the left of a player or recorder, each 29 x 30 pixels and
// overlapping the next by one, as in the player of the multimedia system. Each is named by
// its glyph unless a name is given.
std::array<TPlayerButton *, 3>
makePlayerButtonRow(QWidget *owner,
                    const std::array<std::pair<TPlayerButton::Glyph, QString>, 3> &buttons);

// Where a player or recorder runs what its buttons ask for and shows why the sound failed, so
// that an error comes from the program's error display; the window sets it.
using THandlerRunner = std::function<void(const std::function<void()> &)>;

// Shows a failure of the sound through a control's handler runner once the report that
// brought it has returned, so the message box never waits inside the report: raise throws
// the error. Without a runner nothing is shown.
void showFailureLater(QObject *control, const THandlerRunner &run, std::function<void()> raise);

// Places the three buttons of a player or recorder side by side, each 29 x 30 and overlapping
// its neighbour by a pixel, at a window's factor.
void placeButtons(const std::array<TPlayerButton *, 3> &buttons, double scale);

// Enables and disables the three buttons of a player or recorder. A button that this disables
// while it has the keyboard hands it to the button nextOf(its index) names, if that one is
// enabled: the one the learner needs next. Left to Qt, the focus would move on along the chain.
void enableButtons(const std::array<TPlayerButton *, 3> &buttons,
                   const std::array<bool, 3> &enabled, const std::function<size_t(size_t)> &nextOf);

// The audio player of one recording: three buttons, Play, Pause and Prev, which it enables
// by what the device reports. It opens the recording named by FileName, keeps it open until
// it is destroyed, and works the device only through TMediaDevice.
class TMediaPlayer : public QWidget
{
    Q_OBJECT
public:
    explicit TMediaPlayer(QWidget *parent = nullptr);
    ~TMediaPlayer() override;

    void applyDesign(const TMediaPlayerDesign &design);
    // Its buttons at a window's factor, in a window drawn smaller.
    void setScale(double scale);
    // Where the player shows why the sound stopped or did not start.
    void setHandlerRunner(THandlerRunner run) { m_run = std::move(run); }

    QString FileName;
    // Opens FileName, closing a recording that is open. Throws EMCIDeviceError with the
    // device's text when the recording cannot be opened.
    void Open();
    void Play();
    void Pause();
    void Previous();
    // Moves to a place in milliseconds, and changes the speed; playing goes on playing, paused
    // stays paused and stopped stays stopped.
    void seek(qint64 ms);
    void setSpeed(double speed);

    bool isOpen() const { return m_open; }
    // Where the recording stands, its length in milliseconds, and its speed.
    qint64 position() const { return m_open ? m_device->position() : 0; }
    qint64 length() const { return m_open ? m_device->length() : 0; }
    double speed() const { return m_device->speed(); }
    TMediaDevice::Mode mode() const
    {
        return m_open ? m_device->mode() : TMediaDevice::Mode::NotReady;
    }
    // The text that Open shows for a device's error code: the window's own words, else the
    // device's, else "Unknown error code".
    QString errorText(int code) const;
    // Why the device last changed: Rewound while nothing has been played since the recording
    // was opened.
    TSoundReport::Reason lastReason() const { return m_lastReason; }
    // The error code kept from the last failure: the open's, or one the device reported since.
    int errorCode() const { return m_error; }
    // What Open would find of the recording at path itself, whatever the computer's sound: 0
    // with its length in milliseconds, or the device's error code, which errorText words.
    int examine(const QString &path, qint64 &length) const
    {
        return m_device->examine(path, length);
    }
    TPlayerButton *button(TPlayerButton::Glyph glyph) const { return m_buttons[size_t(glyph)]; }
    // The buttons in keyboard order, for the window's tab chain.
    std::array<TPlayerButton *, 3> tabStops() const { return m_buttons; }
    TMediaDevice &device() { return *m_device; }

    // Makes the device of every player made from now on; the program plays MP3 recordings
    // (TRecordingDevice), a test uses a device it scripts.
    using DeviceFactory = std::function<std::unique_ptr<TMediaDevice>()>;
    static void setDeviceFactory(DeviceFactory factory);

    // Called once the program has started and waits for the learner: the sound engine starts
    // and connects to the sound system, so that the first Play is heard at once.
    static void programStarted();

signals:
    // The recording was opened or closed, or the device reported a change of mode, place or
    // speed.
    void changed();

private:
    // Sets the buttons to what a report's mode says, where they say otherwise.
    void followMode(TSoundReport::Mode mode);
    void reported(const TSoundReport &report);
    void setEnabledButtons(bool play, bool pause, bool prev);

    std::unique_ptr<TMediaDevice> m_device;
    std::array<TPlayerButton *, 3> m_buttons{};
    bool m_open = false;
    bool m_canPlay = false;
    int m_error = 0;
    TSoundReport::Reason m_lastReason = TSoundReport::Reason::Rewound;
    QString (*m_errorText)(int code) = nullptr;
    THandlerRunner m_run;
};
