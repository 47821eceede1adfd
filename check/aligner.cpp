#include "check/aligner.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// How long a letter of a sentence takes to say, where none of its words was heard.
constexpr qint64 letterMs = 60;
// How much earlier than its first word a sentence starts.
constexpr qint64 onsetMs = 150;
// The shortest silence between two words heard that parts two sentences.
constexpr qint64 pauseMs = 200;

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

TAlignment alignSentences(const QStringList &sentences, const QList<THeardWord> &heard)
{
    TAlignment alignment;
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
    QList<std::pair<qsizetype, qsizetype>> pairs; // each word matched, with the one heard
    for (qsizetype i = 0, j = 0; i < n && j < m;) {
        if (words[i] == heard[j].word) {
            Span &span = spans[sentenceOf[i]];
            if (span.first < 0) {
                span.first = j;
                span.firstWord = place[i];
            }
            span.last = j;
            matched[j] = true;
            pairs += {i, j};
            ++i;
            ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
    // A word heard next to its neighbour in the transcript is heard in a run of its words.
    alignment.wordsMatched = pairs.size();
    for (qsizetype k = 0; k < pairs.size(); ++k) {
        const auto follows = [&pairs](qsizetype a, qsizetype b) {
            return pairs[b].first == pairs[a].first + 1 && pairs[b].second == pairs[a].second + 1;
        };
        if ((k > 0 && follows(k - 1, k)) || (k + 1 < pairs.size() && follows(k, k + 1)))
            ++alignment.wordsInRuns;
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

    alignment.transcriptWords = n;
    QList<TCue> &cues = alignment.cues;
    QList<bool> &uncertain = alignment.uncertain;
    qint64 lastEnd = 0;
    qsizetype lastHeard = -1; // the last word heard that a sentence before took
    for (qsizetype s = 0; s < sentences.size(); ++s) {
        qsizetype first = opening[s];
        qsizetype last = spans[s].last;
        qint64 firstStart = first >= 0 ? heard[first].startMs : 0;
        // Its start is heard when its first word is, or the words heard in its place.
        bool guessed = first < 0;
        if (first >= 0 && spans[s].firstWord > 0) {
            // Its first words were heard as others, or not heard at all, and then they took
            // the time of their letters.
            if (first == spans[s].first) {
                guessed = true;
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
                uncertain += true;
                lastEnd = end;
                continue;
            }
        }
        // A sentence starts a moment before its first word is heard: the breath, the first
        // sound's onset that the recogniser gives to the silence before it.
        const qint64 start = std::max(firstStart - onsetMs, lastEnd);
        const qint64 end = std::max(heard[last].endMs, start);
        cues += TCue{start, end, sentences[s]};
        uncertain += guessed;
        lastEnd = end;
        lastHeard = last;
    }
    return alignment;
}

QList<TCue> timeSentences(const QStringList &sentences, const QList<THeardWord> &heard)
{
    return alignSentences(sentences, heard).cues;
}
