#include "check/timingsmaker.h"

#include "app/dataplaces.h"
#include "check/aligner.h"
#include "check/languagemodel.h"
#include "check/places.h"
#include "check/timingscheck.h"
#include "check/wording.h"
#include "media/monosamples.h"
#include "system/files.h"
#include "text/datafiles.h"
#include "text/datapath.h"
#include "text/encodingguess.h"
#include "text/textdocument.h"
#include "text/timingsfile.h"
#include "toolkit/tmediaplayer.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <optional>

QList<THeardWord> readHeardWords(const QByteArray &output)
{
    static const QRegularExpression line(
        QStringLiteral("^(\\S+) (\\d+(?:\\.\\d+)?) (\\d+(?:\\.\\d+)?) \\S+$"));
    static const QRegularExpression variant(QStringLiteral("\\(\\d+\\)$"));
    QList<THeardWord> heard;
    for (const QByteArray &bytes : output.split('\n')) {
        const QRegularExpressionMatch match = line.match(QString::fromUtf8(bytes.trimmed()));
        if (!match.hasMatch())
            continue;
        QString word = match.captured(1);
        if (word.startsWith(u'<') || word.startsWith(u'[') || word.startsWith(u'+'))
            continue;
        word.remove(variant);
        const QStringList parts = spokenWords(word);
        const qint64 start = qRound64(match.captured(2).toDouble() * 1000);
        const qint64 end = qRound64(match.captured(3).toDouble() * 1000);
        for (const QString &part : parts)
            heard += THeardWord{part, start, end};
    }
    return heard;
}

namespace {

// Debian's US English model of PocketSphinx.
const QString modelFolder = QStringLiteral("/usr/share/pocketsphinx/model/en-us");
// The rate of speech its acoustic model was made from.
constexpr int recogniserRate = 16000;

void say(const QString &line)
{
    writeReportLine(stdout, line);
}

// Set by an interruption of --timings: the check then stops and removes its temporary files.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void onInterrupt(int)
{
    interrupted = 1;
}

int interruptedNow()
{
    say(QStringLiteral("soravin-check: interrupted, so no timings are made."));
    return 1;
}

// At least this share of the transcript's words must be heard, each right after the one
// before it, for the timings to stand on what was heard.
constexpr double heardShare = 0.6;
// The most sentences named one by one.
constexpr qsizetype namedSentences = 8;

// The encoding of a transcript that does not show as the learner is meant to see it, or none.
std::optional<QString> transcriptNotShownAsMeant()
{
    RegularFile file;
    QByteArray bytes;
    if (openDataFile(resolveDataPath(DataFiles::transcript.path), file) != 0 ||
        file.readAll(bytes) != 0)
        return std::nullopt; // soravin-check says why it cannot be read
    const EncodingGuess guess = guessEncoding(bytes);
    if (guess.kind == EncodingGuess::Document)
        return QStringLiteral("a document of ") + guess.name;
    if (guess.kind != EncodingGuess::Windows1250)
        return QStringLiteral("saved as ") + guess.name;
    if (!guess.foreignLines.isEmpty()) {
        return QStringLiteral("in Windows-1250 with lines pasted in from ") +
               guess.foreignLines.front().name;
    }
    return std::nullopt;
}

// The sentence's first words, for the teacher to find it.
QString openingWords(const QString &sentence)
{
    const QStringList words = sentence.simplified().split(u' ');
    return words.size() <= 6 ? words.join(u' ') : words.first(6).join(u' ') + QStringLiteral("...");
}

void reportTimings(const QString &target, qsizetype sentences, qsizetype heard, qint64 elapsedMs,
                   qint64 length, const TAlignment &alignment)
{
    say(target +
        QStringLiteral(": timings of %1 of the transcript's %2 sentences written, from %3 words "
                       "heard (%6 of the transcript's %7 in its order) in %4 s (%5 times the "
                       "recording's length).")
            .arg(alignment.cues.size())
            .arg(sentences)
            .arg(heard)
            .arg(elapsedMs / 1000)
            .arg(double(elapsedMs) / double(std::max<qint64>(1, length)), 0, 'f', 2)
            .arg(alignment.wordsInRuns)
            .arg(alignment.transcriptWords));
    QStringList guessed;
    for (qsizetype i = 0; i < alignment.cues.size(); ++i) {
        if (alignment.uncertain[i]) {
            guessed += minutesAndSeconds(alignment.cues[i].startMs) + u' ' +
                       quoted(openingWords(alignment.cues[i].text));
        }
    }
    if (guessed.isEmpty())
        return;
    const qsizetype count = guessed.size();
    if (count > namedSentences) {
        guessed = guessed.first(namedSentences);
        guessed += QStringLiteral("%1 more").arg(count - namedSentences);
    }
    const QString named = listed(guessed);
    say(target + (count == 1 ? QStringLiteral(": the start of 1 sentence is guessed, as its first "
                                              "words were not heard (%1); play it from the "
                                              "transcript and correct its time in the file if it "
                                              "is lit early or late.")
                                   .arg(named)
                             : QStringLiteral(": the starts of %1 sentences are guessed, as their "
                                              "first words were not heard (%2); play them from "
                                              "the transcript and correct their times in the file "
                                              "if they are lit early or late.")
                                   .arg(count)
                                   .arg(named)));
}

} // namespace

