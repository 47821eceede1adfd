#pragma once

#include "toolkit/designs.h"

#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

#include <array>

class QLabel;
class QTimer;
class TMediaPlayer;

// The place in a player's recording as a thin slider, moved by a click, by dragging its handle
// or by the keys (Left and Right 5 seconds, Home the start, End the last 5 seconds).
class TPositionSlider : public QSlider
{
    Q_OBJECT
public:
    explicit TPositionSlider(QWidget *parent);
    // What a screen reader says of the place: "42 seconds of 3 minutes 26 seconds".
    QString spokenTime() const { return m_spoken; }
    void setSpokenTime(const QString &spoken);

signals:
    // The learner asks for a place, in milliseconds.
    void moveAsked(qint64 ms);
    // The learner asks to go a number of milliseconds back or on, to the start or to the end.
    void stepAsked(qint64 ms);
    void startAsked();
    void endAsked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QString m_spoken;
    bool m_moved = false;
};

// The button that plays the recording slower and back: its face and its name tell the speed
// the recording plays at ("Speed 1×", "Speed 0.75×").
class TSpeedButton : public QPushButton
{
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget *parent);
    // Shows the speed the recording plays at.
    void showSpeed(double speed);
};

// The position bar of a player: the slider of the place, the time heard and the whole length
// beside it ("0:42 / 3:26"), and the speed button. It follows the player's reports, and moves
// the recording and changes its speed only through the player. With no recording it is grey,
// shows "0:00 / 0:00" and takes no input.
class TPositionBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr qint64 stepMs = 5000;
    static constexpr double slowSpeed = 0.75;

    explicit TPositionBar(QWidget *parent = nullptr);

    void applyDesign(const TPositionBarDesign &design);
    // Its parts at a window's factor, in a window drawn smaller.
    void setScale(double scale);
    // The player whose recording the bar shows and moves.
    void follow(TMediaPlayer *player);

    TPositionSlider *slider() const { return m_slider; }
    TSpeedButton *speedButton() const { return m_speed; }
    QString timeText() const;
    std::array<QWidget *, 2> tabStops() const { return {m_slider, m_speed}; }

    // "m:ss / m:ss" of a place and a length in milliseconds.
    static QString timeTextFor(qint64 placeMs, qint64 lengthMs);
    // "42 seconds of 3 minutes 26 seconds".
    static QString spokenTimeFor(qint64 placeMs, qint64 lengthMs);

private:
    void showPlace(qint64 placeMs);
    // The place the bar shows and its keys move from.
    qint64 placeShown() const;
    void refresh();
    void moveTo(qint64 ms);

    QPointer<TMediaPlayer> m_player;
    TPositionSlider *m_slider = nullptr;
    QLabel *m_time = nullptr;
    TSpeedButton *m_speed = nullptr;
    QTimer *m_clock = nullptr;
    double m_scale = 1;
};
