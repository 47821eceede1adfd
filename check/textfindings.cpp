#include "check/textfindings.h"

#include "check/places.h"
#include "check/wording.h"
#include "text/codepage.h"
#include "text/textdocument.h"
#include "toolkit/controls.h"

#include <algorithm>

namespace {

// Carriage returns that the loader drops and that run two lines together: every one of a run
// that no line feed ends. A run before a line feed runs nothing together.
QStringList loneReturns(const QByteArray &bytes, qsizetype end)
{
    qsizetype count = 0;
    qsizetype first = -1;
    for (qsizetype i = 0; i < end;) {
        if (bytes[i] != '\r') {
            ++i;
            continue;
        }
        qsizetype run = i;
        while (run < end && bytes[run] == '\r')
            ++run;
        // Returns at the very end of the text run nothing together either.
        if (run < end && bytes[run] != '\n') {
            if (first < 0)
                first = i;
            count += run - i;
        }
        i = run;
    }
    if (count == 0)
        return {};
    if (!QByteArrayView(bytes).first(end).contains('\n')) {
        return {QStringLiteral("the panel runs lines together from %1 on, for %2 of its line "
                               "breaks %3 a carriage return alone, as old Mac programs save "
                               "them; save the file with Windows line breaks (CR LF).")
                    .arg(lineNumber(lineAt(bytes, first)), number(count),
                         count == 1 ? QStringLiteral("is") : QStringLiteral("are"))};
    }
    // Among Windows or Unix line breaks, a return alone is a stray one, not a line break of
    // old Mac programs.
    return {QStringLiteral("the panel runs lines together from %1 on, for the program drops %2 "
                           "that %3 alone where a line should end; end those lines with Windows "
                           "line breaks (CR LF).")
                .arg(lineNumber(lineAt(bytes, first)),
                     count == 1 ? QStringLiteral("the carriage return")
                                : QStringLiteral("the %1 carriage returns").arg(number(count)),
                     count == 1 ? QStringLiteral("stands") : QStringLiteral("stand"))};
}

// Words with "?" in place of letters, as an editor saves a text in an encoding that lacks
// them (Czech letters typed on a Western European Windows, "dv? v?ci"): a "?" with a letter
// right before it and right after it stands in no sentence.
QString questionMarkLetters(QByteArrayView bytes)
{
    const QString text = decodeCp1250(bytes);
    qsizetype count = 0;
    qsizetype first = -1;
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        if (text[i] != u'?' || !text[i - 1].isLetter() || !text[i + 1].isLetter())
            continue;
        if (first < 0)
            first = i;
        ++count;
    }
    if (first < 0)
        return {};
    qsizetype from = first;
    while (from > 0 && (text[from - 1].isLetter() || text[from - 1] == u'?'))
        --from;
    qsizetype to = first;
    while (to < text.size() && (text[to].isLetter() || text[to] == u'?'))
        ++to;
    const qsizetype line = text.first(first).count(u'\n') + 1;
    return QStringLiteral("it has \"?\" in place of letters (%1, on %2: %3), as an editor saves "
                          "letters that its encoding lacks, so the learner sees %3; type those "
                          "letters again and save the text as Windows-1250 (Central European).")
        .arg(count == 1 ? QStringLiteral("once") : QStringLiteral("%1 times").arg(number(count)),
             lineNumber(line), quoted(text.mid(from, to - from)));
}

} // namespace

QStringList textFindings(const QByteArray &bytes, const Place &place, const QString &sample,
                         bool &measurable)
{
    QStringList findings;
    measurable = true;
    const bool blank = std::all_of(bytes.begin(), bytes.end(), [](char byte) {
        return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n' || byte == endOfText;
    });
    if (blank) {
        findings << QStringLiteral("it holds no text, so ") + blankPanel(place) +
                        QStringLiteral("; copy it from ") + sample + u'.';
        measurable = false;
        return findings;
    }

    if (const qsizetype mark = bytes.indexOf(endOfText); mark >= 0) {
        const QByteArrayView after = QByteArrayView(bytes).sliced(mark + 1);
        const bool textAfter = std::any_of(after.begin(), after.end(), [](char byte) {
            return byte != '\r' && byte != '\n' && byte != endOfText;
        });
        if (textAfter) {
            findings << lineNumber(lineAt(bytes, mark)) +
                            QStringLiteral(" holds an invisible end-of-text character, so the "
                                           "learner sees nothing after it; delete that line and "
                                           "type it again.");
        }
    }

    const qsizetype end = bytes.contains(endOfText) ? bytes.indexOf(endOfText) : bytes.size();
    if (const QString marks = questionMarkLetters(QByteArrayView(bytes).first(end));
        !marks.isEmpty())
        findings << marks;
    if (const QStringList returns = loneReturns(bytes, end); !returns.isEmpty()) {
        findings << returns;
        measurable = false;
    }

    // The lines as the loader reads them, without a copy of a long text: a line runs to its
    // line feed, and the returns in it are dropped.
    bool longLineReported = false;
    bool zeroReported = false;
    qsizetype start = 0;
    for (qsizetype line = 1; start < end && !(longLineReported && zeroReported); ++line) {
        qsizetype next = bytes.indexOf('\n', start);
        if (next < 0 || next > end)
            next = end;
        const QByteArrayView text = QByteArrayView(bytes).sliced(start, next - start);
        start = next + 1;
        const qsizetype length = text.size() - text.count('\r');
        if (length > TMemo::maxShownLineLength && !longLineReported) {
            longLineReported = true;
            findings << lineNumber(line) +
                            QStringLiteral(" has %1 characters, but a panel shows only the "
                                           "first %2 characters of a line; break it into "
                                           "shorter paragraphs.")
                                .arg(number(length), number(TMemo::maxShownLineLength));
        }
        // A null character hides what follows it on its line; null characters and blanks
        // alone hide nothing the learner would miss.
        const qsizetype zero = text.indexOf('\0');
        if (zero < 0 || zeroReported || zero >= TMemo::maxShownLineLength)
            continue;
        const QByteArrayView hidden = text.sliced(zero);
        const bool hidesText = std::any_of(hidden.begin(), hidden.end(), [](char byte) {
            return byte != '\0' && byte != ' ' && byte != '\t' && byte != '\r';
        });
        if (hidesText) {
            zeroReported = true;
            findings << lineNumber(line) +
                            QStringLiteral(" holds an invisible null character, so the learner "
                                           "sees nothing after it on that line; delete that "
                                           "line and type it again.");
        }
    }
    return findings;
}
