#include "toolkit/tpositionbar.h"

#include "toolkit/controls.h"
#include "toolkit/tmediaplayer.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>

#include <algorithm>

namespace {

// The widths of the time ("3:26 / 3:26" in the window's font) and of the speed button.
constexpr int timeWidth = 54;
constexpr int buttonWidth = 38;

// How often the bar follows the place while playing, between the engine's reports.
constexpr int followMs = 100;

qint64 roundedSeconds(qint64 ms)
{
    return (std::max<qint64>(0, ms) + 500) / 1000;
}

QString spokenSpan(qint64 seconds)
{
    const qint64 minutes = seconds / 60, rest = seconds % 60;
    QStringList parts;
    if (minutes > 0)
        parts << (minutes == 1 ? QStringLiteral("1 minute")
                               : QStringLiteral("%1 minutes").arg(minutes));
    if (rest > 0 || minutes == 0)
        parts << (rest == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(rest));
    return parts.join(u' ');
}

// The slider as a screen reader meets it: named "Position", its value the place in seconds,
// its text the time in words; setting its value moves the recording.
class PositionAccessible final : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit PositionAccessible(TPositionSlider *slider)
        : QAccessibleWidget(slider, QAccessible::Slider)
    {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return slider()->spokenTime();
        return QAccessibleWidget::text(kind);
    }
    QVariant currentValue() const override { return slider()->value(); }
    void setCurrentValue(const QVariant &value) override
    {
        if (slider()->isEnabled())
            emit slider()->moveAsked(qint64(value.toInt()) * 1000);
    }
    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    QVariant minimumStepSize() const override { return int(TPositionBar::stepMs / 1000); }

private:
    TPositionSlider *slider() const { return static_cast<TPositionSlider *>(widget()); }
};

QAccessibleInterface *positionAccessibility(const QString &className, QObject *object)
{
    if (className == QLatin1String("TPositionSlider") && object && object->isWidgetType())
        return new PositionAccessible(static_cast<TPositionSlider *>(object));
    return nullptr;
}

} // namespace

TPositionSlider::TPositionSlider(QWidget *parent) : QSlider(Qt::Horizontal, parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(positionAccessibility);
        return true;
    }();
    Q_UNUSED(installed);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Position"));
    setObjectName(QStringLiteral("Position"));
    setSingleStep(int(TPositionBar::stepMs / 1000));
    setPageStep(int(TPositionBar::stepMs / 1000));
    connect(this, &QAbstractSlider::sliderMoved, this, [this] { m_moved = true; });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        if (std::exchange(m_moved, false))
            emit moveAsked(qint64(value()) * 1000);
    });
}

void TPositionSlider::setSpokenTime(const QString &spoken)
{
    if (spoken == m_spoken)
        return;
    m_spoken = spoken;
    // Said as the slider's description too: not every screen reader asks for a value's text.
    setAccessibleDescription(spoken);
    QAccessibleValueChangeEvent event(this, value());
    QAccessible::updateAccessibility(&event);
}

void TPositionSlider::keyPressEvent(QKeyEvent *event)
{
    // The keys ask the player; the handle follows its report.
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        emit stepAsked(-TPositionBar::stepMs);
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        emit stepAsked(TPositionBar::stepMs);
        break;
    case Qt::Key_Home:
        emit startAsked();
        break;
    case Qt::Key_End:
        emit endAsked();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TPositionSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // A click beside the handle brings the handle there, held as if dragged: the recording
        // moves there when the button is let go.
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect handle =
            style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
        if (!handle.contains(event->position().toPoint())) {
            const QRect groove =
                style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
            const int x = event->position().toPoint().x() - groove.x() - handle.width() / 2;
            setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), x,
                                                     groove.width() - handle.width()));
            m_moved = true;
        }
    }
    QSlider::mousePressEvent(event);
}

void TPositionSlider::wheelEvent(QWheelEvent *event)
{
    // The wheel scrolls the window's panels, never the recording.
    event->ignore();
}

TSpeedButton::TSpeedButton(QWidget *parent) : QPushButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    showSpeed(1);
}

void TSpeedButton::showSpeed(double speed)
{
    const QString shown = speed == 1 ? QStringLiteral("1×") : QStringLiteral("%1×").arg(speed);
    setText(shown);
    setAccessibleName(QStringLiteral("Speed ") + shown);
    setObjectName(QStringLiteral("Speed"));
}

