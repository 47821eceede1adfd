#pragma once

#include <QString>

// A light look at an MP3 recording without decoding it: whether it is one, whether it is
// whole, and how long it plays. Reading the format of every frame takes a few milliseconds
// for a recording of minutes.
struct Mp3Probe
{
    enum class Result { Playable, Missing, Unreadable, Empty, NotMp3, Truncated };
    Result result = Result::Missing;
    qint64 lengthMs = 0;
};

Mp3Probe probeMp3(const QString &path);

// Whether libmpg123 is ready for use; it is made ready at the first call.
bool mpg123Ready();
