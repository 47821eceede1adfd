/*
 * Decodes bytes in a named encoding to text, or gives nullopt when the name is unknown or the
 * bytes do not fit the encoding. decodeWithSystem chooses the route by exact name: the Unicode
 * forms go through decodeUnicode to Qt's decoder, the 8-bit ones through the codePages table to
 * Windows' converter. Both routes are strict, so bytes that break the encoding's rules give no
 * text instead of one with replacement characters.
 */
#include "system/codepages.h"

#include <QStringDecoder>

#include <windows.h>

#include <cstring>

namespace {

struct SystemCodePage
{
    const char *encoding;
    UINT codePage;
    // The code page gives none of its bytes a C1 control: where Windows' table gives one,
    // the C library's leaves the byte out, and so does the program.
    bool noControls;
};

constexpr SystemCodePage codePages[] = {
    {"CP1250", 1250, true},
    {"CP1251", 1251, true},
    {"CP1252", 1252, true},
    {"CP852", 852, true},
    {"CP855", 855, true},
    {"CP866", 866, true},
    {"ISO-8859-2", 28592, false},
    {"ISO-8859-5", 28595, false},
    {"ISO-8859-15", 28605, false},
    {"KOI8-R", 20866, true},
    {"MAC-CENTRALEUROPE", 10029, true},
    {"MAC-CYRILLIC", 10007, true},
};

std::optional<QString> decodeUnicode(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    // A lone half of a surrogate pair is no character in any of these encodings.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high half with a low one after it is a pair; the extra step passes over the low half,
        // which the next turn would otherwise refuse as a lone one.
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return std::nullopt;
    }
    return text;
}

} // namespace

std::optional<QString> decodeWithSystem(const char *encoding, QByteArrayView bytes)
{
    if (std::strcmp(encoding, "UTF-8") == 0)
        return decodeUnicode(QStringConverter::Utf8, bytes);
    // Only whole code units are decoded: 5 bytes leave 5 % 2 = 1 over and are refused here. UTF-32
    // asks the same with 4.
    if (std::strcmp(encoding, "UTF-16LE") == 0)
        return bytes.size() % 2 ? std::nullopt : decodeUnicode(QStringConverter::Utf16LE, bytes);
    if (std::strcmp(encoding, "UTF-16BE") == 0)
        return bytes.size() % 2 ? std::nullopt : decodeUnicode(QStringConverter::Utf16BE, bytes);
    if (std::strcmp(encoding, "UTF-32LE") == 0)
        return bytes.size() % 4 ? std::nullopt : decodeUnicode(QStringConverter::Utf32LE, bytes);
    if (std::strcmp(encoding, "UTF-32BE") == 0)
        return bytes.size() % 4 ? std::nullopt : decodeUnicode(QStringConverter::Utf32BE, bytes);
    for (const SystemCodePage &page : codePages) {
        if (std::strcmp(encoding, page.encoding) != 0)
            continue;
        // Windows' converter answers 0 for empty input, just as it does for a failure, so an empty
        // text has to be settled before the call.
        if (bytes.isEmpty())
            return QString();
        const int size = MultiByteToWideChar(page.codePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                             int(bytes.size()), nullptr, 0);
        if (size <= 0)
            return std::nullopt;
        QString text(size, Qt::Uninitialized);
        MultiByteToWideChar(page.codePage, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()),
                            reinterpret_cast<wchar_t *>(text.data()), size);
        // A U+0081 in the result refuses a CP1250 text, but stays in an ISO-8859-2 one.
        if (page.noControls) {
            for (const QChar c : text) {
                if (c.unicode() >= 0x80 && c.unicode() < 0xA0)
                    return std::nullopt;
            }
        }
        return text;
    }
    return std::nullopt;
}
