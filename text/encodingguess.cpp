#include "text/encodingguess.h"

#include "system/codepages.h"
#include "text/codepage.h"
#include "text/textdocument.h"

#include <QStringDecoder>

#include <uchardet.h>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

namespace {

// The detector reads this much of a long text; its models have decided long before.
constexpr qsizetype sampleSize = 256 * 1024;

// Whether bytes are valid UTF-8 (no overlong forms, no surrogates, nothing beyond U+10FFFF),
// and whether they hold a character of more than one byte.
bool isValidUtf8(QByteArrayView bytes, bool &multibyte)
{
    multibyte = false;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (end - p < length || p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i < length; ++i) {
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        }
        multibyte = true;
        p += length;
    }
    return true;
}

// Whose letters a reading should hold.
enum class Letters { CentralEuropean, Western, Cyrillic, Any };

bool czechOrSlovakLetter(char16_t c)
{
    static const QString letters = QStringLiteral("áäčďéěíĺľňóôŕřšťúůýžÁÄČĎÉĚÍĹĽŇÓÔŔŘŠŤÚŮÝŽöüßÖÜ");
    return letters.contains(QChar(c));
}

bool letterOf(Letters letters, char16_t c)
{
    switch (letters) {
    case Letters::CentralEuropean:
        return czechOrSlovakLetter(c);
    case Letters::Western:
        return (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7) ||
               QStringLiteral("ŒœŠšŽžŸ").contains(QChar(c));
    case Letters::Cyrillic:
        return c >= 0x400 && c <= 0x4FF;
    case Letters::Any:
        return QChar::isLetter(c);
    }
    return false;
}

// Signs that texts hold beside letters: dashes, quotes, the apostrophe, the ellipsis, the
// euro and the like. A sign of these with letters on both sides is no sign in a word.
bool typographicSign(char16_t c)
{
    return c == 0xA0 || (c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x203A) ||
           QStringLiteral("€™§°×÷©®«»·").contains(QChar(c));
}

bool withinWord(char16_t c)
{
    // Dashes join words ("Praha–Brno"); the apostrophe stands in them ("don’t").
    return (c >= 0x2010 && c <= 0x2015) || c == 0x2019;
}

bool spacingAccent(char16_t c)
{
    return QStringLiteral("ˇ˘˛˝´¨¸˙").contains(QChar(c));
}

// How many characters of a reading are no part of a text in those letters: letters of other
// languages, accents and signs stuck to letters, control characters. A right reading has
// none, or fewer than a wrong one.
qsizetype oddCharacters(QStringView text, Letters letters, bool countControls = true)
{
    qsizetype odd = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80)
            continue;
        const bool letterBefore = i > 0 && text[i - 1].isLetter();
        const bool letterAfter = i + 1 < text.size() && text[i + 1].isLetter();
        if (spacingAccent(c)) {
            // The caron alone ("the sign ˇ") is no odd sign; stuck to a letter it is.
            odd += letterBefore || letterAfter;
        } else if (QChar::isLetter(c)) {
            odd += !letterOf(letters, c);
        } else if (QChar::category(c) == QChar::Mark_NonSpacing) {
            // Accents after their letter, as decomposed Unicode gives them.
            odd += !letterBefore &&
                   !(i > 0 && QChar::category(text[i - 1].unicode()) == QChar::Mark_NonSpacing);
        } else if (c == u'©' || c == u'®') {
            // "Windows®" is usual, but not a sign stuck before a word.
            odd += letterAfter;
        } else if (typographicSign(c)) {
            odd += letterBefore && letterAfter && !withinWord(c);
        } else if (QChar::category(c) == QChar::Other_Control) {
            odd += countControls;
        } else if (c == 0xFFFD || (c >= 0x2500 && c <= 0x25FF)) {
            ++odd;
        } else {
            odd += letterBefore || letterAfter;
        }
    }
    return odd;
}

// A reading of UTF-8 that no one writes: letters of rare blocks, or a letter of another
// script stuck to a Latin one, as Windows-1250 gives by chance ("píšťala" holds a Korean
// syllable).
bool unlikelyUtf8(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if ((c >= 0x180 && c <= 0x24F && !(c >= 0x218 && c <= 0x21B)) ||
            (c >= 0x250 && c <= 0x2AF) || (c >= 0x530 && c <= 0x7FF))
            return true;
        if (c >= 0x370 && QChar::isLetter(c) && !(c >= 0x1E00 && c <= 0x1EFF)) {
            const auto latin = [](QChar n) { return n.unicode() < 0x80 && n.isLetter(); };
            if ((i > 0 && latin(text[i - 1])) || (i + 1 < text.size() && latin(text[i + 1])))
                return true;
        }
    }
    return false;
}

