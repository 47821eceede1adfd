// Shared drawing helpers of the picture generator: the module's colours,
// colour mixing, soft shadows, fonts and text outlines fitted into boxes.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace Colours {
inline const QColor lightYellow{0xFD, 0xFF, 0x4E};
inline const QColor orange{0xED, 0x67, 0x10};
inline const QColor white{0xFF, 0xFF, 0xFF};
} // namespace Colours

// Linear mix of two colours, t = 0 gives a, t = 1 gives b.
QColor mix(const QColor &a, const QColor &b, double t);
// Same colour with another alpha (0..255).
QColor withAlpha(QColor c, int alpha);

// Every picture is drawn once at its own size and once at twice its width and height, for
// screens of twice the density. The drawing scale says which: canvas() makes an image of the
// size given times the scale, whose painters still work in the picture's own pixels.
void setDrawingScale(int scale);
int drawingScale();

// A canvas of the given size (in the picture's own pixels), filled, ready for antialiased
// painting.
QImage canvas(QSize size, const QColor &fill = Colours::white);
void prepare(QPainter &p);

// Gaussian-like blur (three box passes) of a premultiplied image.
QImage blurred(const QImage &src, int radius);

// Paints a soft shadow of a shape: the shape is filled in the shadow colour,
// blurred and laid under whatever is painted next.
void softShadow(QPainter &p, const QPainterPath &shape, QPointF offset, int radius,
                const QColor &colour);

// Fonts are used at pixel sizes and always rendered without subpixel colour.
QFont pixelFont(const QString &family, double px, int weight = QFont::Normal, bool italic = false);

// Outline of a text, scaled uniformly so it fits the box, centred in it.
// The baseline is placed so the capitals sit centred vertically.
QPainterPath fittedText(const QString &text, const QFont &font, const QRectF &box,
                        double maxScale = 1.0);

// The part of a bigger picture that a smaller picture lies on.
QImage cropOf(const QImage &full, QPoint at, QSize size);

// A picture of the given size with part at the place given; every pixel outside the part
// repeats the part's nearest edge pixel. For pictures whose controls show only a part.
QImage extendedFrom(const QImage &part, QSize size, QPoint at);
