#pragma once

#include "system/systemerror.h"
#include "text/exception.h"

// The loader's error codes that have a message of their own.
enum InOutErrorCode : int {
    FileNotFound = 2,
    InvalidFilename = 3,
    TooManyOpenFiles = 4,
    FileAccessDenied = 5,
};

// A failure of the file system while a data file is opened, read or closed. It carries the
// error code and the message that the code stands for.
class EInOutError : public Exception
{
public:
    explicit EInOutError(int errorCode);

    int ErrorCode() const { return m_errorCode; }

private:
    int m_errorCode;
};

// The message for an input/output error code: "File not found" for 2, "I/O error 32" for a
// code with no message of its own.
QString inOutErrorMessage(int errorCode);
