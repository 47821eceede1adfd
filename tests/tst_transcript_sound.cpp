// The transcript of the Listening window on a real sound server (session.sh): the program in
// a copy of the sample data folder, with the real sound plugin. A click on a sentence of the
// shown transcript, or Enter with the caret in one, plays the recording from the sentence's
// start: what the output's monitor hears is laid along the decoded recording by its loudness
// (recordingplace.h), and the first speech heard after the press must be the sentence's first
// sound; the player must report playing from there on, and the sentence must be lit.
#include "app/windowset.h"
#include "listening/unlisten.h"
#include "media/recordingdevice.h"
#include "media/soundengine.h"
#include "system/soundoutput.h"
#include "media/soundrecorder.h"
#include "recordingplace.h"
#include "soundmonitor.h"
#include "testsupport.h"
#include "toolkit/controls.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include <memory>

namespace {

QPlainTextEdit *transcriptEditor()
{
    return FormListen->Memo1->editor();
}

TMediaPlayer *player()
{
    return FormListen->MediaPlayer1;
}

// The text lit in the transcript panel, "" when none is.
QString litText()
{
    const QList<QTextEdit::ExtraSelection> lit = transcriptEditor()->extraSelections();
    if (lit.isEmpty())
        return "";
    return lit.front().cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

struct Report
{
    qint64 position;
    TMediaDevice::Mode mode;
    TSoundReport::Reason reason;
    // The start of the sentence lit then, -1 when none was.
    qint64 litStartMs;
};

} // namespace

class TestTranscriptSound : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void playsFromSentence_data();
    void playsFromSentence();

private:
    std::unique_ptr<DataFolder> m_folder;
    std::unique_ptr<StartedProgram> m_program;
    std::unique_ptr<Monitor> m_monitor;
    Envelope m_recording;
};

