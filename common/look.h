#pragma once

#include "toolkit/tform.h"

#include <QColor>

// The module's shared look: its colours, fonts and the background picture that most
// windows lie on.
namespace Look {

inline const QColor lightYellow{0xFD, 0xFF, 0x4E};
inline const QColor yellow{0xFD, 0xFD, 0x4D};
inline const QColor paleYellow{0xFB, 0xEF, 0x9F};
inline const QColor cream{0xFD, 0xF1, 0xB0};
inline const QColor orange{0xED, 0x67, 0x10};
inline const QColor deepOrange{0xEC, 0x62, 0x0E};

inline TFontSpec arialBold(int pixelHeight)
{
    return {.family = QStringLiteral("Arial"), .pixelHeight = pixelHeight, .bold = true};
}

inline const QString backgroundPicture = QStringLiteral("background.jpg");
inline const QString backgroundDescription =
    QStringLiteral("Background: light yellow at the top, shading to orange at the bottom");

// The background picture as the first control of a window, filling its client area.
inline TControlSpec background(TImage *&image, QSize clientSize)
{
    return {.control = &image,
            .name = QStringLiteral("Image1"),
            .rect = QRect(QPoint(0, 0), clientSize),
            .picture = backgroundPicture,
            .description = backgroundDescription};
}

} // namespace Look
