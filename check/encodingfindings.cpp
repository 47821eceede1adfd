#include "check/encodingfindings.h"

#include "check/folderwalk.h"
#include "check/places.h"
#include "check/rewrite.h"
#include "check/wording.h"
#include "common/textloader.h"
#include "text/codepage.h"
#include "text/textdocument.h"
#include "toolkit/controls.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <functional>

namespace {

const QByteArray utf8Bom("\xEF\xBB\xBF");
const QString saveAs1250 = QStringLiteral("save it as Windows-1250 (Central European)");

// Hands on the text as meant, part by part, so a long text is never held twice: a line at a
// time where a byte 10 ends a line (UTF-8 and the 8-bit encodings), the whole text for
// Unicode. False when the bytes are not valid in the encoding.
bool forEachMeantPart(const QByteArray &bytes, const EncodingGuess &guess,
                      const std::function<void(const QString &)> &take)
{
    if (guess.kind == EncodingGuess::Unicode) {
        const std::optional<QString> text = decodeText(bytes, guess);
        if (text)
            take(*text);
        return text.has_value();
    }
    const QByteArrayView body = QByteArrayView(bytes).sliced(
        guess.bomSize, bytes.size() - guess.bomSize - guess.strayBytes);
    EncodingGuess plain = guess;
    plain.bomSize = plain.strayBytes = 0;
    qsizetype start = 0;
    while (start < body.size()) {
        qsizetype next = body.indexOf('\n', start);
        next = next < 0 ? body.size() : next + 1;
        const std::optional<QString> part = decodeText(body.sliced(start, next - start), plain);
        if (!part)
            return false;
        take(*part);
        start = next;
    }
    return true;
}

// The characters of a text that Windows-1250 lacks, each with the line it first stands in:
// the first few of them, and how many there are in all.
struct MissingLetters
{
    static constexpr qsizetype shown = 3;
    QStringList named;
    qsizetype all = 0;
    QSet<char32_t> seen;
    qsizetype line = 1;

