#pragma once

#include <QByteArray>
#include <QStringList>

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
