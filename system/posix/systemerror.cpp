#include "system/systemerror.h"

#include <cerrno>
#include <cstring>

namespace {

// Codes with a message of their own, the only ones that opening, reading and closing a text
// meet; a platform error with one of these numbers but another meaning must not borrow the
// message.
constexpr int ownCodes[] = {2, 3, 4, 5};

// Platform errors whose number collides with an own code are reported above this offset,
// so, for example, a device fault is never shown as "File access denied".
constexpr int collidingErrorOffset = 1000;

} // namespace

bool isMissingError(int systemError)
{
    return systemError == ENOENT || systemError == ENOTDIR;
}

bool isAccessError(int systemError)
{
    return systemError == EACCES || systemError == EPERM;
}

int inOutErrorCodeFor(int systemError)
{
    switch (systemError) {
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
        if (systemError == own)
            return collidingErrorOffset + systemError;
    }
    return systemError;
}

QString systemErrorText(int systemError)
{
    return QString::fromLocal8Bit(std::strerror(systemError));
}
