#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>

// A picture kept ready to paint: its pixels as the screen's pixmaps hold them, behind a small
// header, so that it is shown straight from the program's own file with no decoding and no
// copy. The build makes one from a picture file for each picture the title window shows.
//
// Layout (little-endian): the 8-byte magic, then width, height, bytes per line and the QImage
// format as 32-bit numbers, then 8 bytes of padding, then the lines; the header is 32 bytes,
// so the lines stay as aligned as the data.
namespace ReadyPicture {

inline constexpr char magic[8] = {'S', 'R', 'V', 'R', 'E', 'A', 'D', 'Y'};
inline constexpr qsizetype headerSize = 32;

// The ready form of a decoded picture.
QByteArray encode(const QImage &image);

// The picture over the bytes, sharing them: they must outlive every copy of the image. A null
// image when the bytes are not a whole ready picture. Bytes that are not aligned for the
// format's pixels are copied.
QImage view(const uchar *data, qsizetype size);

} // namespace ReadyPicture
