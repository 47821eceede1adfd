#pragma once

#include <QString>

#include <functional>

// Playback of one recording through the computer's sound output, as the playback plugin
// gives it. The recording device makes one at the first Play (or when the program has
// started and is idle) and drops it after a failure, so that the next Play builds playback
// anew on the output that is the default then.
class TPlayback
{
public:
    enum class State { Stopped, Playing, Paused };

    virtual ~TPlayback() = default;

    // The recording, by its absolute path.
    virtual void setSource(const QString &absolutePath) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // Ends playback and stands at the start.
    virtual void stop() = 0;
    virtual qint64 position() const = 0;

    // Called when playback ends by itself: atEnd when the recording played to its end, else
    // it failed (the sound server went away, the output was removed, no decoder). After a
    // failure the playback is not used again.
    std::function<void(bool atEnd)> stopped;
};

// The function that the playback plugin exports to make its playback.
using TMakePlayback = TPlayback *();
inline constexpr const char *makePlaybackSymbol = "soravinMakePlayback";
