#include "text/inouterror.h"

#include <cerrno>

namespace {

// Codes with a message of their own, the only ones that opening, reading and closing a text
// meet; a platform error with one of these numbers but another meaning must not borrow the
// message.
constexpr int ownCodes[] = {FileNotFound, InvalidFilename, TooManyOpenFiles, FileAccessDenied};

// Platform errors whose number collides with an own code are reported above this offset,
// so, for example, a device fault is never shown as "File access denied".
constexpr int collidingErrorOffset = 1000;

} // namespace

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

int inOutErrorCodeFor(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT:
        return FileNotFound;
    case ENOTDIR:
        return InvalidFilename;
    case EMFILE:
    case ENFILE:
        return TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
        return FileAccessDenied;
    default:
        break;
    }
    for (int own : ownCodes) {
        if (errnoValue == own)
            return collidingErrorOffset + errnoValue;
    }
    return errnoValue;
}
