#pragma once

#include "media/soundbackend.h"

#include <QByteArray>
#include <QString>

#include <memory>

class Mp3Decoder;
struct sonicStreamStruct;

// The listening recording as samples for an output: decoded from a place, stretched to the
// speed at the voice's own pitch, faded in over the sound it replaces, and counted as it is
// handed on, so that the place in the recording of every sample handed on is known.
//
// A feed always stands at a place and a speed, from which it has handed on a number of frames;
// begin() starts it anew from another place or at another speed. Nothing in it depends on
// whether an output is open: the player that drives it writes what next() gives to its output,
// and asks for the place of what the output still holds.
class PlayerFeed
{
public:
    // A change of place or speed fades from the old sound to the new over this long, so that it
    // is heard at once with no click.
    static constexpr qint64 fadeMs = 10;

    // The recording at path, decoded up to lengthMs; null when it cannot be decoded.
    static std::unique_ptr<PlayerFeed> open(const QString &path, qint64 lengthMs);
    ~PlayerFeed();

    const TSoundFormat &format() const;
    qint64 lengthMs() const { return m_lengthMs; }
    double speed() const { return m_speed; }

    // Plays on from placeMs (clamped to the recording) at speed; the first fadeMs of the new
    // sound fade in from replaced, the sound that was about to be heard in its place.
    void begin(qint64 placeMs, double speed, const QByteArray &replaced = {});
    // The next samples, at most maxBytes of whole frames; empty once the recording has ended.
    // What it gives counts as handed on.
    QByteArray next(qint64 maxBytes);
    // All of the recording from the place begun at has been handed on.
    bool ended() const;

    // The place in the recording of what is heard while the last waitingBytes of what was
    // handed on are still to be heard; it never runs past the recording's length.
    qint64 placeHeard(qint64 waitingBytes) const;
    // The first fadeMs of the last waitingBytes handed on: the sound that a change drops.
    QByteArray waitingSound(qint64 waitingBytes) const;
    // The same faded out to silence over fadeMs, to stand in for the dropped sound where the
    // sound stops: a pause or Prev never cuts a wave. With less than fadeMs waiting, its last
    // sample is held for the rest of the fade.
    QByteArray fadeOut(qint64 waitingBytes) const;
    // fadeMs of silence, for a sound that begins out of silence to fade in from.
    QByteArray silence() const;

private:
    PlayerFeed(std::unique_ptr<Mp3Decoder> decoder, qint64 lengthMs);
    qint64 decode(char *into, qint64 maxBytes);
    bool madeAll() const;
    void fadeIn(char *data, qint64 size);

    struct SonicDeleter
    {
        void operator()(sonicStreamStruct *stream) const;
    };

    std::unique_ptr<Mp3Decoder> m_decoder;
    qint64 m_lengthMs = 0;
    double m_speed = 1;
    // Away from 1×, the stretcher slows or quickens the decoded samples at their pitch; once
    // the recording has been decoded to its end, it is flushed once.
    std::unique_ptr<sonicStreamStruct, SonicDeleter> m_stretcher;
    bool m_flushed = false;
    // The frame of the recording begun at, and the frames handed on since.
    qint64 m_firstFrame = 0;
    qint64 m_framesOut = 0;
    // The last bytes handed on, enough for the fade at any change.
    QByteArray m_recent;
    // The sound that the first bytes handed on fade in from, and how far that fade has come.
    QByteArray m_fadeFrom;
    qint64 m_fadedFrames = 0;
    // The last fadeMs of what was made, held back until more comes or the recording ends,
    // where it fades out, so that the end cuts no wave.
    QByteArray m_tail;
};
