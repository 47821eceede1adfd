#pragma once

#include <QByteArray>
#include <QString>

#include <string>

// Paths travel through the program in UTF-8 and meet the wide calls only here, so that no
// name is ever squeezed through the ANSI code page.
inline std::wstring widePath(const QByteArray &path)
{
    return QString::fromUtf8(path).toStdWString();
}

inline QByteArray utf8Path(const wchar_t *path)
{
    return QString::fromWCharArray(path).toUtf8();
}
