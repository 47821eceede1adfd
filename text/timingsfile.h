#pragma once

#include "text/timings.h"

#include <QByteArray>

// The timings of the Listening window's recording (DataFiles::timings), read from the data
// folder as the window reads them when it opens the recording; the teacher's check reads them
// with the same call.
struct TimingsFile
{
    // Whether a file stands under the timings' name (in any letter case), and its path here.
    bool found = false;
    QByteArray localPath;
    // Whether it could be read: a file that cannot, or one too large to be timings, has no cues.
    bool readable = false;
    TTimingsReading reading;
};

// The most bytes a timings file is read for: a recording of hours has far fewer.
inline constexpr qint64 longestTimingsFile = 4 * 1024 * 1024;

TimingsFile readTimingsFile();
