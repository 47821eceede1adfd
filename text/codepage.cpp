#include "text/codepage.h"

#include <QTextCodec>

#include <QSet>

#include <array>

namespace {

QTextCodec *cp1250()
{
    static QTextCodec *const codec = QTextCodec::codecForName("windows-1250");
    Q_ASSERT(codec);
    return codec;
}

// The code page's 256 characters, each taken from the codec once, so that long texts are
// decoded in one pass over their bytes.
const std::array<char16_t, 256> &cp1250Characters()
{
    static const std::array<char16_t, 256> characters = [] {
        std::array<char16_t, 256> table{};
        for (int byte = 0; byte < 256; ++byte) {
            const char single = char(byte);
            const QString decoded = cp1250()->toUnicode(&single, 1);
            table[size_t(byte)] = decoded.size() == 1 ? decoded.front().unicode() : u'\uFFFD';
        }
        return table;
    }();
    return characters;
}

// The characters the code page has a byte for.
const QSet<char16_t> &cp1250Repertoire()
{
    static const QSet<char16_t> repertoire = [] {
        QSet<char16_t> characters;
        for (int byte = 0; byte < 256; ++byte) {
            if (cp1250Defines(char(byte)))
                characters.insert(cp1250Characters()[size_t(byte)]);
        }
        return characters;
    }();
    return repertoire;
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
    return cp1250()->fromUnicode(text);
}

bool cp1250Defines(char byte)
{
    const auto code = static_cast<unsigned char>(byte);
    const char16_t character = cp1250Characters()[code];
    // Below 0x80 the code page is ASCII; above it, a C1 control or no character at all is
    // the codec's stand-in for a byte the code page does not define.
    return code < 0x80 || !(character == u'\uFFFD' || (character >= 0x80 && character < 0xA0));
}

bool cp1250Has(char32_t character)
{
    return character <= 0xFFFF && cp1250Repertoire().contains(char16_t(character));
}
