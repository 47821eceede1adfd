#include "toolkit/codepage.h"

#include <QTextCodec>

namespace {

QTextCodec *cp1250()
{
    static QTextCodec *const codec = QTextCodec::codecForName("windows-1250");
    Q_ASSERT(codec);
    return codec;
}

} // namespace

QString decodeCp1250(QByteArrayView bytes)
{
    return cp1250()->toUnicode(bytes.data(), int(bytes.size()));
}

QByteArray encodeCp1250(QStringView text)
{
    return cp1250()->fromUnicode(text);
}