    void take(const QString &part)
    {
        for (qsizetype i = 0; i < part.size(); ++i) {
            char32_t character = part[i].unicode();
            if (QChar::isHighSurrogate(character) && i + 1 < part.size() &&
                part[i + 1].isLowSurrogate()) {
                character = QChar::surrogateToUcs4(part[i].unicode(), part[i + 1].unicode());
                ++i;
            }
            if (character == U'\n')
                ++line;
            if (cp1250Has(character) || seen.contains(character))
                continue;
            seen.insert(character);
            if (++all <= shown)
                named << characterNamed(character) + QStringLiteral(" (") + lineNumber(line) + u')';
        }
    }
};

// "Windows-1250 has no "ñ" (line 2), so replace it": the letters a text cannot keep.
QString lacking(const MissingLetters &missing)
{
    QStringList named = missing.named;
    const qsizetype all = missing.all;
    if (all > named.size())
        named << QStringLiteral("%1 more").arg(number(all - named.size()));
    return QStringLiteral("Windows-1250 has no ") + listed(named) +
           QStringLiteral(", so replace %1 and then save the file as Windows-1250 (Central "
                          "European)")
               .arg(all == 1 ? QStringLiteral("it") : QStringLiteral("them"));
}

// A letter of a UTF-8 text as the learner sees it and as it was meant: the first character
// beyond ASCII, with the letter its accents stand on when they stand apart.
QString utf8Seen(const QString &text, bool hasBom)
{
    QStringList seen;
    if (hasBom)
        seen << QStringLiteral("its first line starts with ") + quoted(decodeCp1250(utf8Bom));
    const QList<uint> characters = text.toUcs4();
    auto at = std::find_if(characters.begin(), characters.end(), [](uint c) {
        return c >= 0x80 && c != 0xFEFF && QChar::isLetterOrNumber(c);
    });
    if (at == characters.end())
        at = std::find_if(characters.begin(), characters.end(),
                          [](uint c) { return c >= 0x80 && c != 0xFEFF; });
    if (at != characters.end()) {
        const auto mark = [](uint c) { return QChar::category(c) == QChar::Mark_NonSpacing; };
        auto from = at;
        if (mark(*from) && from != characters.begin())
            --from;
        auto to = at + 1;
        while (to != characters.end() && mark(*to))
            ++to;
        const QString letter =
            QString::fromUcs4(reinterpret_cast<const char32_t *>(&*from), to - from);
        seen << QStringLiteral("the learner sees %1 in place of %2, and odd characters in place "
                               "of every other letter with an accent")
                    .arg(quoted(decodeCp1250(letter.toUtf8())),
                         quoted(letter.normalized(QString::NormalizationForm_C)));
    }
    return seen.join(QStringLiteral(" and "));
}

// What the learner sees of a text in Unicode: its first line up to its first null character.
QString firstLineSeen(const QByteArray &bytes)
{
    // The first line is all that is needed of a long text.
    const qsizetype lineEnd = bytes.indexOf('\n');
    const TextDocument document =
        splitDocumentLines(lineEnd < 0 ? bytes : bytes.first(lineEnd + 1));
    const QString first =
        document.count() > 0 ? decodeCp1250(TMemo::shownPart(document.line(0))) : QString();
    const QString shown = quoted(first);
    return shown.size() == 2
               ? QStringLiteral("the learner sees nothing of its first line")
               : QStringLiteral("the learner sees only %1 of its first line").arg(shown);
}

// The first word of an 8-bit text that reads otherwise in Windows-1250, as the learner sees it
// and as it was meant.
QString eightBitSeen(const QByteArray &bytes, const EncodingGuess &guess)
{
    // Which bytes read the same in both, asked of the converter once for each byte.
    std::array<bool, 256> same{};
    for (int byte = 0x80; byte < 0x100; ++byte) {
        const char one = char(byte);
        const std::optional<QString> meant =
            decodeAs(guess.converter.constData(), QByteArrayView(&one, 1));
        same[size_t(byte)] = meant && *meant == decodeCp1250(QByteArrayView(&one, 1));
    }
    qsizetype start = 0;
    qsizetype line = 1;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const QByteArrayView text = QByteArrayView(bytes).sliced(start, end - start);
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!isHighByte(text[i]) || same[static_cast<unsigned char>(text[i])])
                continue;
            const QByteArrayView word = wordAt(text, i);
            return QStringLiteral("on %1 the learner sees %2 in place of %3")
                .arg(lineNumber(line), quoted(decodeCp1250(word)),
                     quoted(decodeAs(guess.converter.constData(), word).value_or(QString())));
        }
        start = end + 1;
        ++line;
    }
    return QStringLiteral("the learner sees other letters than those meant");
}

// What the learner sees of a document that is no plain text.
QString documentSeen(const QByteArray &bytes, const EncodingGuess &guess)
{
    if (guess.name == QLatin1String("RTF")) {
        const TextDocument document =
            splitDocumentLines(bytes.first(std::min<qsizetype>(bytes.size(), 256)));
        return QStringLiteral("the learner sees its formatting codes, such as ") +
               quoted(decodeCp1250(document.line(0).first(
                          std::min<qsizetype>(document.line(0).size(), 24))) +
                      QStringLiteral("…"));
    }
    if (guess.name == QLatin1String("HTML")) {
        const QByteArray page = (bytes.startsWith(utf8Bom) ? bytes.sliced(3) : bytes).trimmed();
        const qsizetype tagEnd = page.indexOf('>');
        return QStringLiteral("the learner sees its tags, such as ") +
               quoted(decodeCp1250(page.first(tagEnd > 0 && tagEnd < 80 ? tagEnd + 1 : 0)));
    }
    return firstLineSeen(bytes);
}

QString documentArticle(const QString &name)
{
    return name.startsWith(u'R') || name.startsWith(u'H') ? QStringLiteral("an ")
                                                          : QStringLiteral("a ");
}

