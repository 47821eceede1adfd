#include "text/inouterror.h"

EInOutError::EInOutError(int errorCode)
    : Exception(inOutErrorMessage(errorCode)), m_errorCode(errorCode)
{}

QString inOutErrorMessage(int errorCode)
{
    switch (errorCode) {
    case FileNotFound:
        return QStringLiteral("File not found");
    case InvalidFilename:
        return QStringLiteral("Invalid filename");
    case TooManyOpenFiles:
        return QStringLiteral("Too many open files");
    case FileAccessDenied:
        return QStringLiteral("File access denied");
    default:
        return QStringLiteral("I/O error %1").arg(errorCode);
    }
}
