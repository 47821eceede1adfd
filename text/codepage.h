#pragma once

#include <QByteArrayView>
#include <QString>

// The program's 8-bit text (data files and their lines) is in the Central European Windows
// code page. These two functions are the only places where such bytes meet Unicode.
QString decodeCp1250(QByteArrayView bytes);
// Decodes bytes into out, one character a byte; returns the position after the last one.
char16_t *decodeCp1250Into(QByteArrayView bytes, char16_t *out);
QByteArray encodeCp1250(QStringView text);

// Whether a byte lies outside ASCII, where the code pages differ.
inline bool isHighByte(char byte)
{
    return static_cast<unsigned char>(byte) >= 0x80;
}

// Whether the code page gives the byte a character of its own. It leaves five bytes (0x81,
// 0x83, 0x88, 0x90, 0x98) undefined; they decode to invisible control characters.
bool cp1250Defines(char byte);
// Whether the code page has a byte for the character.
bool cp1250Has(char32_t character);
