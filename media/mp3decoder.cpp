#include "media/mp3decoder.h"

#include "media/mp3probe.h"
#include "system/files.h"

#include <QFile>

#include <mpg123.h>

#include <algorithm>

Mp3Decoder::~Mp3Decoder()
{
    if (m_handle) {
        mpg123_close(m_handle);
        mpg123_delete(m_handle);
    }
}

bool Mp3Decoder::open(const QString &path, qint64 lengthMs)
{
    int error = MPG123_OK;
    m_handle = mpg123Ready() ? mpg123_new(nullptr, &error) : nullptr;
    if (!m_handle)
        return false;
    mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    // libmpg123 takes the path as the system's calls do: UTF-8 on Windows, which it opens
    // by the wide calls.
    if (mpg123_open(m_handle, pathBytes(path).constData()) != MPG123_OK ||
        mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
        channels <= 0)
        return false;
    // One format for the whole recording: 16-bit samples at its rate and channels.
    mpg123_format_none(m_handle);
    mpg123_format(m_handle, rate, channels, MPG123_ENC_SIGNED_16);
    m_format.rate = int(rate);
    m_format.channels = channels;
    m_lastFrame = lengthMs * rate / 1000;
    return true;
}

void Mp3Decoder::seekMs(qint64 ms)
{
    // The first frame at or after the place: the place of a frame is said in whole milliseconds
    // rounded down, so a place moved to is said back as that very place, never a millisecond
    // before it (where the sentence before a sentence's start would be lit).
    const qint64 frame = std::clamp<qint64>((ms * m_format.rate + 999) / 1000, 0, m_lastFrame);
    const off_t reached = mpg123_seek(m_handle, off_t(frame), SEEK_SET);
    m_frame = reached < 0 ? 0 : qint64(reached);
    m_finished = m_frame >= m_lastFrame;
}

qint64 Mp3Decoder::read(char *data, qint64 size)
{
    const int frameBytes = m_format.bytesPerFrame();
    size = std::min(size - size % frameBytes, (m_lastFrame - m_frame) * frameBytes);
    qint64 given = 0;
    while (given < size && !m_finished) {
        size_t done = 0;
        const int result = mpg123_read(m_handle, reinterpret_cast<unsigned char *>(data + given),
                                       size_t(size - given), &done);
        given += qint64(done);
        if (result == MPG123_DONE ||
            (result != MPG123_OK && result != MPG123_NEW_FORMAT && done == 0))
            m_finished = true;
    }
    m_frame += given / frameBytes;
    if (m_frame >= m_lastFrame)
        m_finished = true;
    return given;
}