// The lines of a Windows-1250 text pasted in from another encoding.
QStringList pastedLines(const QByteArray &bytes, const EncodingGuess &guess)
{
    QStringList findings;
    for (const char *name : {"UTF-8", "CP852"}) {
        QList<qsizetype> lines;
        for (const EncodingGuess::ForeignLine &foreign : guess.foreignLines) {
            if (foreign.name == QLatin1String(name))
                lines << foreign.line + 1;
        }
        if (lines.isEmpty())
            continue;
        const TextDocument document = splitDocumentLines(bytes);
        const QByteArrayView line = document.line(lines.first() - 1);
        const qsizetype at = std::find_if(line.begin(), line.end(), isHighByte) - line.begin();
        const QByteArrayView word = wordAt(line, at);
        const QString from = qstrcmp(name, "UTF-8") == 0
                                 ? QStringLiteral("a UTF-8 text")
                                 : QStringLiteral("a DOS text (CP852, DOS Latin-2)");
        findings << lineNumbers(lines) +
                        (lines.size() == 1 ? QStringLiteral(" was") : QStringLiteral(" were")) +
                        QStringLiteral(" pasted in from %1, so %2the learner sees %3 in place of "
                                       "%4; type the accented letters again in Windows-1250 "
                                       "(Central European).")
                            .arg(from,
                                 lines.size() == 1
                                     ? QString()
                                     : QStringLiteral("on %1 ").arg(lineNumber(lines.first())),
                                 quoted(decodeCp1250(word)),
                                 quoted(decodeAs(name, word).value_or(QString())));
    }
    return findings;
}

// Bytes the code page does not define.
QStringList undefinedBytes(const QByteArray &bytes, const EncodingGuess &guess)
{
    QSet<qsizetype> foreign;
    for (const EncodingGuess::ForeignLine &line : guess.foreignLines)
        foreign.insert(line.line);
    qsizetype firstLine = -1;
    qsizetype count = 0;
    qsizetype line = 0;
    const qsizetype end = bytes.contains(endOfText) ? bytes.indexOf(endOfText) : bytes.size();
    for (qsizetype i = 0; i < end; ++i) {
        if (bytes[i] == '\n') {
            ++line;
            continue;
        }
        if (isHighByte(bytes[i]) && !cp1250Defines(bytes[i]) && !foreign.contains(line)) {
            if (firstLine < 0)
                firstLine = line;
            ++count;
        }
    }
    if (firstLine < 0)
        return {};
    // One stray byte in a right text is no sign of another encoding.
    if (count == 1) {
        return {lineNumber(firstLine + 1) +
                QStringLiteral(" holds a character that Windows-1250 does not have, so the "
                               "learner sees nothing there; delete it, or type again the letter "
                               "meant there.")};
    }
    return {lineNumber(firstLine + 1) +
            QStringLiteral(" holds a character that Windows-1250 does not have%1, so the learner "
                           "sees nothing there; the file may be in another encoding, so save it "
                           "as Windows-1250 (Central European).")
                .arg(count > 1
                         ? QStringLiteral(" (%1 such characters in the file)").arg(number(count))
                         : QString())};
}

} // namespace

