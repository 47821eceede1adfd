#include "check/timingsmaker.h"

#include "app/dataplaces.h"
#include "check/timingscheck.h"
#include "common/datafiles.h"
#include "common/timingsfile.h"
#include "media/mp3decoder.h"
#include "system/files.h"
#include "text/datapath.h"
#include "toolkit/tmediaplayer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <limits>

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace {

// How long a letter of a sentence takes to say, where none of its words was heard.
constexpr qint64 letterMs = 60;
// How much earlier than its first word a sentence starts.
constexpr qint64 onsetMs = 150;
// The shortest silence between two words heard that parts two sentences.
constexpr qint64 pauseMs = 200;

QString stamp(qint64 ms)
{
    return QStringLiteral("%1:%2:%3.%4")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

} // namespace

QStringList transcriptSentences(const QString &text)
{
    static const QRegularExpression speaker(QStringLiteral("^[A-Z][A-Z ]*[A-Z]:\\s*"));
    static const QRegularExpression sentenceEnd(QStringLiteral("(?<=[.?!])\\s+"));
    QStringList sentences;
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        line.remove(speaker);
        for (const QString &sentence : line.split(sentenceEnd, Qt::SkipEmptyParts)) {
            if (!spokenWords(sentence).isEmpty())
                sentences += sentence.trimmed();
        }
    }
    return sentences;
}

QStringList spokenWords(const QString &text)
{
    QStringList words;
    QString word;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isLetterOrNumber()) {
            word += c.toLower();
        } else if ((c == u'\'' || c == u'\u2019') && !word.isEmpty() && i + 1 < text.size() &&
                   text[i + 1].isLetter()) {
            // Within a word: "can't", "Tereza's".
        } else if (!word.isEmpty()) {
            words += word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        words += word;
    return words;
}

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

