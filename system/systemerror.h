#pragma once

#include <QString>

// The system's error codes (errno values on POSIX systems; on Windows the codes GetLastError
// gives) as the program tells them apart and shows them.

// Whether the code says that the file or a folder of its path is not there.
bool isMissingError(int systemError);
// Whether the code says that the file or folder may not be read or written.
bool isAccessError(int systemError);
// The error code the program reports for a failed open, read or close of a data file: the
// Windows numbering, in which 2 is a missing file, 3 a missing folder, 4 too many open files
// and 5 a denied access. A missing file and a missing folder are told apart by the path
// resolution, not here.
int inOutErrorCodeFor(int systemError);
// The system's own words for the code.
QString systemErrorText(int systemError);
