#include "toolkit/ttranscriptfollower.h"

#include "toolkit/controls.h"
#include "toolkit/tmediaplayer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>

namespace {

const QString enterPlays = QStringLiteral("Enter plays the sentence at the caret.");

} // namespace

TTranscriptFollower::TTranscriptFollower(TMemo *memo, TMediaPlayer *player, QObject *parent)
    : QObject(parent), m_memo(memo), m_player(player)
{
    connect(m_player, &TMediaPlayer::changed, this, &TTranscriptFollower::follow);
    m_nextStart.setSingleShot(true);
    m_nextStart.setTimerType(Qt::PreciseTimer);
    connect(&m_nextStart, &QTimer::timeout, this, &TTranscriptFollower::follow);
}

void TTranscriptFollower::setCues(const QList<TCue> &cues)
{
    m_cues = cues;
    m_placesValid = false;
    if (m_editor || m_memo->hasEditor())
        attach();
    light(-1);
    follow();
}

void TTranscriptFollower::attach()
{
    if (!m_editor) {
        m_editor = m_memo->editor();
        // A new text has its sentences found again when they are next needed, and nothing of
        // it lit until the recording is heard again.
        connect(m_editor->document(), &QTextDocument::contentsChanged, this, [this] {
            m_placesValid = false;
            m_lit = -1;
            // Once the change is done: the document also changes while its control goes.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    light(-1);
                    follow();
                },
                Qt::QueuedConnection);
        });
        connect(m_editor->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            if (!m_scrolling)
                m_learnerScrolled.start();
        });
        m_editor->installEventFilter(this);
        m_editor->viewport()->installEventFilter(this);
    }
    m_editor->setAccessibleDescription(m_cues.isEmpty() ? QString() : enterPlays);
}

const QList<TCuePlace> &TTranscriptFollower::places()
{
    if (!m_placesValid) {
        m_places = m_editor && !m_cues.isEmpty()
                       ? matchCues(m_cues, m_editor->document()->toPlainText())
                       : QList<TCuePlace>{};
        m_placesValid = true;
    }
    return m_places;
}

void TTranscriptFollower::follow()
{
    if (m_cues.isEmpty() || !m_editor || !m_player)
        return;
    const TSoundReport::Reason reason = m_player->lastReason();
    if (reason == TSoundReport::Reason::AtEnd || reason == TSoundReport::Reason::Rewound)
        m_quiet = true;
    else if (m_player->mode() == TMediaDevice::Mode::Playing ||
             reason == TSoundReport::Reason::Moved)
        m_quiet = false;
    const qsizetype heard =
        m_quiet || !m_player->isOpen() ? -1 : cueHeardAt(places(), m_player->position());
    awaitNextStart();
    if (heard == m_lit)
        return;
    light(heard);
    if (heard >= 0 && m_player->mode() == TMediaDevice::Mode::Playing &&
        (!m_learnerScrolled.isValid() || m_learnerScrolled.hasExpired(learnerScrollMs)))
        keepInView(heard);
}

// The player reports its place five times a second, and between its reports the place moves on
// with the clock: the next sentence is lit when the clock brings the place to its start, not up
// to a fifth of a second later at the next report.
void TTranscriptFollower::awaitNextStart()
{
    m_nextStart.stop();
    if (m_quiet || !m_player->isOpen() || m_player->mode() != TMediaDevice::Mode::Playing)
        return;
    const qint64 now = m_player->position();
    qint64 next = -1;
    for (const TCuePlace &place : places()) {
        if (place.startMs > now && (next < 0 || place.startMs < next))
            next = place.startMs;
    }
    if (next < 0)
        return;
    const double speed = m_player->speed() > 0 ? m_player->speed() : 1;
    m_nextStart.start(int(std::ceil(double(next - now) / speed)));
}

void TTranscriptFollower::light(qsizetype place)
{
    m_lit = place;
    if (!m_editor)
        return;
    QList<QTextEdit::ExtraSelection> selections;
    if (place >= 0) {
        QTextEdit::ExtraSelection lit;
        lit.cursor = QTextCursor(m_editor->document());
        lit.cursor.setPosition(int(m_places[place].start));
        lit.cursor.setPosition(int(m_places[place].end), QTextCursor::KeepAnchor);
        lit.format.setBackground(QColor::fromRgb(litColour));
        selections += lit;
    }
    m_editor->setExtraSelections(selections);
}

// Scrolls the panel, if the sentence is not wholly in view, so that it starts on the panel's
// second line: the line before it shows where it comes from.
void TTranscriptFollower::keepInView(qsizetype place)
{
    QTextCursor start(m_editor->document());
    start.setPosition(int(m_places[place].start));
    QTextCursor end(m_editor->document());
    end.setPosition(int(m_places[place].end));
    const QRect view = m_editor->viewport()->rect();
    if (m_editor->cursorRect(start).top() >= view.top() &&
        m_editor->cursorRect(end).bottom() <= view.bottom())
        return;
    // The panel scrolls by lines as laid out: a block's first line number and the line within it.
    const QTextBlock block = start.block();
    const QTextLine line = block.layout()->lineForTextPosition(start.position() - block.position());
    const int firstLine = block.firstLineNumber() + (line.isValid() ? line.lineNumber() : 0);
    m_scrolling = true;
    m_editor->verticalScrollBar()->setValue(std::max(0, firstLine - 1));
    m_scrolling = false;
}

void TTranscriptFollower::playFrom(qsizetype place)
{
    const qint64 ms = m_places[place].startMs;
    m_player->seek(ms);
    if (m_player->mode() != TMediaDevice::Mode::Playing) {
        if (m_player->mode() == TMediaDevice::Mode::Paused)
            m_player->Pause(); // resumes
        else
            m_player->Play();
    }
}

bool TTranscriptFollower::eventFilter(QObject *watched, QEvent *event)
{
    // Only the learner's presses and keys count; the panel also sends events while it is being
    // destroyed, when it may no longer be looked at as a text panel.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::KeyPress && type != QEvent::Wheel)
        return false;
    if (m_cues.isEmpty() || !m_editor || !m_player || !m_player->isOpen())
        return false;
    if (watched == m_editor->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            m_pressed = mouse->button() == Qt::LeftButton;
            m_pressedAt = mouse->position().toPoint();
        } else if (event->type() == QEvent::MouseButtonRelease && m_pressed) {
            m_pressed = false;
            auto *mouse = static_cast<QMouseEvent *>(event);
            // A drag selects text and leaves the recording alone.
            if ((mouse->position().toPoint() - m_pressedAt).manhattanLength() >=
                    QApplication::startDragDistance() ||
                m_editor->textCursor().hasSelection())
                return false;
            const QTextCursor at = m_editor->cursorForPosition(m_pressedAt);
            // The caret goes between two characters: the one clicked is either side of it.
            const QRect before = m_editor->cursorRect(at);
            const int character =
                m_pressedAt.x() < before.left() ? at.position() - 1 : at.position();
            const qsizetype place = cueAtCharacter(places(), character);
            if (place >= 0)
                playFrom(place);
        }
    } else if (watched == m_editor && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            const int caret = m_editor->textCursor().position();
            qsizetype place = cueAtCharacter(places(), caret);
            if (place < 0)
                place = cueAtCharacter(places(), caret - 1);
            if (place >= 0) {
                playFrom(place);
                return true;
            }
        }
    }
    return false;
}
