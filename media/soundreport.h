#pragma once

#include "media/sounderror.h"

#include <QString>
#include <QtGlobal>

// What a unit of sound (the recording's player, or one recorder) is doing, and why it changed:
// the sound engine's report of every change.
struct TSoundReport
{
    enum class Mode { Stopped, Playing, Paused, Recording };
    enum class Reason {
        Started,  // playing, playing back or recording, as asked
        Paused,   // paused, as asked
        Resumed,  // playing again after a pause, as asked
        Rewound,  // stopped at the start, as asked
        Stopped,  // stopped, as asked; a recorder's take is kept
        AtEnd,    // played to the end by itself
        Limit,    // a take that reached the longest a take may be
        Progress, // still the same, with the place and level of now
        Moved,    // the player's place moved, as asked
        Speed,    // the player's speed changed, as asked
        Failed,   // stopped by itself, or did not start: error says why
    };

    Mode mode = Mode::Stopped;
    Reason reason = Reason::Progress;
    TSoundError error = TSoundError::NoError;
    // Failed for NoSoundLibrary: why the sound library could not be loaded, for the message's
    // detail.
    QString detail;
    // The player: the place in the recording. A recorder: the place reached playing back.
    qint64 positionMs = 0;
    // A recorder: the length of its take.
    qint64 takeMs = 0;
    // A recorder: how loud the microphone was just now, from 0 to 1.
    double level = 0;
    // The player: how fast the recording plays, 1 being its own speed.
    double speed = 1;

    // How often the player reports its place while playing.
    static constexpr int progressMs = 200;
    // The longest a take may be; the engine ends it there.
    static constexpr qint64 longestTakeMs = 5 * 60 * 1000;
};