QList<TCue> timeSentences(const QStringList &sentences, const QList<THeardWord> &heard)
{
    // The transcript's words, each with its sentence.
    QStringList words;
    QList<qsizetype> sentenceOf;
    QList<qsizetype> place; // in its sentence
    for (qsizetype s = 0; s < sentences.size(); ++s) {
        const QStringList own = spokenWords(sentences[s]);
        for (qsizetype k = 0; k < own.size(); ++k) {
            words += own[k];
            sentenceOf += s;
            place += k;
        }
    }
    // The longest common run of words, by the table of its lengths from the end.
    const qsizetype n = words.size();
    const qsizetype m = heard.size();
    QList<int> table((n + 1) * (m + 1), 0);
    auto at = [m, &table](qsizetype i, qsizetype j) -> int & { return table[i * (m + 1) + j]; };
    for (qsizetype i = n - 1; i >= 0; --i) {
        for (qsizetype j = m - 1; j >= 0; --j) {
            at(i, j) = words[i] == heard[j].word ? at(i + 1, j + 1) + 1
                                                 : std::max(at(i + 1, j), at(i, j + 1));
        }
    }
    // Each sentence's first and last word heard, as places in what was heard.
    struct Span
    {
        qsizetype first = -1;
        qsizetype last = -1;
        qsizetype firstWord = 0; // in the sentence, of the first heard
    };
    QList<Span> spans(sentences.size());
    QList<bool> matched(m, false);
    for (qsizetype i = 0, j = 0; i < n && j < m;) {
        if (words[i] == heard[j].word) {
            Span &span = spans[sentenceOf[i]];
            if (span.first < 0) {
                span.first = j;
                span.firstWord = place[i];
            }
            span.last = j;
            matched[j] = true;
            ++i;
            ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
    auto pauseBefore = [&heard](qsizetype j) {
        return j == 0 ? std::numeric_limits<qint64>::max() : heard[j].startMs - heard[j - 1].endMs;
    };
    // Where each sentence heard begins: with the words heard as its first ones, right before
    // its first word heard with no pause between. Found before all else, so that a sentence
    // not heard before it does not take them.
    QList<qsizetype> opening(sentences.size(), -1);
    for (qsizetype s = 0, before = -1; s < sentences.size(); ++s) {
        qsizetype first = spans[s].first;
        if (first < 0)
            continue;
        if (spans[s].firstWord > 0) {
            while (first - 1 > before && !matched[first - 1] && pauseBefore(first) < pauseMs)
                --first;
        }
        opening[s] = first;
        before = spans[s].last;
    }

    QList<TCue> cues;
    qint64 lastEnd = 0;
    qsizetype lastHeard = -1; // the last word heard that a sentence before took
    for (qsizetype s = 0; s < sentences.size(); ++s) {
        qsizetype first = opening[s];
        qsizetype last = spans[s].last;
        qint64 firstStart = first >= 0 ? heard[first].startMs : 0;
        if (first >= 0 && spans[s].firstWord > 0) {
            // Its first words were heard as others, or not heard at all, and then they took
            // the time of their letters.
            if (first == spans[s].first) {
                const QStringList own = spokenWords(sentences[s]);
                for (qsizetype k = 0; k < spans[s].firstWord; ++k)
                    firstStart -= (own[k].size() + 1) * letterMs;
            }
        } else if (first < 0) {
            // Heard as other words: those after the longest pause in its place, before the
            // next sentence's.
            qsizetype next = m;
            for (qsizetype t = s + 1; t < sentences.size() && next == m; ++t) {
                if (opening[t] >= 0)
                    next = opening[t];
            }
            for (qsizetype j = lastHeard + 1; j < next; ++j) {
                if (!matched[j] && pauseBefore(j) >= pauseMs &&
                    (first < 0 || pauseBefore(j) > pauseBefore(first)))
                    first = j;
            }
            if (first >= 0) {
                firstStart = heard[first].startMs;
                last = first;
                while (last + 1 < next && !matched[last + 1] && pauseBefore(last + 1) < pauseMs)
                    ++last;
            } else {
                // Nothing heard in its place: it takes the time of its letters, in the middle
                // of the silence before the next sentence, or after the last one.
                const qint64 nextStart = next < m ? heard[next].startMs : -1;
                const qint64 wanted = sentences[s].size() * letterMs;
                if (nextStart >= 0 && nextStart - lastEnd < wanted / 2)
                    continue; // no room: it cannot have been said there
                const qint64 start =
                    nextStart >= 0
                        ? lastEnd + std::max<qint64>(0, (nextStart - lastEnd - wanted) / 2)
                        : lastEnd;
                const qint64 end =
                    nextStart >= 0 ? std::min(nextStart, start + wanted) : start + wanted;
                cues += TCue{start, end, sentences[s]};
                lastEnd = end;
                continue;
            }
        }
        // A sentence starts a moment before its first word is heard: the breath, the first
        // sound's onset that the recogniser gives to the silence before it.
        const qint64 start = std::max(firstStart - onsetMs, lastEnd);
        const qint64 end = std::max(heard[last].endMs, start);
        cues += TCue{start, end, sentences[s]};
        lastEnd = end;
        lastHeard = last;
    }
    return cues;
}

QByteArray transcriptLanguageModel(const QStringList &sentences, const QStringList &known)
{
    using Gram = QStringList;
    constexpr int order = 3;
    // The share of each seen count given to what was not seen after the same words.
    constexpr double discount = 0.5;
    const QSet<QString> vocabulary(known.cbegin(), known.cend());
    std::array<std::map<Gram, int>, order> counts;
    for (const QString &sentence : sentences) {
        Gram words{QStringLiteral("<s>")};
        for (const QString &word : spokenWords(sentence)) {
            if (vocabulary.contains(word))
                words += word;
        }
        words += QStringLiteral("</s>");
        for (int n = 1; n <= order; ++n) {
            for (qsizetype i = 0; i + n <= words.size(); ++i)
                ++counts[n - 1][words.mid(i, n)];
        }
    }
    // Unigrams by their counts ("<s>" is never heard, only followed); higher orders
    // discounted, the rest left to the order below through the back-off weight of the words
    // before.
    std::array<std::map<Gram, double>, order> probability;
    std::array<std::map<Gram, double>, order> backOff;
    int total = 0;
    for (const auto &[gram, count] : counts[0]) {
        if (gram.front() != u"<s>")
            total += count;
    }
    for (const auto &[gram, count] : counts[0])
        probability[0][gram] = gram.front() == u"<s>" ? 0.0 : double(count) / total;
    for (int n = 2; n <= order; ++n) {
        std::map<Gram, std::pair<int, int>> histories; // their count, and of words after them
        for (const auto &[gram, count] : counts[n - 1]) {
            auto &[seen, kinds] = histories[gram.first(n - 1)];
            seen += count;
            ++kinds;
        }
        std::map<Gram, double> lowerTaken;
        for (const auto &[gram, count] : counts[n - 1]) {
            const Gram history = gram.first(n - 1);
            probability[n - 1][gram] = (count - discount) / histories[history].first;
            lowerTaken[history] += probability[n - 2][gram.mid(1)];
        }
        for (const auto &[history, seen] : histories) {
            const double left = discount * seen.second / seen.first;
            backOff[n - 2][history] = left / std::max(1e-9, 1.0 - lowerTaken[history]);
        }
    }
    QByteArray arpa = "\\data\\\n";
    for (int n = 1; n <= order; ++n)
        arpa += QByteArray("ngram ") + QByteArray::number(n) + '=' +
                QByteArray::number(qsizetype(probability[n - 1].size())) + '\n';
    for (int n = 1; n <= order; ++n) {
        arpa += "\n\\" + QByteArray::number(n) + "-grams:\n";
        for (const auto &[gram, p] : probability[n - 1]) {
            arpa += QByteArray::number(p > 0 ? std::log10(p) : -99.0, 'f', 4) + ' ' +
                    gram.join(u' ').toUtf8();
            if (n < order) {
                const auto weight = backOff[n - 1].find(gram);
                if (weight != backOff[n - 1].end())
                    arpa += ' ' + QByteArray::number(std::log10(weight->second), 'f', 4);
            }
            arpa += '\n';
        }
    }
    return arpa + "\n\\end\\\n";
}

QByteArray pronunciationsOf(const QByteArray &dictionary, const QStringList &words,
                            QStringList *found)
{
    static const QRegularExpression variant(QStringLiteral("\\(\\d+\\)$"));
    const QSet<QString> wanted(words.cbegin(), words.cend());
    QSet<QString> had;
    QByteArray lines;
    for (const QByteArray &line : dictionary.split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (space <= 0)
            continue;
        QString word = QString::fromUtf8(line.first(space));
        word.remove(variant);
        if (!wanted.contains(word))
            continue;
        lines += line.trimmed() + '\n';
        had.insert(word);
    }
    if (found) {
        found->clear();
        for (const QString &word : words) {
            if (had.contains(word) && !found->contains(word))
                *found += word;
        }
    }
    return lines;
}

QByteArray webVtt(const QList<TCue> &cues)
{
    QString text = QStringLiteral("WEBVTT\n");
    for (const TCue &cue : cues) {
        // The text's own "&", "<" and ">" as WebVTT writes them, not taken for tags.
        QString words = cue.text;
        words.replace(u'&', QStringLiteral("&amp;"))
            .replace(u'<', QStringLiteral("&lt;"))
            .replace(u'>', QStringLiteral("&gt;"));
        text +=
            QStringLiteral("\n%1 --> %2\n%3\n").arg(stamp(cue.startMs), stamp(cue.endMs), words);
    }
    return text.toUtf8();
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

// The recording decoded and brought to the recogniser's rate, mono, through a windowed-sinc
// low-pass, so that what lies above its band does not fold into the speech.
QByteArray decodedForRecogniser(const QString &path, qint64 lengthMs)
{
    Mp3Decoder decoder;
    if (!decoder.open(path, lengthMs))
        return {};
    const TSoundFormat format = decoder.format();
    QList<float> mono;
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    while (!decoder.finished()) {
        const qint64 got = decoder.read(chunk.data(), chunk.size());
        if (got <= 0)
            break;
        const auto *samples = reinterpret_cast<const qint16 *>(chunk.constData());
        for (qint64 i = 0; i + format.channels <= got / 2; i += format.channels) {
            float sum = 0;
            for (int c = 0; c < format.channels; ++c)
                sum += samples[i + c];
            mono += sum / float(format.channels);
        }
    }
    const double step = double(format.rate) / recogniserRate;
    const double cutoff = std::min(1.0, 1.0 / step) * 0.9;
    constexpr int halfTaps = 16;
    const qsizetype outputs = qsizetype(double(mono.size()) / step);
    QByteArray out(outputs * 2, Qt::Uninitialized);
    auto *to = reinterpret_cast<qint16 *>(out.data());
    for (qsizetype k = 0; k < outputs; ++k) {
        const double t = double(k) * step;
        const qsizetype centre = qsizetype(t);
        double sum = 0;
        for (qsizetype j = centre - halfTaps + 1; j <= centre + halfTaps; ++j) {
            if (j < 0 || j >= mono.size())
                continue;
            const double x = t - double(j);
            const double sinc = x == 0 ? 1 : std::sin(M_PI * cutoff * x) / (M_PI * cutoff * x);
            const double window = 0.5 + 0.5 * std::cos(M_PI * x / halfTaps);
            sum += mono[j] * cutoff * sinc * window;
        }
        to[k] = qint16(std::clamp(std::lround(sum), -32768L, 32767L));
    }
    return out;
}

QByteArray waveFile(const QByteArray &samples)
{
    QByteArray wave;
    auto put32 = [&wave](quint32 v) {
        for (int i = 0; i < 4; ++i)
            wave += char(v >> (8 * i) & 0xFF);
    };
    auto put16 = [&wave](quint16 v) {
        wave += char(v & 0xFF);
        wave += char(v >> 8);
    };
    wave += "RIFF";
    put32(quint32(36 + samples.size()));
    wave += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(recogniserRate);
    put32(recogniserRate * 2);
    put16(2);
    put16(16);
    wave += "data";
    put32(quint32(samples.size()));
    return wave + samples;
}

} // namespace

int makeTimings(const DataCheckOptions &)
{
    const TimingsFile existing = readTimingsFile();
    QString target = QFile::decodeName(existing.localPath);
    if (target.startsWith(QStringLiteral("./")))
        target.remove(0, 2);
    if (existing.found || QFileInfo(target).isSymLink()) {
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
    const QString recording = QFile::decodeName(resolveDataPath(DataFiles::recording).localPath);
    qint64 length = 0;
    if (DataPlaces::recording.player()->examine(recording, length) != 0) {
        say(QStringLiteral("poslech/audio.mp3: the recording cannot be played, so no timings are "
                           "made; run soravin-check to see why."));
        return 1;
    }
    const std::optional<QString> transcript = transcriptAsShown();
    const QStringList sentences = transcript ? transcriptSentences(*transcript) : QStringList();
    if (sentences.isEmpty()) {
        say(QStringLiteral("texty/Listening/ListeningText.txt: the transcript cannot be read or "
                           "holds no sentence, so no timings are made; run soravin-check to see "
                           "why."));
        return 1;
    }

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
        const QByteArray samples = decodedForRecogniser(recording, length);
        if (samples.isEmpty() || !file.open(QIODevice::WriteOnly) ||
            file.write(waveFile(samples)) < 0) {
            say(QStringLiteral("poslech/audio.mp3: the recording cannot be decoded, so no timings "
                               "are made."));
            return 1;
        }
    }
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
    if (!listen.waitForFinished(int(std::min<qint64>(60000 + length * 10, INT_MAX))) ||
        listen.exitStatus() != QProcess::NormalExit || listen.exitCode() != 0) {
        listen.kill();
        listen.waitForFinished();
        say(QStringLiteral("soravin-check: the speech recogniser stopped without hearing the "
                           "recording, so no timings are made."));
        return 1;
    }
    const QList<THeardWord> heard = readHeardWords(listen.readAllStandardOutput());
    const QList<TCue> cues = timeSentences(sentences, heard);

    QSaveFile out(target);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly) || out.write(webVtt(cues)) < 0 || !out.commit()) {
        say(target + QStringLiteral(": the timings cannot be written there (") + out.errorString() +
            QStringLiteral("); make the folder writable and run it again."));
        return 1;
    }
    say(target +
        QStringLiteral(": timings of %1 of the transcript's %2 sentences written, from "
                       "%3 words heard in %4 s (%5 times the recording's length).")
            .arg(cues.size())
            .arg(sentences.size())
            .arg(heard.size())
            .arg(clock.elapsed() / 1000)
            .arg(double(clock.elapsed()) / double(std::max<qint64>(1, length)), 0, 'f', 2));
    return 0;
}
