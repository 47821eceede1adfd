#include "text/inouterror.h"

EInOutError::EInOutError(int errorCode)
    : Exception(inOutErrorMessage(errorCode)), m_errorCode(errorCode)
{}

QString inOutErrorMessage(int errorCode)
{
    switch (errorCode) {
    case 2:
        return QStringLiteral("File not found");
    case 3:
        return QStringLiteral("Invalid filename");
    case 4:
        return QStringLiteral("Too many open files");
    case 5:
        return QStringLiteral("File access denied");
    default:
        return QStringLiteral("I/O error %1").arg(errorCode);
    }
}
