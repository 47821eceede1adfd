#include "toolkit/tmediaplayer.h"

#include "media/recordingdevice.h"
#include "toolkit/controls.h"
#include "toolkit/exceptions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>
#include <QTransform>

#include <algorithm>

namespace {

TMediaPlayer::DeviceFactory &deviceFactory()
{
    static TMediaPlayer::DeviceFactory factory = [] {
        return std::make_unique<TRecordingDevice>();
    };
    return factory;
}

// A button of the row, and the step from one to the next: each overlaps the next by a pixel.
constexpr QSize buttonSize(29, 30);
constexpr int buttonStep = 28;

// The glyph's outline in a button of the row, centred.
QPainterPath glyphPath(TPlayerButton::Glyph glyph)
{
    QPainterPath path;
    switch (glyph) {
    case TPlayerButton::Glyph::Play:
        path.moveTo(11, 10);
        path.lineTo(18, 15);
        path.lineTo(11, 20);
        path.closeSubpath();
        break;
    case TPlayerButton::Glyph::Pause:
        path.addRect(10, 10, 3, 10);
        path.addRect(16, 10, 3, 10);
        break;
    case TPlayerButton::Glyph::Prev:
        path.addRect(9, 10, 2, 10);
        path.moveTo(19, 10);
        path.lineTo(12, 15);
        path.lineTo(19, 20);
        path.closeSubpath();
        break;
    case TPlayerButton::Glyph::Record:
        path.addEllipse(QPointF(14.5, 15), 5, 5);
        break;
    case TPlayerButton::Glyph::Stop:
        path.addRect(10, 10.5, 9, 9);
        break;
    }
    return path;
}

QColor glyphColour(TPlayerButton::Glyph glyph)
{
    switch (glyph) {
    case TPlayerButton::Glyph::Play:
        return QColor(0x00, 0x80, 0x00);
    case TPlayerButton::Glyph::Pause:
        return QColor(0xE0, 0xC0, 0x00);
    case TPlayerButton::Glyph::Prev:
        return QColor(0x00, 0x00, 0xC0);
    case TPlayerButton::Glyph::Record:
        return QColor(0xD0, 0x00, 0x00);
    case TPlayerButton::Glyph::Stop:
        return QColor(0x20, 0x20, 0x20);
    }
    return {};
}

const char *glyphName(TPlayerButton::Glyph glyph)
{
    switch (glyph) {
    case TPlayerButton::Glyph::Play:
        return "Play";
    case TPlayerButton::Glyph::Pause:
        return "Pause";
    case TPlayerButton::Glyph::Prev:
        return "Prev";
    case TPlayerButton::Glyph::Record:
        return "Record";
    case TPlayerButton::Glyph::Stop:
        return "Stop";
    }
    return "";
}

} // namespace

TPlayerButton::TPlayerButton(Glyph glyph, QWidget *parent, const QString &name)
    : QAbstractButton(parent), m_glyph(glyph)
{
    setFocusPolicy(Qt::StrongFocus);
    const QString shown = name.isEmpty() ? QString::fromLatin1(glyphName(glyph)) : name;
    setAccessibleName(shown);
    setObjectName(shown);
}

void TPlayerButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    painter.setRenderHint(QPainter::Antialiasing, true);
    const int shift = isDown() ? 1 : 0;
    // Drawn smaller with its window, the glyph keeps its place in the button.
    const double scale =
        std::min(width() / double(buttonSize.width()), height() / double(buttonSize.height()));
    const QPainterPath glyph = scale < 1
                                   ? QTransform::fromScale(scale, scale).map(glyphPath(m_glyph))
                                   : glyphPath(m_glyph);
    const QPainterPath path =
        glyph.translated((width() - std::min(buttonSize.width(), width())) / 2 + shift,
                         (height() - std::min(buttonSize.height(), height())) / 2 + shift);
    if (isEnabled()) {
        painter.fillPath(path, glyphColour(m_glyph));
    } else {
        // Embossed: a light outline one pixel down and right, under a grey one. The outlines
        // run through pixel centres, so they stay one sharp pixel wide, and the grey is dark
        // enough against the button face to be told from it.
        const QPainterPath outline = path.translated(0.5, 0.5);
        const QColor face = palette().color(QPalette::Button);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Light), 1));
        painter.drawPath(outline.translated(1, 1));
        painter.setPen(QPen(face.lightness() > 128 ? face.darker(185) : face.lighter(185), 1));
        painter.drawPath(outline);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void TPlayerButton::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!event->isAutoRepeat())
            click();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Moves to the next enabled button in that direction, if there is one.
        const auto siblings = parentWidget()->findChildren<TPlayerButton *>();
        const int step = event->key() == Qt::Key_Right ? 1 : -1;
        for (qsizetype i = siblings.indexOf(this) + step; i >= 0 && i < siblings.size();
             i += step) {
            if (siblings[i]->isEnabled()) {
                siblings[i]->setFocus(Qt::TabFocusReason);
                break;
            }
        }
        return;
    }
    default:
        QAbstractButton::keyPressEvent(event);
    }
}

