#include "text/timingsfile.h"

#include "text/datafiles.h"
#include "text/datapath.h"
#include "text/textdocument.h"

TimingsFile readTimingsFile()
{
    TimingsFile file;
    const ResolvedDataPath path = resolveDataPath(DataFiles::timings);
    file.localPath = path.localPath;
    // Opened as every data file is: a pipe or a device in place of the timings is refused,
    // never waited on.
    RegularFile in;
    const int error = openDataFile(path, in);
    file.found = error != FileNotFound && error != InvalidFilename;
    if (error != 0 || in.size() > longestTimingsFile)
        return file;
    QByteArray bytes;
    if (in.readAll(bytes) != 0 || bytes.size() > longestTimingsFile)
        return file;
    file.readable = true;
    file.reading = readTimings(bytes);
    return file;
}
