#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The timings of a recording: when each sentence of its transcript is heard, as a WebVTT file
// beside the recording gives them, and where each sentence stands in the transcript's text.
// Reading them needs no widgets, so the program and the teacher's check share it.

// One cue of a WebVTT file: a sentence and when it is heard, in milliseconds.
struct TCue
{
    qint64 startMs = 0;
    qint64 endMs = 0;
    QString text;
};

struct TTimingsReading
{
    enum Error {
        NoError,
        NotWebVtt,     // no "WEBVTT" header, or a cue time that cannot be read
        TimesBackwards // a cue ends before it starts, or starts before the one before it
    };
    Error error = NoError;
    // The line (from 1) where the error was found.
    int line = 0;
    // The cues in the order of the file; none when there is an error.
    QList<TCue> cues;
};

// Reads a WebVTT file's bytes as UTF-8: its header, then cues of an optional id line, a
// "start --> end" line ("hh:mm:ss.ttt" or "mm:ss.ttt", settings after the end ignored) and
// lines of text up to a blank line. Notes, styles and regions are passed over; the text's tags
// are dropped and its character references decoded.
TTimingsReading readTimings(const QByteArray &bytes);

// A place of the recording as the program shows it (the player's bar, the recorder, the
// teacher's check): "m:ss", whole seconds heard, "3:26".
QString minutesAndSeconds(qint64 ms);

// The cues as a WebVTT file in UTF-8, as readTimings reads them back: a blank line and
// "hh:mm:ss.ttt --> hh:mm:ss.ttt" before each, its text's "&", "<" and ">" as references.
QByteArray webVtt(const QList<TCue> &cues);

// Where a cue stands in a text: the characters from start up to end.
struct TCuePlace
{
    qsizetype cue = 0;
    qsizetype start = 0;
    qsizetype end = 0;
    qint64 startMs = 0;
};

// Finds each cue in text by its words in order, without regard to letter case, punctuation,
// spacing or line breaks: the cue's letters and digits must stand in the text in a row, from
// the start of a word to the end of one, after the place where the cue before was found. A cue
// that is not found is left out, and the next one is looked for from the same place.
QList<TCuePlace> matchCues(const QList<TCue> &cues, const QString &text);

// The cue heard at a place of the recording: the last one found that starts at or before it,
// or -1 (an index into places).
qsizetype cueHeardAt(const QList<TCuePlace> &places, qint64 ms);

// The cue whose place holds a character of the text (its words and the marks after its last
// word), or -1 (an index into places).
qsizetype cueAtCharacter(const QList<TCuePlace> &places, qsizetype position);