std::array<TPlayerButton *, 3>
makePlayerButtonRow(QWidget *owner,
                    const std::array<std::pair<TPlayerButton::Glyph, QString>, 3> &buttons)
{
    std::array<TPlayerButton *, 3> row{};
    for (size_t i = 0; i < row.size(); ++i)
        row[i] = new TPlayerButton(buttons[i].first, owner, buttons[i].second);
    placeButtons(row, 1);
    return row;
}

TMediaPlayer::TMediaPlayer(QWidget *parent) : QWidget(parent), m_device(deviceFactory()())
{
    setFocusPolicy(Qt::NoFocus);
    using Glyph = TPlayerButton::Glyph;
    m_buttons =
        makePlayerButtonRow(this, {{{Glyph::Play, {}}, {Glyph::Pause, {}}, {Glyph::Prev, {}}}});
    connect(m_buttons[0], &QAbstractButton::clicked, this, &TMediaPlayer::Play);
    connect(m_buttons[1], &QAbstractButton::clicked, this, &TMediaPlayer::Pause);
    connect(m_buttons[2], &QAbstractButton::clicked, this, &TMediaPlayer::Previous);
    m_device->setReportReceiver([this](const TSoundReport &report) { reported(report); });
    setEnabledButtons(false, false, false);
}

TMediaPlayer::~TMediaPlayer()
{
    // The recording is closed with the player, which ends any playback at once.
    m_device->setReportReceiver({});
    m_device->close();
}

void TMediaPlayer::setDeviceFactory(DeviceFactory factory)
{
    deviceFactory() = std::move(factory);
}

void TMediaPlayer::applyDesign(const TMediaPlayerDesign &design)
{
    applyCommon(this, design);
    m_errorText = design.errorText;
}

void TMediaPlayer::setScale(double scale)
{
    placeButtons(m_buttons, scale);
}

void placeButtons(const std::array<TPlayerButton *, 3> &buttons, double scale)
{
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setGeometry(
            scaledRect(QRect(QPoint(buttonStep * int(i), 0), buttonSize), scale));
}

void TMediaPlayer::programStarted()
{
    TSoundEngine::instance().prepare();
}

void showFailureLater(QObject *control, const THandlerRunner &run, std::function<void()> raise)
{
    // The runner belongs to the control, which the timer waits for.
    QTimer::singleShot(0, control, [&run, raise = std::move(raise)] {
        if (run)
            run(raise);
    });
}

void enableButtons(const std::array<TPlayerButton *, 3> &buttons,
                   const std::array<bool, 3> &enabled, const std::function<size_t(size_t)> &nextOf)
{
    for (size_t i = 0; i < 3; ++i) {
        if (enabled[i])
            buttons[i]->setEnabled(true);
    }
    for (size_t i = 0; i < 3; ++i) {
        if (enabled[i] || !buttons[i]->hasFocus())
            continue;
        const size_t next = nextOf(i);
        if (enabled[next])
            buttons[next]->setFocus(Qt::OtherFocusReason);
    }
    for (size_t i = 0; i < 3; ++i) {
        if (!enabled[i])
            buttons[i]->setEnabled(false);
    }
}