struct EightBit
{
    const char *detected;
    const char *converter;
    const char *name;
    const char *longName;
    Letters letters;
};

// uchardet's names of the 8-bit encodings, with the converter's and the teacher's.
constexpr std::array<EightBit, 12> eightBitEncodings{{
    {"ISO-8859-2", "ISO-8859-2", "ISO-8859-2", "ISO-8859-2 (Latin-2)", Letters::CentralEuropean},
    {"IBM852", "CP852", "CP852", "CP852 (DOS Latin-2)", Letters::CentralEuropean},
    {"MAC-CENTRALEUROPE", "MAC-CENTRALEUROPE", "Mac Central European", "Mac Central European",
     Letters::CentralEuropean},
    {"WINDOWS-1252", "CP1252", "Windows-1252", "Windows-1252 (Western European)", Letters::Western},
    {"ISO-8859-1", "CP1252", "Windows-1252", "Windows-1252 (Western European)", Letters::Western},
    {"ISO-8859-15", "ISO-8859-15", "ISO-8859-15", "ISO-8859-15 (Western European)",
     Letters::Western},
    {"KOI8-R", "KOI8-R", "KOI8-R", "KOI8-R (Russian)", Letters::Cyrillic},
    {"WINDOWS-1251", "CP1251", "Windows-1251", "Windows-1251 (Cyrillic)", Letters::Cyrillic},
    {"IBM866", "CP866", "CP866", "CP866 (DOS Cyrillic)", Letters::Cyrillic},
    {"ISO-8859-5", "ISO-8859-5", "ISO-8859-5", "ISO-8859-5 (Cyrillic)", Letters::Cyrillic},
    {"MAC-CYRILLIC", "MAC-CYRILLIC", "Mac Cyrillic", "Mac Cyrillic", Letters::Cyrillic},
    {"IBM855", "CP855", "CP855", "CP855 (DOS Cyrillic)", Letters::Cyrillic},
}};

// What uchardet says of bytes, in its names ("WINDOWS-1250", "UTF-8", "ASCII", "").
QByteArray detected(QByteArrayView bytes)
{
    std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> detector(
        uchardet_new(), uchardet_delete);
    uchardet_handle_data(detector.get(), bytes.data(), size_t(bytes.size()));
    uchardet_data_end(detector.get());
    return QByteArray(uchardet_get_charset(detector.get())).toUpper();
}

// The start of a long text, ended at a line break where there is one.
QByteArrayView sampleOf(QByteArrayView bytes)
{
    if (bytes.size() <= sampleSize)
        return bytes;
    const QByteArrayView start = bytes.first(sampleSize);
    const qsizetype lineEnd = start.lastIndexOf('\n');
    return lineEnd > 0 ? start.first(lineEnd + 1) : start;
}

EncodingGuess eightBit(const EightBit &encoding)
{
    EncodingGuess guess;
    guess.kind = EncodingGuess::EightBit;
    guess.name = QLatin1String(encoding.name);
    guess.longName = QLatin1String(encoding.longName);
    guess.converter = encoding.converter;
    return guess;
}

EncodingGuess unicode(const char *converter, const char *name, qsizetype bomSize,
                      qsizetype strayBytes)
{
    EncodingGuess guess;
    guess.kind = EncodingGuess::Unicode;
    guess.name = QLatin1String(name);
    guess.longName = QStringLiteral("Unicode (") + guess.name + u')';
    guess.converter = converter;
    guess.bomSize = bomSize;
    guess.strayBytes = strayBytes;
    return guess;
}

// Unicode of two or four bytes a character, with or without its mark: a Czech or English text
// in it has a zero in most characters' high bytes and none in the low ones.
std::optional<EncodingGuess> asUnicode(QByteArrayView bytes)
{
    if (bytes.startsWith(QByteArrayView("\xFF\xFE\0\0", 4)))
        return unicode("UTF-32LE", "UTF-32", 4, (bytes.size() - 4) % 4);
    if (bytes.startsWith(QByteArrayView("\0\0\xFE\xFF", 4)))
        return unicode("UTF-32BE", "UTF-32", 4, (bytes.size() - 4) % 4);
    if (bytes.startsWith("\xFF\xFE"))
        return unicode("UTF-16LE", "UTF-16", 2, (bytes.size() - 2) % 2);
    if (bytes.startsWith("\xFE\xFF"))
        return unicode("UTF-16BE", "UTF-16", 2, (bytes.size() - 2) % 2);

    const QByteArrayView sample = bytes.first(std::min<qsizetype>(bytes.size(), 4096));
    const auto zerosAt = [&sample](qsizetype unit, qsizetype offset) {
        qsizetype zeros = 0;
        for (qsizetype i = offset; i + unit - offset <= sample.size(); i += unit)
            zeros += sample[i] == 0;
        return zeros;
    };
    if (sample.size() >= 8) {
        const qsizetype units = sample.size() / 4;
        if (zerosAt(4, 2) == units && zerosAt(4, 3) == units && zerosAt(4, 0) < units)
            return unicode("UTF-32LE", "UTF-32", 0, bytes.size() % 4);
        if (zerosAt(4, 0) == units && zerosAt(4, 1) == units && zerosAt(4, 3) < units)
            return unicode("UTF-32BE", "UTF-32", 0, bytes.size() % 4);
    }
    if (sample.size() >= 4) {
        const qsizetype units = sample.size() / 2;
        if (zerosAt(2, 0) == 0 && zerosAt(2, 1) * 3 >= units)
            return unicode("UTF-16LE", "UTF-16", 0, bytes.size() % 2);
        if (zerosAt(2, 1) == 0 && zerosAt(2, 0) * 3 >= units)
            return unicode("UTF-16BE", "UTF-16", 0, bytes.size() % 2);
    }
    return std::nullopt;
}

