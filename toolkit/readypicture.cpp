/*
 * Turns an image into one flat block of bytes and back. encode() writes the header fields at fixed
 * offsets and copies the pixel lines behind them; view() reads the same offsets, checks the values
 * against the size it was given and wraps the lines where they lie. A change to the offsets in one
 * must be made in the other.
 */
#include "toolkit/readypicture.h"

#include <QtEndian>

#include <cstring>

namespace ReadyPicture {

namespace {

void putNumber(QByteArray &out, qsizetype at, quint32 value)
{
    qToLittleEndian(value, out.data() + at);
}

quint32 number(const uchar *data, qsizetype at)
{
    return qFromLittleEndian<quint32>(data + at);
}

} // namespace

QByteArray encode(const QImage &image)
{
    const qsizetype lines = image.bytesPerLine() * qsizetype(image.height());
    // Zero filling gives bytes 24 to 31, which no field uses, a fixed value.
    QByteArray out(headerSize + lines, '\0');
    std::memcpy(out.data(), magic, sizeof magic);
    putNumber(out, 8, quint32(image.width()));
    putNumber(out, 12, quint32(image.height()));
    putNumber(out, 16, quint32(image.bytesPerLine()));
    putNumber(out, 20, quint32(image.format()));
    std::memcpy(out.data() + headerSize, image.constBits(), size_t(lines));
    return out;
}

QImage view(const uchar *data, qsizetype size)
{
    if (!data || size < headerSize || std::memcmp(data, magic, sizeof magic) != 0)
        return {};
    const quint32 width = number(data, 8);
    const quint32 height = number(data, 12);
    const quint32 bytesPerLine = number(data, 16);
    const quint32 format = number(data, 20);
    if (width == 0 || height == 0 || width > 32768 || height > 32768 || format == 0 ||
        format >= QImage::NImageFormats)
        return {};
    const int depth = QImage::toPixelFormat(QImage::Format(format)).bitsPerPixel();
    // Formats of less than a byte per pixel are refused, and the lines must fit: 100 pixels of 32
    // bits need at least 400 bytes per line. The products are taken in 64 bits so that they cannot
    // wrap around.
    if (depth < 8 || bytesPerLine < quint64(width) * quint64(depth / 8) ||
        quint64(bytesPerLine) * height > quint64(size - headerSize))
        return {};
    const uchar *lines = data + headerSize;
    const QImage shared(lines, int(width), int(height), qsizetype(bytesPerLine),
                        QImage::Format(format));
    // Qt reads whole pixels; lines that are not aligned for them are read from a copy.
    if (reinterpret_cast<quintptr>(lines) % 4 != 0 || bytesPerLine % 4 != 0)
        return shared.copy();
    return shared;
}

} // namespace ReadyPicture
