#pragma once

#include <QByteArray>
#include <QString>

// A recording decoded (Mp3Decoder) and brought to another rate, mono, as 16-bit samples: the
// channels are averaged and resampled through a windowed-sinc low-pass, so that what lies
// above the new band does not fold into the speech. Empty when it cannot be decoded.
QByteArray decodedMono(const QString &path, qint64 lengthMs, int rate);

// Mono 16-bit samples at a rate as a WAV file.
QByteArray waveFile(const QByteArray &samples, int rate);
