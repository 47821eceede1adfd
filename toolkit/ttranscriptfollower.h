#pragma once

#include "text/timings.h"
#include "toolkit/tmediaplayer.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPlainTextEdit>
#include <QPoint>
#include <QPointer>
#include <QTimer>

class TMemo;

// Makes a transcript panel follow its recording's player by the recording's timings: while
// the panel holds the transcript, the sentence being heard is lit (a background only, so the
// text keeps its layout) and kept in view unless the learner scrolled the panel lately; a
// click on a sentence, or Enter in it, plays the recording from the sentence's start. The
// sentences are found in whatever text the panel shows (matchCues); without timings the panel
// is left as it is. Playing never moves the panel's caret, which stays the reader's.
class TTranscriptFollower : public QObject
{
    Q_OBJECT
public:
    // How long after the learner scrolled the panel it is not scrolled to the lit sentence.
    static constexpr int learnerScrollMs = 5000;
    // The lit sentence's background: on the panel's pale yellow and under black text it keeps
    // a contrast far above 4.5:1.
    static constexpr unsigned litColour = 0xFFC864;

    TTranscriptFollower(TMemo *memo, TMediaPlayer *player, QObject *parent);

    // The cues of the recording's timings, from now on; none leaves the panel as it is.
    void setCues(const QList<TCue> &cues);
    // Follows the panel's text control, made now if it has not been: called when the panel is
    // given the transcript, so that a window that is never shown does not make it.
    void attach();
    const QList<TCue> &cues() const { return m_cues; }
    // The sentences found in the panel's text now.
    const QList<TCuePlace> &places();
    // The place (an index into places) of the sentence lit now, or -1.
    qsizetype litPlace() const { return m_lit; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    void awaitNextStart();
    void light(qsizetype place);
    void keepInView(qsizetype place);
    void playFrom(qsizetype place);

    TMemo *m_memo = nullptr;
    QPointer<TMediaPlayer> m_player;
    // The panel's text control, which may go before the follower when the window goes.
    QPointer<QPlainTextEdit> m_editor;
    QList<TCue> m_cues;
    QList<TCuePlace> m_places;
    bool m_placesValid = false;
    qsizetype m_lit = -1;
    // After Prev or the end, nothing is heard until the recording plays again.
    bool m_quiet = true;
    bool m_scrolling = false;
    QElapsedTimer m_learnerScrolled;
    // Set for when the place reaches the next sentence's start while playing.
    QTimer m_nextStart;
    QPoint m_pressedAt;
    bool m_pressed = false;
};