// A document of a word processor, by the first bytes of its format.
std::optional<EncodingGuess> asDocument(QByteArrayView bytes)
{
    struct Format
    {
        QByteArrayView start;
        const char *name;
    };
    static const Format formats[] = {
        {"{\\rtf", "RTF"},
        {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", "Word"},
        {"PK\x03\x04", "Word or OpenDocument"},
        {"%PDF-", "PDF"},
        {"", "HTML"}, // a web page, by its first tag
    };
    // A web page saved as text: its first tag, after a mark and blanks, in any letter case.
    QByteArrayView start = bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
    while (!start.isEmpty() && (start.front() == ' ' || start.front() == '\t' ||
                                start.front() == '\r' || start.front() == '\n'))
        start = start.sliced(1);
    const QByteArray opening =
        start.first(std::min<qsizetype>(start.size(), 16)).toByteArray().toLower();
    const bool html = opening.startsWith("<!doctype html") || opening.startsWith("<html") ||
                      opening.startsWith("<head") || opening.startsWith("<meta ") ||
                      opening.startsWith("<body");
    for (const Format &format : formats) {
        if (format.start.isEmpty() ? html : bytes.startsWith(format.start)) {
            EncodingGuess guess;
            guess.kind = EncodingGuess::Document;
            guess.name = QLatin1String(format.name);
            guess.longName = guess.name;
            guess.converter.clear();
            return guess;
        }
    }
    return std::nullopt;
}

qsizetype oddIn(const char *converter, QByteArrayView bytes, Letters letters)
{
    const std::optional<QString> text = decodeAs(converter, bytes);
    return text ? oddCharacters(*text, letters) : std::numeric_limits<qsizetype>::max();
}

// The 8-bit encoding of a text that has bytes beyond ASCII: Windows-1250 unless another
// encoding's reading is clean where Windows-1250's is not, the one the detector names first,
// else the cleanest of the Central European, Western and Russian ones. One odd character is
// no evidence: a stray byte in a Windows-1250 text stays a stray byte.
EncodingGuess eightBitGuess(QByteArrayView sample, const QByteArray &answer)
{
    const QString reading = decodeCp1250(sample);
    const qsizetype odd1250 = oddCharacters(reading, Letters::CentralEuropean);
    if (odd1250 == 0)
        return {};
    const auto clean = [odd1250](qsizetype odd) { return odd == 0 || odd < odd1250 / 10; };
    const auto named = [](const char *name) {
        return std::find_if(eightBitEncodings.begin(), eightBitEncodings.end(),
                            [name](const EightBit &e) { return qstrcmp(e.detected, name) == 0; });
    };
    // The detector's answer needs one odd letter or sign to stand on; a byte that the code
    // page leaves undefined is no letter of anything.
    const bool oddLetters = oddCharacters(reading, Letters::CentralEuropean, false) > 0;
    if (const auto known = named(answer.constData());
        known != eightBitEncodings.end() && oddLetters) {
        if (clean(oddIn(known->converter, sample, known->letters)))
            return eightBit(*known);
    }
    if (odd1250 < 2)
        return {};
    // The detector named Windows-1250 for a text that reads oddly in it, or an encoding whose
    // reading is no cleaner (uchardet can call a short text UTF-8 that is not valid UTF-8).
    // Where two read equally clean, the more common in teachers' hands comes first.
    const EightBit *best = nullptr;
    qsizetype bestOdd = odd1250;
    for (const char *name :
         {"ISO-8859-2", "WINDOWS-1252", "IBM852", "MAC-CENTRALEUROPE", "KOI8-R"}) {
        const EightBit &e = *named(name);
        const qsizetype odd = oddIn(e.converter, sample, e.letters);
        if (clean(odd) && odd < bestOdd) {
            bestOdd = odd;
            best = &e;
        }
    }
    return best ? eightBit(*best) : EncodingGuess{};
}

// Lines of a Windows-1250 text pasted in from UTF-8 or CP852: their Windows-1250 reading is
// odd and theirs is not.
QList<EncodingGuess::ForeignLine> foreignLines(QByteArrayView bytes)
{
    QList<EncodingGuess::ForeignLine> found;
    QString reading;
    qsizetype start = 0;
    qsizetype line = 0;
    const qsizetype end = bytes.contains(endOfText) ? bytes.indexOf(endOfText) : bytes.size();
    while (start < end) {
        qsizetype next = bytes.indexOf('\n', start);
        if (next < 0 || next > end)
            next = end;
        const QByteArrayView text = bytes.sliced(start, next - start);
        if (std::any_of(text.begin(), text.end(), isHighByte)) {
            reading.resize(text.size());
            decodeCp1250Into(text, reinterpret_cast<char16_t *>(reading.data()));
            if (oddCharacters(reading, Letters::CentralEuropean) > 0) {
                bool multibyte = false;
                if (isValidUtf8(text, multibyte) && multibyte &&
                    !unlikelyUtf8(QString::fromUtf8(text))) {
                    found.append({line, QStringLiteral("UTF-8"), "UTF-8"});
                } else if (const std::optional<QString> dos = decodeAs("CP852", text);
                           dos && oddCharacters(*dos, Letters::CentralEuropean) == 0 &&
                           std::any_of(text.begin(), text.end(), [](char byte) {
                               // A DOS text's letters are bytes that Windows-1250 reads as
                               // others; a byte it lacks alone is a stray one.
                               return isHighByte(byte) && cp1250Defines(byte);
                           })) {
                    found.append({line, QStringLiteral("CP852"), "CP852"});
                }
            }
        }
        start = next + 1;
        ++line;
    }
    return found;
}

} // namespace