TPositionBar::TPositionBar(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    m_slider = new TPositionSlider(this);
    m_time = new QLabel(this);
    m_time->setAlignment(Qt::AlignCenter);
    m_speed = new TSpeedButton(this);
    m_clock = new QTimer(this);
    m_clock->setInterval(followMs);
    connect(m_clock, &QTimer::timeout, this, &TPositionBar::refresh);
    connect(m_slider, &TPositionSlider::moveAsked, this, &TPositionBar::moveTo);
    connect(m_slider, &TPositionSlider::stepAsked, this, [this](qint64 ms) {
        if (m_player)
            moveTo(placeShown() + ms);
    });
    connect(m_slider, &TPositionSlider::startAsked, this, [this] { moveTo(0); });
    connect(m_slider, &TPositionSlider::endAsked, this, [this] {
        if (m_player)
            moveTo(m_player->length() - stepMs);
    });
    connect(m_slider, &QAbstractSlider::sliderMoved, this, [this](int seconds) {
        if (m_player)
            showPlace(qint64(seconds) * 1000);
    });
    connect(m_speed, &QAbstractButton::clicked, this, [this] {
        if (m_player)
            m_player->setSpeed(m_player->speed() == 1 ? slowSpeed : 1);
        // The face follows the player's report (refresh), not the click.
    });
    refresh();
}

void TPositionBar::applyDesign(const TPositionBarDesign &design)
{
    applyCommon(this, design);
    setScale(m_scale);
}

void TPositionBar::setScale(double scale)
{
    m_scale = scale;
    // The slider, the time and the button side by side; the slider takes what the others leave.
    const int time = qRound(timeWidth * scale), button = qRound(buttonWidth * scale);
    const int sliderWidth = std::max(0, width() - time - button);
    m_slider->setGeometry(0, 0, sliderWidth, height());
    m_time->setGeometry(sliderWidth, 0, time, height());
    m_speed->setGeometry(sliderWidth + time, 0, width() - sliderWidth - time, height());
}

void TPositionBar::follow(TMediaPlayer *player)
{
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    m_player = player;
    if (player)
        connect(player, &TMediaPlayer::changed, this, &TPositionBar::refresh);
    refresh();
}

QString TPositionBar::timeText() const
{
    return m_time->text();
}

QString TPositionBar::timeTextFor(qint64 placeMs, qint64 lengthMs)
{
    return minutesAndSeconds(placeMs) + QStringLiteral(" / ") +
           minutesAndSeconds(roundedSeconds(lengthMs) * 1000);
}

QString TPositionBar::spokenTimeFor(qint64 placeMs, qint64 lengthMs)
{
    return spokenSpan(std::max<qint64>(0, placeMs) / 1000) + QStringLiteral(" of ") +
           spokenSpan(roundedSeconds(lengthMs));
}

void TPositionBar::moveTo(qint64 ms)
{
    if (m_player && m_player->isOpen())
        m_player->seek(std::clamp<qint64>(ms, 0, m_player->length()));
}

void TPositionBar::showPlace(qint64 placeMs)
{
    const qint64 length = m_player ? m_player->length() : 0;
    m_time->setText(timeTextFor(placeMs, length));
    m_slider->setSpokenTime(spokenTimeFor(placeMs, length));
}

qint64 TPositionBar::placeShown() const
{
    if (!m_player || !m_player->isOpen())
        return 0;
    const qint64 place = m_player->position();
    // Played to its end, the recording stands at its start for the learner: Play starts there,
    // and the keys move from there.
    if (m_player->mode() == TMediaDevice::Mode::Stopped && place >= m_player->length())
        return 0;
    return place;
}

void TPositionBar::refresh()
{
    const bool open = m_player && m_player->isOpen();
    const TMediaDevice::Mode mode = open ? m_player->mode() : TMediaDevice::Mode::NotReady;
    const qint64 length = open ? m_player->length() : 0;
    const qint64 place = placeShown();
    setEnabled(open);
    m_slider->setRange(0, int(roundedSeconds(length)));
    if (!m_slider->isSliderDown()) {
        m_slider->setValue(int(place / 1000));
        showPlace(place);
    }
    m_speed->showSpeed(open ? m_player->speed() : 1);
    if (mode != TMediaDevice::Mode::Playing)
        m_clock->stop();
    else if (!m_clock->isActive())
        m_clock->start();
}
