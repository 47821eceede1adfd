#pragma once

#include "check/aligner.h"
#include "check/report.h"

#include <QByteArray>
#include <QList>

// PocketSphinx's output with word times (-time yes): a line "word start end confidence" for
// each word, times in seconds; the marks of silence, of a sentence's bounds and of noise are
// left out, and the number of a word's other pronunciation ("an(2)") is dropped.
QList<THeardWord> readHeardWords(const QByteArray &output);

// soravin-check --timings: listens to the current folder's recording with PocketSphinx (run as
// its own program, so nothing of it is linked), times the transcript's sentences and writes
// the timings beside the recording, never over a file that is there and never through a link.
// Prints what it did or why it could not, and gives the exit status: 0 written, 1 not written,
// 2 the recogniser is not installed.
int makeTimings(const DataCheckOptions &options);
