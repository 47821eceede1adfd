#include "check/wording.h"

#include "system/files.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cstring>

QString quoted(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control)
            shown += c;
    }
    return u'"' + shown + u'"';
}

QString number(qint64 value)
{
    return QLocale(QLocale::English).toString(value);
}

QString lineNumber(qsizetype line)
{
    return QStringLiteral("line ") + number(line);
}

QString listed(const QStringList &items)
{
    if (items.size() <= 1)
        return items.value(0);
    return items.first(items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           items.last();
}

QString lineNumbers(const QList<qsizetype> &lines)
{
    constexpr qsizetype named = 8;
    QStringList numbers;
    for (qsizetype i = 0; i < std::min(lines.size(), named); ++i)
        numbers << number(lines[i]);
    if (lines.size() == 1)
        return lineNumber(lines.first());
    if (lines.size() <= named)
        return QStringLiteral("lines ") + listed(numbers);
    numbers << QStringLiteral("%1 more").arg(number(lines.size() - named));
    return QStringLiteral("%1 lines (lines %2)").arg(number(lines.size()), listed(numbers));
}

qsizetype lineAt(QByteArrayView bytes, qsizetype position)
{
    return bytes.first(position).count('\n') + 1;
}

QString characterText(char32_t character)
{
    return QString::fromUcs4(&character, 1);
}

QString characterNamed(char32_t character)
{
    switch (QChar::category(character)) {
    case QChar::Other_Format:
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Separator_Space:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
        if (character != U' ') {
            return QStringLiteral("invisible U+") +
                   QString::number(quint32(character), 16).toUpper().rightJustified(4, u'0');
        }
        break;
    default:
        break;
    }
    return quoted(characterText(character));
}

QString shownPath(QByteArray localPath)
{
    if (localPath.startsWith("./"))
        localPath.remove(0, 2);
    return pathText(localPath);
}

QByteArray absolutePath(QByteArray localPath)
{
    if (localPath.startsWith('/'))
        return localPath;
    if (localPath.startsWith("./"))
        localPath.remove(0, 2);
    QByteArray folder = pathBytes(QDir::currentPath());
    if (!folder.endsWith('/'))
        folder += '/';
    return folder + localPath;
}

QString shellWord(const QByteArray &path)
{
#ifdef Q_OS_WIN
    // The command prompt's words: a path with a blank or one of its own signs goes in double
    // quotes, which no file name holds.
    const QString text = pathText(path);
    const bool bare = !text.isEmpty() && std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.isSpace() || QStringView(u"&()[]{}^=;!'+,`~%").contains(c);
    });
    return bare ? text : u'"' + text + u'"';
#else
    const bool plain = !path.isEmpty() && std::all_of(path.begin(), path.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::strchr("/._-", c);
    });
    if (plain)
        return QString::fromLatin1(path);
    // Valid UTF-8 without control characters goes in single quotes; anything else is written
    // byte for byte in the shell's $'...' quotes.
    const QString text = QString::fromUtf8(path);
    const bool printable =
        text.toUtf8() == path && std::none_of(text.begin(), text.end(), [](QChar c) {
            return c.category() == QChar::Other_Control;
        });
    if (printable) {
        QString escaped = text;
        escaped.replace(u'\'', QStringLiteral("'\\''"));
        return u'\'' + escaped + u'\'';
    }
    QString escaped = QStringLiteral("$'");
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '\'' && c != '\\')
            escaped += QLatin1Char(c);
        else
            escaped += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return escaped + u'\'';
#endif
}

QByteArrayView wordAt(QByteArrayView line, qsizetype position)
{
    const auto blank = [](char byte) { return byte == ' ' || byte == '\t'; };
    qsizetype start = position;
    while (start > 0 && !blank(line[start - 1]))
        --start;
    qsizetype end = position;
    while (end < line.size() && !blank(line[end]))
        ++end;
    return line.sliced(start, end - start);
}
