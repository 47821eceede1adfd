#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// Bytes in an encoding the system converts, named as the C library's converter names it
// ("CP1250", "ISO-8859-2", "MAC-CENTRALEUROPE", "UTF-16LE"): the text, or nothing when a byte
// has no character there or the encoding is not known. On Windows the system's own conversion
// does it; a byte that one system's table leaves out is left out by the other's as well, so
// the same bytes give the same text on both.
std::optional<QString> decodeWithSystem(const char *encoding, QByteArrayView bytes);
