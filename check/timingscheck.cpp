#include "check/timingscheck.h"

#include "app/dataplaces.h"
#include "check/places.h"
#include "check/wording.h"
#include "common/textloader.h"
#include "listening/unlisten.h"
#include "system/files.h"
#include "text/datafiles.h"
#include "text/datapath.h"
#include "text/inouterror.h"
#include "text/timingsfile.h"
#include "toolkit/controls.h"
#include "toolkit/tmediaplayer.h"

#include <QFile>

#include <algorithm>
#include <optional>

namespace {

// More than this share of the cues not found in the transcript: it was changed since the
// timings were made, rather than a sentence or two mistyped.
constexpr double changedTranscriptShare = 0.5;
// How far the last sentence may end after the recording's end (its last frame, rounded), and
// the longest silence or music after the last sentence.
constexpr qint64 endAllowanceMs = 1000;
constexpr qint64 silenceAfterMs = 20000;

} // namespace

void checkTimings(const DataCheckOptions &options, DataCheckReport &report)
{
    const TimingsFile timings = readTimingsFile();
    if (!timings.found)
        return;
    // The timings are a file the program reads like the texts, so they count among the files
    // checked.
    ++report.filesChecked;
    const QString path = shownPath(timings.localPath);
    const QString unlit = QStringLiteral("the learner sees no sentence of the transcript lit "
                                         "while the recording plays");
    const QString makeAgain =
        QStringLiteral("delete it and make the timings again with soravin-check --timings %1")
            .arg(shellWord(options.folder));
    auto add = [&](const QString &finding) {
        report.lines.append({path + QStringLiteral(": ") + finding + u'.'});
    };

    if (!timings.readable) {
        add(QStringLiteral("it cannot be read, so ") + unlit + QStringLiteral("; ") + makeAgain);
        return;
    }
    const TTimingsReading &reading = timings.reading;
    if (reading.error == TTimingsReading::NotWebVtt) {
        add(QStringLiteral("it is not a WebVTT file of timings (line %1 is not as WebVTT writes "
                           "it), so ")
                .arg(reading.line) +
            unlit + QStringLiteral("; ") + makeAgain);
        return;
    }
    if (reading.error == TTimingsReading::TimesBackwards) {
        add(QStringLiteral("its times go backwards at line %1, so ").arg(reading.line) + unlit +
            QStringLiteral("; ") + makeAgain);
        return;
    }
    if (reading.cues.isEmpty()) {
        add(QStringLiteral("it holds no timed sentence, so ") + unlit + QStringLiteral("; ") +
            makeAgain);
        return;
    }

    // Past the recording's end: those sentences are never heard, so never lit. A recording
    // that cannot be opened is reported with the recording.
    const TMediaPlayer *player = DataPlaces::recording.player();
    qint64 length = 0;
    const QByteArray recording = resolveDataPath(DataFiles::recording).localPath;
    if (player->examine(pathText(recording), length) == 0) {
        const qsizetype past =
            std::count_if(reading.cues.cbegin(), reading.cues.cend(),
                          [length](const TCue &cue) { return cue.startMs >= length; });
        if (past > 0) {
            add(QStringLiteral("%1 of its %2 sentences start after the recording's end (%3), so "
                               "the learner never sees them lit; these timings are for another "
                               "recording: ")
                    .arg(past)
                    .arg(reading.cues.size())
                    .arg(minutesAndSeconds(length)) +
                makeAgain);
            return;
        }
        // Timings made for a recording of other length: their last sentence ends after this
        // one does, or long before it (a recording has a few seconds of silence or music
        // after its last words, never a minute).
        const qint64 lastEnd =
            std::max_element(reading.cues.cbegin(), reading.cues.cend(),
                             [](const TCue &a, const TCue &b) { return a.endMs < b.endMs; })
                ->endMs;
        const bool endsAfter = lastEnd > length + endAllowanceMs;
        const bool endsLongBefore = length - lastEnd > std::max(silenceAfterMs, length / 10);
        if (endsAfter || endsLongBefore) {
            add(QStringLiteral("its last sentence ends at %1, %2 the recording's end (%3), so the "
                               "learner sees the sentences lit at the wrong times; these timings "
                               "are for another recording: ")
                    .arg(minutesAndSeconds(lastEnd),
                         endsAfter ? QStringLiteral("after") : QStringLiteral("long before"),
                         minutesAndSeconds(length)) +
                makeAgain);
            return;
        }
    }

    const std::optional<QString> text = transcriptAsShown();
    if (!text)
        return;
    const QList<TCuePlace> places = matchCues(reading.cues, *text);
    const qsizetype missing = reading.cues.size() - places.size();
    if (missing == 0)
        return;
    if (missing > reading.cues.size() * changedTranscriptShare) {
        add(QStringLiteral("only %1 of its %2 sentences are found in the transcript %3, which was "
                           "changed since the timings were made, so ")
                .arg(places.size())
                .arg(reading.cues.size())
                .arg(programPathShown(DataFiles::transcript.path)) +
            QStringLiteral("the learner sees most sentences not lit while the recording plays; ") +
            makeAgain);
        return;
    }
    // The first sentence not found, for the teacher to look for.
    qsizetype first = 0;
    for (const TCuePlace &place : places) {
        if (place.cue != first)
            break;
        ++first;
    }
    add(QStringLiteral("%1 of its %2 sentences are not found in the transcript (the first: "
                       "\"%3\"), so the learner sees them not lit while the recording plays; "
                       "correct their words in the timings to match the transcript, or ")
            .arg(missing)
            .arg(reading.cues.size())
            .arg(reading.cues[first].text.simplified()) +
        makeAgain);
}

// The transcript's text as the Listening window's panel shows it, or none when it cannot be
// read (the check of the text says why).
std::optional<QString> transcriptAsShown()
{
    TMemo *panel = FormListen->Memo1;
    std::optional<QString> text;
    try {
        LoadMemoFromTextFile(panel, DataFiles::transcript.path);
        text = panel->displayedText();
    } catch (const EInOutError &) {
    }
    panel->lines().clear();
    return text;
}