void TestTranscriptSound::initTestCase()
{
    m_folder = std::make_unique<DataFolder>();
    m_folder->copySampleData();
    m_recording = recordingEnvelope(m_folder->path() + "/poslech/audio.mp3");
    QVERIFY(m_recording.size() > 10000);
    m_monitor = std::make_unique<Monitor>();
    QVERIFY(m_monitor->started());
    m_program = std::make_unique<StartedProgram>(m_folder->path());
    FormListen->Show();
    QVERIFY(QTest::qWaitForWindowExposed(FormListen));
    QTest::mouseClick(FormListen->BitBtn1, Qt::LeftButton);
    settle();
    QVERIFY(!FormListen->Follower1->places().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(player()->mode(), TMediaDevice::Mode::Stopped, 10000);
}

void TestTranscriptSound::cleanupTestCase()
{
    m_program.reset();
    m_monitor.reset();
}

void TestTranscriptSound::playsFromSentence_data()
{
    QTest::addColumn<QString>("press");   // "click" or "Enter"
    QTest::addColumn<qint64>("before");   // -1: stopped at the start; else playing from there
    QTest::addColumn<bool>("paused");     // paused after playing from `before`
    QTest::addColumn<QString>("words");   // the sentence's first words in the transcript
    QTest::addColumn<qint64>("cueStart"); // its start in data/poslech/audio.vtt

    QTest::newRow("click, stopped")
        << "click" << qint64(-1) << false << "My guest today" << qint64(7435);
    QTest::newRow("click, playing a later sentence")
        << "click" << qint64(60000) << false << "I was an exchange" << qint64(27185);
    QTest::newRow("click, playing an earlier sentence")
        << "click" << qint64(14000) << false << "Then we had seven" << qint64(69830);
    QTest::newRow("click, playing the same sentence, into it")
        << "click" << qint64(92045 + 1000) << false << "I chose photography" << qint64(92045);
    QTest::newRow("click, paused")
        << "click" << qint64(30000) << true << "It started very" << qint64(56840);
    QTest::newRow("Enter, stopped")
        << "Enter" << qint64(-1) << false << "Their daughter Emily" << qint64(36140);
    QTest::newRow("Enter, playing")
        << "Enter" << qint64(100000) << false << "She has just come back" << qint64(13820);
}

void TestTranscriptSound::playsFromSentence()
{
    QFETCH(QString, press);
    QFETCH(qint64, before);
    QFETCH(bool, paused);
    QFETCH(QString, words);
    QFETCH(qint64, cueStart);

    // A busy sound server now and then loses or repeats a piece of the sound, which can spoil
    // the seconds after the press that the hearing judges by: the press is made once more,
    // from the same state, when what was heard did not follow the recording from the
    // sentence's speech. A press that plays from the wrong place is heard so both times.
    QList<Report> reports;
    QString heardInstead;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        // The player as the row has it, and heard so for a while.
        player()->Previous();
        QTRY_COMPARE_WITH_TIMEOUT(player()->lastReason(), TSoundReport::Reason::Rewound, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(litText(), QString(), 5000);
        if (before >= 0) {
            player()->seek(before);
            QTRY_COMPARE_WITH_TIMEOUT(player()->position(), before, 5000);
            player()->Play();
            QTRY_COMPARE_WITH_TIMEOUT(player()->mode(), TMediaDevice::Mode::Playing, 5000);
            QTest::qWait(1000);
            if (paused) {
                player()->Pause();
                QTRY_COMPARE_WITH_TIMEOUT(player()->mode(), TMediaDevice::Mode::Paused, 5000);
            }
        }
        // The silence of a stopped or paused player reaches the monitor.
        if (before < 0 || paused)
            QTRY_VERIFY_WITH_TIMEOUT(m_monitor->silentFor(300), 5000);

        // The sentence in view, and the press.
        QPlainTextEdit *editor = transcriptEditor();
        const qsizetype at = editor->toPlainText().indexOf(words);
        QVERIFY2(at >= 0, qPrintable(words));
        QTextCursor cursor(editor->document());
        cursor.setPosition(int(at + words.size() / 2));
        editor->setTextCursor(cursor);
        editor->ensureCursorVisible();
        settle();
        reports.clear();
        const QMetaObject::Connection reporting =
            connect(player(), &TMediaPlayer::changed, this, [&] {
                const qsizetype lit = FormListen->Follower1->litPlace();
                reports << Report{player()->position(), player()->mode(), player()->lastReason(),
                                  lit < 0 ? -1 : FormListen->Follower1->places()[lit].startMs};
            });
        m_monitor->take();
        if (press == "click") {
            // Among the sentence's first words, as the learner aims.
            const QRect caret = editor->cursorRect(cursor);
            QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, caret.center());
        } else {
            editor->setFocus();
            QTest::keyClick(editor, Qt::Key_Return);
        }

        // Three seconds of what the monitor hears from the press on.
        QList<qint16> heard;
        QElapsedTimer clock;
        clock.start();
        while (heard.size() < 3 * monitorRate && clock.elapsed() < 10000)
            heard += m_monitor->take();
        disconnect(reporting);
        QCOMPARE(heard.size() >= 3 * monitorRate, true);

        // Heard: the recording, from the sentence's first speech.
        heardInstead = playedFrom(m_recording, envelopeOf(heard, monitorRate),
                                  firstSoundFrom(m_recording, cueStart));
        if (heardInstead.isEmpty())
            break;
        qWarning("press %d heard %s", attempt, qPrintable(heardInstead));
    }
    QVERIFY2(heardInstead.isEmpty(), qPrintable(heardInstead));

    // Reported: moved to the sentence's start, and playing on from there, with that sentence
    // lit at every report (each sentence here is longer than what is heard). The report of the
    // move is checked closely: a sentence starts with a quarter of a second or so of quiet, and
    // a place that far into it sounds the same.
    qsizetype moved = -1;
    for (qsizetype i = 0; i < reports.size() && moved < 0; ++i) {
        if (reports[i].reason == TSoundReport::Reason::Moved)
            moved = i;
    }
    QVERIFY2(moved >= 0,
             qPrintable(QStringLiteral("%1 reports, none of a move").arg(reports.size())));
    QVERIFY2(reports[moved].position >= cueStart && reports[moved].position <= cueStart + 20,
             qPrintable(QStringLiteral("moved to %1 ms").arg(reports[moved].position)));
    for (qsizetype i = moved; i < reports.size(); ++i) {
        // From the move on, each report goes on from the one before it.
        const qint64 before = i > moved ? reports[i - 1].position : reports[i].position;
        QVERIFY2(
            reports[i].position >= before,
            qPrintable(QStringLiteral("%1 ms after %2 ms").arg(reports[i].position).arg(before)));
        QVERIFY2(reports[i].litStartMs == cueStart,
                 qPrintable(QStringLiteral("at %1 ms the sentence of %2 ms lit")
                                .arg(reports[i].position)
                                .arg(reports[i].litStartMs)));
    }
    QCOMPARE(reports.back().mode, TMediaDevice::Mode::Playing);
    QVERIFY2(reports.back().position > cueStart + 1000,
             qPrintable(QString::number(reports.back().position)));
    const qsizetype lit = FormListen->Follower1->litPlace();
    QVERIFY(lit >= 0);
    QCOMPARE(FormListen->Follower1->places()[lit].startMs, cueStart);
    QVERIFY2(litText().startsWith(words), qPrintable(litText()));
    QVERIFY2(m_program->messages.isEmpty(), qPrintable(m_program->messages.join(" | ")));
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // The real sound, not the silent one of the offscreen tests.
    TSoundEngine::setBackendFactory({});
    TSoundEngine::setPluginPath(QStringLiteral(SORAVIN_PLUGIN));
    TRecordingDevice::setOutputCheck(hasSoundOutput);
    TSoundRecorder::setFactory({});
    TestTranscriptSound test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_transcript_sound.moc"