EncodingFindings encodingFindings(const CheckContext &context, const Location &location,
                                  const QByteArray &bytes, const EncodingGuess &guess)
{
    EncodingFindings result;
    switch (guess.kind) {
    case EncodingGuess::Windows1250:
        if (guess.bomSize > 0) {
            result.findings << QStringLiteral("it starts with the mark of a UTF-8 text though the "
                                              "rest is Windows-1250, so its first line starts "
                                              "with ") +
                                   quoted(decodeCp1250(utf8Bom)) +
                                   QStringLiteral("; delete those three characters.");
        }
        result.findings << pastedLines(bytes, guess) << undefinedBytes(bytes, guess);
        return result;
    case EncodingGuess::Document:
        result.findings << QStringLiteral("it is %1%2 document, not plain text, so %3; open it in "
                                          "the program that made it and save it as plain text "
                                          "in Windows-1250 (Central European).")
                               .arg(documentArticle(guess.name), guess.name,
                                    documentSeen(bytes, guess));
        result.measurable = false;
        return result;
    case EncodingGuess::EightBit: {
        MissingLetters missing;
        forEachMeantPart(bytes, guess, [&missing](const QString &part) { missing.take(part); });
        result.findings << QStringLiteral("it seems to be saved as %1, not Windows-1250, so %2; ")
                                   .arg(guess.longName, eightBitSeen(bytes, guess)) +
                               (missing.all == 0
                                    ? QStringLiteral("open it as %1 in your editor and %2.")
                                          .arg(guess.longName, saveAs1250)
                                    : lacking(missing) + u'.');
        return result;
    }
    case EncodingGuess::Utf8:
    case EncodingGuess::Unicode:
        break;
    }

    // UTF-8 and Unicode: what the learner sees, then what to do or what --fix did.
    MissingLetters missing;
    const bool valid =
        forEachMeantPart(bytes, guess, [&missing](const QString &part) { missing.take(part); });
    QString name = guess.name;
    if (guess.kind == EncodingGuess::Unicode) {
        name = guess.longName;
        if (guess.name == QLatin1String("UTF-16"))
            name += QStringLiteral(", as Windows Notepad can save it");
        if (guess.strayBytes > 0) {
            name +=
                QStringLiteral(", but with %1 too many at its end")
                    .arg(guess.strayBytes == 1 ? QStringLiteral("one byte")
                                               : QStringLiteral("%1 bytes").arg(guess.strayBytes));
        }
        result.measurable = false;
    }
    // The example is taken from the text as saved, its accents apart where they are.
    const QString seen =
        guess.kind == EncodingGuess::Unicode
            ? firstLineSeen(bytes)
            : utf8Seen(QString::fromUtf8(
                           QByteArrayView(bytes)
                               .sliced(guess.bomSize)
                               .first(std::min<qsizetype>(bytes.size() - guess.bomSize, 65536))),
                       guess.bomSize > 0);
    const QString finding = QStringLiteral("it is saved as %1, so %2").arg(name, seen);
    const QByteArray &localPath = location.resolved.localPath;
    const QByteArray kept = keptName(localPath, guess);
    const QString byHand =
        context.options.fix ? QStringLiteral(", which --fix cannot do") : QString();
    if (!valid) {
        result.findings << finding + QStringLiteral("; ") + saveAs1250 + u'.';
    } else if (missing.all > 0) {
        result.findings << finding + QStringLiteral("; ") + lacking(missing) + byHand + u'.';
    } else if (guess.strayBytes > 0) {
        result.findings << finding + QStringLiteral("; ") + saveAs1250 +
                               QStringLiteral(" and check the end of the text") + byHand + u'.';
    } else if (!context.options.fix) {
        // --fix is offered only where it would act.
        const std::optional<FixRefusal> refusal = fixRefusal(context, localPath, kept);
        if (refusal)
            result.findings << finding + QStringLiteral("; ") + refusal->nextStep + u'.';
        else
            result.findings << finding + QStringLiteral("; ") + saveAs1250 +
                                   QStringLiteral(", or run ") + context.fixCommand() + u'.';
    } else {
        const ConvertedText converted = [&bytes, &guess](const auto &write) {
            bool written = true;
            forEachMeantPart(bytes, guess, [&](const QString &part) {
                written = written && write(encodeCp1250(part));
            });
            return written;
        };
        if (const std::optional<FixRefusal> refusal =
                rewriteInCp1250(context, localPath, kept, converted)) {
            result.findings << finding + QStringLiteral("; --fix left it as it was, for ") +
                                   refusal->reason + QStringLiteral(", so ") + refusal->nextStep +
                                   u'.';
        } else {
            result.rewritten = location.path + QStringLiteral(": it was saved as ") + guess.name +
                               QStringLiteral(" and is now rewritten in Windows-1250, and the "
                                              "original is kept as ") +
                               shownPath(kept) + u'.';
            result.rewrittenNow = true;
            result.measurable = true;
        }
    }
    return result;
}
