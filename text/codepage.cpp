#include "text/codepage.h"

#include <QTextCodec>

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
