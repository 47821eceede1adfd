#include "text/timings.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace {

// A cue time as WebVTT writes it: "hh:mm:ss.ttt".
QString stamp(qint64 ms)
{
    return QStringLiteral("%1:%2:%3.%4")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

// "hh:mm:ss.ttt" or "mm:ss.ttt" in milliseconds, or -1.
qint64 readTime(QStringView text)
{
    static const QRegularExpression time(
        QStringLiteral("^(?:(\\d{2,}):)?([0-5]\\d):([0-5]\\d)\\.(\\d{3})$"));
    const QRegularExpressionMatch match = time.match(text.toString());
    if (!match.hasMatch())
        return -1;
    const qint64 hours = match.capturedView(1).isEmpty() ? 0 : match.capturedView(1).toLongLong();
    return ((hours * 60 + match.capturedView(2).toLongLong()) * 60 +
            match.capturedView(3).toLongLong()) *
               1000 +
           match.capturedView(4).toLongLong();
}

// A cue's text as read: without its tags ("<v Tereza>", "<i>"), with its character
// references decoded.
QString plainCueText(const QString &text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString plain = text;
    plain.remove(tag);
    plain.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    plain.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    plain.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    plain.replace(QStringLiteral("&lrm;"), QString());
    plain.replace(QStringLiteral("&rlm;"), QString());
    plain.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return plain;
}

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber();
}

// The letters and digits of a text in lower case, each with the place in the text it came
// from.
struct Letters
{
    QString letters;
    QList<qsizetype> from;
};

Letters lettersOf(const QString &text)
{
    Letters result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isWordCharacter(text[i])) {
            // One character folds to one: a text and a cue are folded alike.
            result.letters += text[i].toCaseFolded();
            result.from += i;
        }
    }
    return result;
}

} // namespace

TTimingsReading readTimings(const QByteArray &bytes)
{
    TTimingsReading reading;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    const QStringList lines = text.split(u'\n');

    auto fail = [&reading](TTimingsReading::Error error, qsizetype line) {
        reading.error = error;
        reading.line = int(line + 1);
        reading.cues.clear();
        return reading;
    };

    // The signature, alone or followed by a space or tab and anything.
    const QString &first = lines.first();
    if (!first.startsWith(QStringLiteral("WEBVTT")) ||
        (first.size() > 6 && first[6] != u' ' && first[6] != u'\t'))
        return fail(TTimingsReading::NotWebVtt, 0);

    qsizetype i = 1;
    // The header's lines, up to the first blank one.
    while (i < lines.size() && !lines[i].isEmpty())
        ++i;
    qint64 lastStart = 0;
    while (i < lines.size()) {
        while (i < lines.size() && lines[i].isEmpty())
            ++i;
        if (i >= lines.size())
            break;
        // A block: up to the next blank line.
        const qsizetype blockStart = i;
        while (i < lines.size() && !lines[i].isEmpty())
            ++i;
        qsizetype timeLine = blockStart;
        if (!lines[timeLine].contains(QStringLiteral("-->"))) {
            // A cue's id, or a block that is not a cue (a note, a style, a region).
            if (timeLine + 1 < i && lines[timeLine + 1].contains(QStringLiteral("-->")) &&
                !lines[blockStart].startsWith(QStringLiteral("NOTE")))
                ++timeLine;
            else
                continue;
        }
        const QString &timing = lines[timeLine];
        const qsizetype arrow = timing.indexOf(QStringLiteral("-->"));
        const QStringView startText = QStringView(timing).left(arrow).trimmed();
        QStringView rest = QStringView(timing).mid(arrow + 3).trimmed();
        const qsizetype settings =
            rest.indexOf(u' ') >= 0 ? rest.indexOf(u' ') : rest.indexOf(u'\t');
        const QStringView endText = settings >= 0 ? rest.left(settings) : rest;
        const qint64 start = readTime(startText);
        const qint64 end = readTime(endText);
        if (start < 0 || end < 0)
            return fail(TTimingsReading::NotWebVtt, timeLine);
        if (end < start || start < lastStart)
            return fail(TTimingsReading::TimesBackwards, timeLine);
        lastStart = start;
        QStringList cueLines;
        for (qsizetype j = timeLine + 1; j < i; ++j)
            cueLines += lines[j];
        reading.cues += TCue{start, end, plainCueText(cueLines.join(u'\n'))};
    }
    return reading;
}

QList<TCuePlace> matchCues(const QList<TCue> &cues, const QString &text)
{
    const Letters inText = lettersOf(text);
    QList<TCuePlace> places;
    qsizetype from = 0; // in inText.letters
    for (qsizetype c = 0; c < cues.size(); ++c) {
        const QString wanted = lettersOf(cues[c].text).letters;
        if (wanted.isEmpty())
            continue;
        for (qsizetype at = inText.letters.indexOf(wanted, from); at >= 0;
             at = inText.letters.indexOf(wanted, at + 1)) {
            const qsizetype first = inText.from[at];
            const qsizetype last = inText.from[at + wanted.size() - 1];
            // From the start of a word to the end of one: "cat" is not found in "scatter".
            if ((first > 0 && isWordCharacter(text[first - 1])) ||
                (last + 1 < text.size() && isWordCharacter(text[last + 1])))
                continue;
            // The sentence's own marks after its last word belong to it ("test.", "now?!").
            qsizetype end = last + 1;
            while (end < text.size() && !text[end].isSpace() && !isWordCharacter(text[end]))
                ++end;
            places += TCuePlace{c, first, end, cues[c].startMs};
            from = at + wanted.size();
            break;
        }
    }
    return places;
}

qsizetype cueHeardAt(const QList<TCuePlace> &places, qint64 ms)
{
    qsizetype heard = -1;
    for (qsizetype i = 0; i < places.size() && places[i].startMs <= ms; ++i)
        heard = i;
    return heard;
}

qsizetype cueAtCharacter(const QList<TCuePlace> &places, qsizetype position)
{
    for (qsizetype i = 0; i < places.size(); ++i) {
        if (position >= places[i].start && position < places[i].end)
            return i;
    }
    return -1;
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

QString minutesAndSeconds(qint64 ms)
{
    const qint64 seconds = std::max<qint64>(0, ms) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
