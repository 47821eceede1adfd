#pragma once

#include "media/soundbackend.h"

#include <QString>

// The recording decoded to 16-bit samples as it plays, up to the length that the look at the
// recording found (its whole frames), so bytes after the last frame are never played.
class Mp3Decoder
{
public:
    Mp3Decoder() = default;
    Mp3Decoder(const Mp3Decoder &) = delete;
    Mp3Decoder &operator=(const Mp3Decoder &) = delete;
    ~Mp3Decoder();

    bool open(const QString &path, qint64 lengthMs);
    const TSoundFormat &format() const { return m_format; }
    bool finished() const { return m_finished; }
    // The place reached, in frames of samples.
    qint64 frame() const { return m_frame; }
    void seekMs(qint64 ms);
    // Decodes up to size bytes of whole frames into data; how many it gave.
    qint64 read(char *data, qint64 size);

private:
    struct mpg123_handle_struct *m_handle = nullptr;
    TSoundFormat m_format;
    qint64 m_frame = 0;
    qint64 m_lastFrame = 0;
    bool m_finished = false;
};
