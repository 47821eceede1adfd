#pragma once

#include "toolkit/designs.h"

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

inline TFontDesign arialBold(int pixelHeight)
{
    return {.family = QStringLiteral("Arial"), .pixelHeight = pixelHeight, .bold = true};
}

inline const QString backgroundPicture = QStringLiteral("background.jpg");

// The background picture as the backdrop of a window: light yellow at the top, shading to
// orange below, filling the client area. Written as Look::background({TCONTROL(Image1)}).
inline TImageDesign background(TImageDesign image)
{
    image.fillsWindow = true;
    image.picture = backgroundPicture;
    image.description =
        QStringLiteral("Background: light yellow at the top, shading to orange at the bottom");
    return image;
}

} // namespace Look
