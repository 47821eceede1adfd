/*
 * Sorts Windows error codes into missing and access failures, and puts a code into words for a
 * message.
 */
#include "system/systemerror.h"

#include <windows.h>

bool isMissingError(int systemError)
{
    return systemError == ERROR_FILE_NOT_FOUND || systemError == ERROR_PATH_NOT_FOUND ||
           systemError == ERROR_INVALID_NAME || systemError == ERROR_BAD_NETPATH;
}

bool isAccessError(int systemError)
{
    return systemError == ERROR_ACCESS_DENIED || systemError == ERROR_SHARING_VIOLATION ||
           systemError == ERROR_LOCK_VIOLATION;
}

int inOutErrorCodeFor(int systemError)
{
    // The program's codes are Windows' own.
    return systemError;
}

QString systemErrorText(int systemError)
{
    wchar_t *text = nullptr;
    // Windows allocates the buffer itself and writes its address into the pointer, hence the cast;
    // LocalFree has to release it.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, DWORD(systemError), 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    // A code without a system message leaves length 0 and the number stands in, as in "error
    // 12345". Trimming comes first because the closing line break would hide the full stop from
    // the loop below.
    QString words = length ? QString::fromWCharArray(text, int(length)).trimmed()
                           : QStringLiteral("error %1").arg(systemError);
    LocalFree(text);
    // The system ends its sentences with a full stop; they stand inside the check's own.
    while (words.endsWith(u'.'))
        words.chop(1);
    return words;
}