int makeTimings(const DataCheckOptions &)
{
    const TimingsFile existing = readTimingsFile();
    const QString target = shownPath(existing.localPath);
    if (existing.found || QFileInfo(pathText(existing.localPath)).isSymLink()) {
        say(target + QStringLiteral(": there are timings already, and --timings never writes "
                                    "over them; delete the file first to make them again."));
        return 1;
    }
    const QString recogniser =
        QStandardPaths::findExecutable(QStringLiteral("pocketsphinx_continuous"));
    if (recogniser.isEmpty() ||
        !QFileInfo::exists(modelFolder + QStringLiteral("/cmudict-en-us.dict"))) {
        say(QStringLiteral("soravin-check: --timings needs the speech recogniser PocketSphinx with "
                           "its US English model; install them (Debian: apt install pocketsphinx "
                           "pocketsphinx-en-us) and run it again."));
        return 2;
    }
    const QString recording = pathText(resolveDataPath(DataFiles::recording).localPath);
    qint64 length = 0;
    if (DataPlaces::recording.player()->examine(recording, length) != 0) {
        say(programPathShown(DataFiles::recording) +
            QStringLiteral(": the recording cannot be played, so no timings are made; run "
                           "soravin-check to see why."));
        return 1;
    }
    const QString transcriptPath = programPathShown(DataFiles::transcript.path);
    // The timings hold the transcript's sentences as the learner sees them: a transcript that
    // does not show as meant (saved as UTF-8, say) would give timings of its garbled letters,
    // which no longer match once it is mended.
    if (const std::optional<QString> encoding = transcriptNotShownAsMeant()) {
        say(transcriptPath + QStringLiteral(": the transcript is ") + *encoding +
            QStringLiteral(", not as the program reads it, so no timings are made; run "
                           "soravin-check to see how to mend it, then --timings again."));
        return 1;
    }
    const std::optional<QString> transcript = transcriptAsShown();
    const QStringList sentences = transcript ? transcriptSentences(*transcript) : QStringList();
    if (sentences.isEmpty()) {
        say(transcriptPath + QStringLiteral(": the transcript cannot be read or holds no "
                                            "sentence, so no timings are made; run "
                                            "soravin-check to see why."));
        return 1;
    }

    // From here on the check makes temporary files: an interruption (Ctrl-C, the terminal
    // closed, a kill) stops it where it stands, and they are removed on the way out.
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
#ifdef SIGHUP
    std::signal(SIGHUP, onInterrupt);
#endif
    QElapsedTimer clock;
    clock.start();
    QTemporaryDir work;
    if (!work.isValid()) {
        say(QStringLiteral("soravin-check: no temporary folder can be made (") +
            work.errorString() + QStringLiteral("), so no timings are made."));
        return 1;
    }
    const QString wave = work.filePath(QStringLiteral("recording.wav"));
    {
        QFile file(wave);
        const QByteArray samples = decodedMono(recording, length, recogniserRate);
        if (samples.isEmpty() || !file.open(QIODevice::WriteOnly) ||
            file.write(waveFile(samples, recogniserRate)) < 0) {
            say(programPathShown(DataFiles::recording) +
                QStringLiteral(": the recording cannot be decoded, so no timings are made."));
            return 1;
        }
    }
    if (interrupted)
        return interruptedNow();
    // The recogniser is held to the transcript: a language model of its sentences, and a
    // dictionary of only its words. A word the dictionary cannot pronounce is left out of
    // both; the words around it still place its sentence.
    QFile general(modelFolder + QStringLiteral("/cmudict-en-us.dict"));
    if (!general.open(QIODevice::ReadOnly)) {
        say(QStringLiteral("soravin-check: the recogniser's dictionary cannot be read, so no "
                           "timings are made; install pocketsphinx-en-us again."));
        return 1;
    }
    QStringList transcriptWords;
    for (const QString &sentence : sentences)
        transcriptWords += spokenWords(sentence);
    QStringList known;
    const QByteArray dictionary = pronunciationsOf(general.readAll(), transcriptWords, &known);
    const QString model = work.filePath(QStringLiteral("transcript.lm"));
    const QString words = work.filePath(QStringLiteral("transcript.dict"));
    for (const auto &[path, bytes] : {std::pair{model, transcriptLanguageModel(sentences, known)},
                                      std::pair{words, dictionary}}) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            say(QStringLiteral("soravin-check: no room for the recogniser's files in the "
                               "temporary folder, so no timings are made."));
            return 1;
        }
    }
    if (interrupted)
        return interruptedNow();
    QProcess listen;
    // Its own cutting of the speech at silences is off: on a recording with short pauses it
    // gives the words after one times that jump ahead, and sometimes back.
    listen.start(recogniser,
                 {QStringLiteral("-infile"), wave, QStringLiteral("-time"), QStringLiteral("yes"),
                  QStringLiteral("-hmm"), modelFolder + QStringLiteral("/en-us"),
                  QStringLiteral("-lm"), model, QStringLiteral("-dict"), words,
                  QStringLiteral("-remove_silence"), QStringLiteral("no"), QStringLiteral("-logfn"),
                  QStringLiteral("/dev/null")});
    // The recogniser takes a small part of the recording's length; a machine that is busy more.
    // It is looked at every tenth of a second, to be stopped when the check is interrupted.
    const QDeadlineTimer deadline(60000 + length * 10);
    bool finished = false;
    while (!finished && !interrupted && !deadline.hasExpired() &&
           listen.state() != QProcess::NotRunning)
        finished = listen.waitForFinished(100);
    if (!finished || interrupted || listen.exitStatus() != QProcess::NormalExit ||
        listen.exitCode() != 0) {
        listen.kill();
        listen.waitForFinished();
        if (interrupted)
            return interruptedNow();
        say(QStringLiteral("soravin-check: the speech recogniser stopped without hearing the "
                           "recording, so no timings are made."));
        return 1;
    }
    const QList<THeardWord> heard = readHeardWords(listen.readAllStandardOutput());
    TAlignment alignment = alignSentences(sentences, heard);
    QList<TCue> &cues = alignment.cues;
    // Timings without ground are no timings: a recording of another text, or of little of
    // this one, is heard as few of the transcript's words in its order.
    const QString recordingPath = programPathShown(DataFiles::recording);
    if (alignment.wordsInRuns < alignment.transcriptWords * heardShare) {
        if (heard.size() < alignment.transcriptWords * heardShare) {
            say(recordingPath +
                QStringLiteral(": only %1 of the %2 words of the transcript %3 were heard in the "
                               "recording, so no timings are made; the recording must be of that "
                               "transcript, all of it, clear of noise.")
                    .arg(alignment.wordsInRuns)
                    .arg(alignment.transcriptWords)
                    .arg(transcriptPath));
        } else {
            say(recordingPath +
                QStringLiteral(": of the %1 words heard in the recording, only %2 follow the "
                               "transcript %3 in its order, so no timings are made; the "
                               "recording must be of that transcript, read in its order.")
                    .arg(heard.size())
                    .arg(alignment.wordsInRuns)
                    .arg(transcriptPath));
        }
        return 1;
    }
    // Sentences not heard before the recording's end: it is shorter than the transcript.
    const qsizetype past = std::count_if(
        cues.cbegin(), cues.cend(), [length](const TCue &cue) { return cue.startMs >= length; });
    if (past > 0) {
        say(recordingPath +
            QStringLiteral(": the last %1 of the transcript's %2 sentences were not heard before "
                           "the recording's end (%3), so no timings are made; record the whole "
                           "transcript %4, or leave out of it what the recording lacks.")
                .arg(past)
                .arg(sentences.size())
                .arg(minutesAndSeconds(length), transcriptPath));
        return 1;
    }
    for (TCue &cue : cues)
        cue.endMs = std::min(cue.endMs, length);

    QSaveFile out(pathText(existing.localPath));
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly) || out.write(webVtt(cues)) < 0 || !out.commit()) {
        say(target + QStringLiteral(": the timings cannot be written there (") + out.errorString() +
            QStringLiteral("); make the folder writable and run it again."));
        return 1;
    }
    reportTimings(target, sentences.size(), heard.size(), clock.elapsed(), length, alignment);
    return 0;
}
