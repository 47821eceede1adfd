#include "toolkit/trecorder.h"

#include "toolkit/controls.h"
#include "toolkit/exceptions.h"

#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace {

// Every recorder of the program, so that a Record quiets the others.
std::vector<TRecorder *> &recorders()
{
    static std::vector<TRecorder *> all;
    return all;
}

// A thin bar, filled from the left as far as the microphone's level.
class LevelMeter final : public QWidget
{
public:
    LevelMeter(const double *level, QWidget *parent) : QWidget(parent), m_level(level)
    {
        setAccessibleName(QStringLiteral("Level"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect inside = rect().adjusted(1, 1, -1, -1);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        painter.fillRect(inside, palette().color(QPalette::Base));
        const int filled = int(inside.width() * std::clamp(*m_level, 0.0, 1.0) + 0.5);
        painter.fillRect(QRect(inside.topLeft(), QSize(filled, inside.height())),
                         QColor(0x00, 0xA0, 0x00));
    }

private:
    const double *m_level;
};

} // namespace

TRecorder::TRecorder(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    using Glyph = TPlayerButton::Glyph;
    m_buttons = makePlayerButtonRow(this, {{{Glyph::Record, QStringLiteral("Record")},
                                            {Glyph::Stop, QStringLiteral("Stop")},
                                            {Glyph::Play, QStringLiteral("Play back")}}});
    connect(m_buttons[RecordButton], &QAbstractButton::clicked, this,
            [this] { run([this] { Record(); }); });
    connect(m_buttons[StopButton], &QAbstractButton::clicked, this,
            [this] { run([this] { Stop(); }); });
    connect(m_buttons[PlayBackButton], &QAbstractButton::clicked, this,
            [this] { run([this] { PlayBack(); }); });

    m_time = new QLabel(this);
    m_time->setObjectName(QStringLiteral("Time"));
    m_meter = new LevelMeter(&m_level, this);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("Note"));
    setScale(1);

    recorders().push_back(this);
    showState();
}

TRecorder::~TRecorder()
{
    std::erase(recorders(), this);
    // The take and any sound of it go with the device.
    if (m_device)
        m_device->reported = nullptr;
}

void TRecorder::applyDesign(const TRecorderDesign &design)
{
    applyCommon(this, design);
    m_onRecord = design.onRecord;
    setScale(m_scale);
}

void TRecorder::setScale(double scale)
{
    m_scale = scale;
    placeButtons(m_buttons, scale);
    m_time->setGeometry(scaledRect(QRect(92, 0, 44, 30), scale));
    m_meter->setGeometry(scaledRect(QRect(140, 11, 100, 8), scale));
    // The note takes the rest of the recorder's width.
    const QRect note = scaledRect(QRect(250, 0, 0, 30), scale);
    m_note->setGeometry(note.x(), note.y(), std::max(0, width() - note.x()), note.height());
}

QString TRecorder::timeTextFor(qint64 ms)
{
    return minutesAndSeconds(ms);
}

void TRecorder::run(const std::function<void()> &handler)
{
    if (m_run)
        m_run(handler);
    else
        handler();
}

TSoundRecorder::Mode TRecorder::mode() const
{
    return m_device ? m_device->mode() : TSoundRecorder::Mode::Idle;
}

bool TRecorder::hasTake() const
{
    return m_device && m_device->recordedMs() > 0;
}

void TRecorder::quietOthers()
{
    for (TRecorder *other : recorders()) {
        if (other != this && other->mode() != TSoundRecorder::Mode::Idle)
            other->Stop();
    }
}

void TRecorder::Record()
{
    if (m_onRecord)
        m_onRecord();
    quietOthers();
    if (!m_device) {
        // The recorder's place in the sound engine is made at the first Record.
        m_device = TSoundRecorder::make();
        m_device->reported = [this](const TSoundReport &report) { reported(report); };
    }
    m_note->clear();
    m_device->record();
    showState();
}

void TRecorder::Stop()
{
    if (m_device)
        m_device->stop();
    showState();
}

void TRecorder::PlayBack()
{
    if (!hasTake())
        return;
    m_note->clear();
    m_device->playBack();
    showState();
}

void TRecorder::reported(const TSoundReport &report)
{
    if (report.reason == TSoundReport::Reason::Limit) {
        m_note->setText(QStringLiteral("Recording stopped at 5 minutes."));
        m_note->setAccessibleName(m_note->text());
    }
    showState();
    if (report.reason != TSoundReport::Reason::Failed || report.error == TSoundError::NoError)
        return;
    const QString text = soundErrorText(report.error);
    showFailureLater(this, m_run,
                     [text, detail = report.detail] { throw ERecorderError(text, detail); });
}

void TRecorder::showState()
{
    const TSoundRecorder::Mode now = mode();
    switch (now) {
    case TSoundRecorder::Mode::Idle:
        setEnabledButtons(true, false, hasTake());
        break;
    case TSoundRecorder::Mode::Recording:
        setEnabledButtons(false, true, false);
        break;
    case TSoundRecorder::Mode::Playing:
        setEnabledButtons(true, true, false);
        break;
    }
    const qint64 ms = !m_device                              ? 0
                      : now == TSoundRecorder::Mode::Playing ? m_device->playedMs()
                                                             : m_device->recordedMs();
    const QString text = timeTextFor(ms);
    if (m_time->text() != text) {
        m_time->setText(text);
        m_time->setAccessibleName(text);
    }
    const double level = now == TSoundRecorder::Mode::Recording ? m_device->level() : 0.0;
    if (level != m_level) {
        m_level = level;
        m_meter->update();
    }
}

void TRecorder::setEnabledButtons(bool record, bool stop, bool playBack)
{
    // Record and Play back hand the keyboard to Stop, Stop to Play back (or Record when there
    // is no take).
    enableButtons(m_buttons, {record, stop, playBack}, [playBack](size_t i) {
        return i != StopButton ? size_t(StopButton)
               : playBack      ? size_t(PlayBackButton)
                               : size_t(RecordButton);
    });
}
