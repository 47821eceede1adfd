#pragma once

#include "text/timings.h"

#include <QList>
#include <QString>
#include <QStringList>

// The aligner of timings for a teacher's own recording: the sentences of the transcript given the
// times at which a speech recogniser heard its words. The recogniser's words are matched to the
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

// The sentences placed, and how sure their places are.
struct TAlignment
{
    // One cue for each sentence that could be placed, in order, and for each whether its start
    // was guessed: none of its words was heard, or its first words were not and took the time
    // of their letters.
    QList<TCue> cues;
    QList<bool> uncertain;
    // The transcript's words, those heard in its order (the longest common run), and those of
    // them heard next to a word that stands next to them in the transcript: a recording of
    // the transcript has nearly all its words in such runs, a recording of another text,
    // heard as the transcript's words, few.
    qsizetype transcriptWords = 0;
    qsizetype wordsMatched = 0;
    qsizetype wordsInRuns = 0;
};

// The cues of the sentences, one for each sentence that could be placed, in order. A sentence
// whose first words were heard as others starts with those others, as long as no pause parts
// them from its first word heard, and where they were not heard at all, as long before it as
// their letters take. A sentence none of whose words was heard starts with the words heard
// after the longest pause in its place (not those that the next sentence begins with); where
// there are none, it takes the time of its letters in the middle of the silence there.
TAlignment alignSentences(const QStringList &sentences, const QList<THeardWord> &heard);

// The cues alone.
QList<TCue> timeSentences(const QStringList &sentences, const QList<THeardWord> &heard);
