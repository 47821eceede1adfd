#pragma once

#include <QByteArrayView>
#include <QString>

// The program's 8-bit text (data files and their lines) is in the Central European Windows
// code page. These two functions are the only places where such bytes meet Unicode.
QString decodeCp1250(QByteArrayView bytes);
// Decodes bytes into out, one character a byte; returns the position after the last one.
char16_t *decodeCp1250Into(QByteArrayView bytes, char16_t *out);
QByteArray encodeCp1250(QStringView text);
