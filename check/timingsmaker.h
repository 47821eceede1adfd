#pragma once

#include "check/datacheck.h"
#include "text/timings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Timings for a teacher's own recording: the sentences of the transcript given the times at
// which a speech recogniser heard its words. The recogniser's words are matched to the
// transcript's in order (the longest common run of words, as a comparison of two texts finds
// it), and each sentence spans its words that were heard; a sentence of which no word was
// heard shares the time between its neighbours by its length in letters.

// The sentences of a transcript as its recording speaks them: each line without the speaker's
// name in capitals and its colon ("TEREZA:"), cut after ".", "?" or "!" before a space.
QStringList transcriptSentences(const QString &text);

// The words of a text as a recogniser writes them: lower case, letters and digits, an
// apostrophe inside a word dropped ("can't" is "cant").
QStringList spokenWords(const QString &text);

struct THeardWord
{
    QString word;
    qint64 startMs = 0;
    qint64 endMs = 0;
};

// PocketSphinx's output with word times (-time yes): a line "word start end confidence" for
// each word, times in seconds; the marks of silence, of a sentence's bounds and of noise are
// left out, and the number of a word's other pronunciation ("an(2)") is dropped.
QList<THeardWord> readHeardWords(const QByteArray &output);

// The cues of the sentences, one for each sentence that could be placed, in order. A sentence
// whose first words were heard as others starts with those others, as long as no pause parts
// them from its first word heard, and where they were not heard at all, as long before it as
// their letters take. A sentence none of whose words was heard starts with the words heard
// after the longest pause in its place (not those that the next sentence begins with); where
// there are none, it takes the time of its letters in the middle of the silence there.
QList<TCue> timeSentences(const QStringList &sentences, const QList<THeardWord> &heard);

// A language model of the transcript's own sentences for the recogniser, in the ARPA text
// format: trigrams, bigrams and unigrams of the words in "known" (those it can pronounce), with
// the sentences' bounds "<s>" and "</s>", by absolute discounting with back-off. What it hears is
// then held to the transcript's words in its order, not to the whole of English.
QByteArray transcriptLanguageModel(const QStringList &sentences, const QStringList &known);

// The lines of a pronunciation dictionary in CMU's format ("word PH O N ES", another
// pronunciation as "word(2) ...") that are of the given words; "found" gets the words that
// have one.
QByteArray pronunciationsOf(const QByteArray &dictionary, const QStringList &words,
                            QStringList *found);

// The cues as a WebVTT file in UTF-8.
QByteArray webVtt(const QList<TCue> &cues);

// soravin-check --timings: listens to the current folder's recording with PocketSphinx (run as
// its own program, so nothing of it is linked), times the transcript's sentences and writes
// the timings beside the recording, never over a file that is there and never through a link.
// Prints what it did or why it could not, and gives the exit status: 0 written, 1 not written,
// 2 the recogniser is not installed.
int makeTimings(const DataCheckOptions &options);