EncodingGuess guessEncoding(QByteArrayView bytes)
{
    if (std::optional<EncodingGuess> document = asDocument(bytes))
        return *document;
    if (std::optional<EncodingGuess> wide = asUnicode(bytes))
        return *wide;
    const bool mark = bytes.startsWith("\xEF\xBB\xBF");
    const QByteArrayView body = bytes.sliced(mark ? 3 : 0);
    if (!std::any_of(body.begin(), body.end(), isHighByte)) {
        if (!mark)
            return {};
    }
    const QByteArrayView sample = sampleOf(body);
    bool multibyte = false;
    if (isValidUtf8(body, multibyte) && (multibyte || mark)) {
        EncodingGuess utf8;
        utf8.kind = EncodingGuess::Utf8;
        utf8.name = utf8.longName = QStringLiteral("UTF-8");
        utf8.converter = "UTF-8";
        utf8.bomSize = mark ? 3 : 0;
        if (mark)
            return utf8;
        // Windows-1250 can be valid UTF-8 by chance; a clean Windows-1250 reading with an
        // unlikely UTF-8 one stays Windows-1250.
        const QString asUtf8 = QString::fromUtf8(sample);
        const qsizetype odd1250 = oddCharacters(decodeCp1250(sample), Letters::CentralEuropean);
        if (odd1250 > 0 || !unlikelyUtf8(asUtf8)) {
            if (detected(sample) == "UTF-8" || odd1250 > oddCharacters(asUtf8, Letters::Any))
                return utf8;
        }
    }
    const QByteArray answer = detected(sample);
    EncodingGuess guess = eightBitGuess(sample, answer);
    if (guess.kind == EncodingGuess::Windows1250) {
        guess.bomSize = mark ? 3 : 0;
        guess.foreignLines = foreignLines(bytes);
    }
    return guess;
}

std::optional<QString> decodeAs(const char *converter, QByteArrayView bytes)
{
    if (qstrcmp(converter, "CP1250") == 0)
        return decodeCp1250(bytes);
    if (qstrcmp(converter, "UTF-8") == 0) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(bytes);
        if (decoder.hasError())
            return std::nullopt;
        return text;
    }
    return decodeWithSystem(converter, bytes);
}

std::optional<QString> decodeText(QByteArrayView bytes, const EncodingGuess &guess)
{
    if (guess.kind == EncodingGuess::Document)
        return std::nullopt;
    const QByteArrayView body =
        bytes.sliced(guess.bomSize, bytes.size() - guess.bomSize - guess.strayBytes);
    std::optional<QString> text = decodeAs(guess.converter.constData(), body);
    if (!text)
        return std::nullopt;
    const bool accentsApart = std::any_of(text->cbegin(), text->cend(), [](QChar c) {
        return c.category() == QChar::Mark_NonSpacing;
    });
    if (accentsApart)
        *text = text->normalized(QString::NormalizationForm_C);
    return text;
}
