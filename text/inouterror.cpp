#include "text/inouterror.h"

#include <cerrno>

namespace {

// Codes with a message of their own, the only ones that opening, reading and closing a text
// meet; a platform error with one of these numbers but another meaning must not borrow the
// message.
constexpr int ownCodes[] = {2, 3, 4, 5};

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

int inOutErrorCodeFor(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT:
        return 2;
    case ENOTDIR:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
        return 5;
    default:
        break;
    }
    for (int own : ownCodes) {
        if (errnoValue == own)
            return collidingErrorOffset + errnoValue;
    }
    return errnoValue;
}
