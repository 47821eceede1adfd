#include "text/codepage.h"

#include "system/codepages.h"

#include <QHash>
#include <QtEndian>

#include <array>

namespace {

// The code page's 256 characters, taken once from the system's converter, so that
// long texts are decoded in one pass over their bytes. The five bytes the code page leaves
// undefined decode to the control character of the same number (U+0081 for 0x81), which a
// panel shows as nothing; encoding never gives them back (cp1250Defines).
const std::array<char16_t, 256> &cp1250Characters()
{
    static const std::array<char16_t, 256> characters = [] {
        std::array<char16_t, 256> table{};
        for (int byte = 0; byte < 256; ++byte)
            table[size_t(byte)] = char16_t(byte);
        for (int byte = 0x80; byte < 256; ++byte) {
            const char in = char(byte);
            const std::optional<QString> character = decodeWithSystem("CP1250", {&in, 1});
            if (character && character->size() == 1)
                table[size_t(byte)] = character->front().unicode();
        }
        return table;
    }();
    return characters;
}

// The byte of each character the code page defines.
const QHash<char16_t, char> &cp1250Bytes()
{
    static const QHash<char16_t, char> bytes = [] {
        QHash<char16_t, char> table;
        for (int byte = 0; byte < 256; ++byte) {
            if (cp1250Defines(char(byte)))
                table.insert(cp1250Characters()[size_t(byte)], char(byte));
        }
        return table;
    }();
    return bytes;
}

} // namespace

QString decodeCp1250(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    decodeCp1250Into(bytes, reinterpret_cast<char16_t *>(text.data()));
    return text;
}

char16_t *decodeCp1250Into(QByteArrayView bytes, char16_t *out)
{
    const auto &characters = cp1250Characters();
    for (const char byte : bytes)
        *out++ = characters[static_cast<unsigned char>(byte)];
    return out;
}

QByteArray encodeCp1250(QStringView text)
{
    // A character the code page lacks becomes "?", one for each character, as everywhere in Qt.
    const QHash<char16_t, char> &bytes = cp1250Bytes();
    QByteArray encoded;
    encoded.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;
        const auto found = bytes.constFind(unit);
        encoded.append(found != bytes.constEnd() ? *found : '?');
    }
    return encoded;
}

bool cp1250Defines(char byte)
{
    const auto code = static_cast<unsigned char>(byte);
    const char16_t character = cp1250Characters()[code];
    // Below 0x80 the code page is ASCII; above it, a C1 control stands in for a byte the code
    // page does not define.
    return code < 0x80 || !(character >= 0x80 && character < 0xA0);
}

bool cp1250Has(char32_t character)
{
    return character <= 0xFFFF && cp1250Bytes().contains(char16_t(character));
}