void TMediaPlayer::setEnabledButtons(bool play, bool pause, bool prev)
{
    // Play hands the keyboard to Pause, Pause and Prev to Play: from Play, Qt would move it on
    // to Prev, where a second Enter would rewind.
    enableButtons(m_buttons, {play, pause, prev}, [](size_t i) { return size_t(i == 0 ? 1 : 0); });
}

void TMediaPlayer::Open()
{
    if (m_open) {
        m_device->close();
        m_open = false;
        setEnabledButtons(false, false, false);
    }
    m_lastReason = TSoundReport::Reason::Rewound;
    m_error = m_device->open(FileName);
    if (m_error != 0) {
        emit changed();
        throw EMCIDeviceError(errorText(m_error));
    }
    m_open = true;
    m_canPlay = m_device->canPlay();
    setEnabledButtons(m_canPlay, false, true);
    if (m_device->mode() == TMediaDevice::Mode::Playing)
        setEnabledButtons(false, true, true);
    emit changed();
}

QString TMediaPlayer::errorText(int code) const
{
    QString text = m_errorText ? m_errorText(code) : QString();
    if (text.isEmpty())
        text = m_device->errorText(code);
    return text.isEmpty() ? QStringLiteral("Unknown error code") : text;
}

void TMediaPlayer::Play()
{
    if (m_open)
        m_device->play();
}

void TMediaPlayer::Pause()
{
    if (!m_open)
        return;
    switch (m_device->mode()) {
    case TMediaDevice::Mode::Playing:
        m_device->pause();
        break;
    case TMediaDevice::Mode::Paused:
        m_device->resume();
        break;
    default:
        // Any other mode: nothing to pause or resume.
        break;
    }
}

void TMediaPlayer::Previous()
{
    if (m_open)
        m_device->seekToStart();
}

void TMediaPlayer::seek(qint64 ms)
{
    if (m_open)
        m_device->seek(ms);
}

void TMediaPlayer::setSpeed(double speed)
{
    if (m_open)
        m_device->setSpeed(speed);
}

void TMediaPlayer::followMode(TSoundReport::Mode mode)
{
    const bool prev = m_buttons[2]->isEnabled();
    const bool pauseOn = m_buttons[1]->isEnabled();
    switch (mode) {
    case TSoundReport::Mode::Playing:
        if (!pauseOn)
            setEnabledButtons(false, true, prev);
        break;
    case TSoundReport::Mode::Paused:
        if (!pauseOn || m_buttons[0]->isEnabled() != m_canPlay)
            setEnabledButtons(m_canPlay, true, prev);
        break;
    default:
        if (pauseOn || m_buttons[0]->isEnabled() != m_canPlay)
            setEnabledButtons(m_canPlay, false, prev);
        break;
    }
}

void TMediaPlayer::reported(const TSoundReport &report)
{
    if (!m_open)
        return;
    const bool prev = m_buttons[2]->isEnabled();
    m_lastReason = report.reason;
    using Reason = TSoundReport::Reason;
    switch (report.reason) {
    case Reason::Started:
        setEnabledButtons(false, true, prev);
        break;
    case Reason::Paused:
    case Reason::Resumed:
        setEnabledButtons(m_canPlay, m_buttons[1]->isEnabled(), prev);
        break;
    case Reason::Rewound:
        setEnabledButtons(m_canPlay, false, prev);
        // Back at the start, the learner's next press is Play.
        if (m_buttons[2]->hasFocus() && m_buttons[0]->isEnabled())
            m_buttons[0]->setFocus(Qt::OtherFocusReason);
        break;
    default:
        // Any other report (stopped by itself, at the end, for a failure, or still the same):
        // the buttons follow the mode it carries, whatever they said before, so that after
        // the engine's own "no answer" a recording that plays all the same shows so. Buttons
        // that already agree with it stay as they are.
        followMode(report.mode);
        break;
    }
    if (report.reason == Reason::Failed && report.error != TSoundError::NoError) {
        m_error = TMediaDevice::codeOf(report.error);
        const QString text = soundErrorText(report.error);
        showFailureLater(this, m_run,
                         [text, detail = report.detail] { throw EMCIDeviceError(text, detail); });
    }
    emit changed();
}
