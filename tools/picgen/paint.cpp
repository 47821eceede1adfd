/*
 * Turns shapes and text into antialiased images at the current drawing scale. That scale is one
 * shared value, read when canvas() makes an image, so it has to be set before drawing starts; the
 * image then carries it as its device pixel ratio. Helpers that touch raw pixels multiply
 * positions and sizes by that ratio, while painters go on working in the picture's own units. Text
 * becomes an outline first, which softShadow() can fill, blur and lay down before the caller
 * paints the letters over it.
 */
#include "paint.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <vector>

QColor mix(const QColor &a, const QColor &b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

namespace {
int scaleOfDrawing = 1;
} // namespace

void setDrawingScale(int scale)
{
    scaleOfDrawing = scale;
}

int drawingScale()
{
    return scaleOfDrawing;
}

QImage canvas(QSize size, const QColor &fill)
{
    // At scale 2 a size of 100 by 40 makes 200 by 80 pixels, and the ratio below keeps painter
    // coordinates at 100 by 40.
    QImage img(size * scaleOfDrawing, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(scaleOfDrawing);
    img.fill(fill);
    return img;
}

void prepare(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

namespace {
// One horizontal or vertical box pass over premultiplied ARGB pixels.
void boxPass(std::vector<float> &ch, int w, int h, int r, bool horizontal)
{
    const int n = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    std::vector<float> line(n), out(n);
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < n; ++i)
            line[i] = horizontal ? ch[l * w + i] : ch[i * w + l];
        float sum = 0;
        // Samples beyond either end repeat the end pixel, so every window holds 2r + 1 values.
        for (int i = -r; i <= r; ++i)
            sum += line[std::clamp(i, 0, n - 1)];
        for (int i = 0; i < n; ++i) {
            out[i] = sum / float(2 * r + 1);
            sum += line[std::clamp(i + r + 1, 0, n - 1)] - line[std::clamp(i - r, 0, n - 1)];
        }
        for (int i = 0; i < n; ++i)
            (horizontal ? ch[l * w + i] : ch[i * w + l]) = out[i];
    }
}
} // namespace

QImage blurred(const QImage &src, int radius)
{
    QImage img = src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(src.devicePixelRatio());
    if (radius <= 0)
        return img;
    const int w = img.width(), h = img.height();
    std::vector<float> ch[4];
    for (auto &c : ch)
        c.resize(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            ch[0][y * w + x] = qRed(row[x]);
            ch[1][y * w + x] = qGreen(row[x]);
            ch[2][y * w + x] = qBlue(row[x]);
            ch[3][y * w + x] = qAlpha(row[x]);
        }
    }
    // Three passes reach 3r pixels each way: radius 5 gives r = 2 and a reach of 6.
    const int r = std::max(1, radius / 2);
    for (auto &c : ch)
        for (int pass = 0; pass < 3; ++pass) {
            boxPass(c, w, h, r, true);
            boxPass(c, w, h, r, false);
        }
    for (int y = 0; y < h; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            auto v = [&](int k) { return std::clamp(int(std::lround(ch[k][y * w + x])), 0, 255); };
            const int a = v(3);
            // Premultiplied colour must not exceed its alpha, so each rounded channel is capped by
            // it.
            row[x] = qRgba(std::min(v(0), a), std::min(v(1), a), std::min(v(2), a), a);
        }
    }
    return img;
}

void softShadow(QPainter &p, const QPainterPath &shape, QPointF offset, int radius,
                const QColor &colour)
{
    // The margin is wider than the blur reaches; a tighter box would cut the shadow off at its
    // sides.
    const QRectF area = p.transform().map(shape).boundingRect().adjusted(
        -3 * radius - 2, -3 * radius - 2, 3 * radius + 2, 3 * radius + 2);
    const QRect box = area.toAlignedRect();
    // The shadow is blurred in the pixels of the picture it falls on.
    const int ratio = int(p.device()->devicePixelRatio());
    QImage layer(box.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        prepare(lp);
        lp.translate(-box.topLeft());
        // Combining puts the painter's transform first and the shift into the layer second.
        lp.setTransform(p.transform(), true);
        lp.fillPath(shape, colour);
    }
    layer = blurred(layer, radius * ratio);
    // The offset is given in the painter's own units.
    const QPointF shift = p.transform().map(offset) - p.transform().map(QPointF(0, 0));
    p.save();
    // The layer already contains the painter's transform, which would otherwise apply twice.
    p.resetTransform();
    p.drawImage(QPointF(box.topLeft()) + shift, layer);
    p.restore();
}

QFont pixelFont(const QString &family, double px, int weight, bool italic)
{
    QFont f(family);
    f.setPixelSize(std::max(1, int(std::lround(px))));
    f.setWeight(QFont::Weight(weight));
    f.setItalic(italic);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QPainterPath fittedText(const QString &text, const QFont &font, const QRectF &box, double maxScale)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF inkBounds = path.boundingRect();
    const QFontMetricsF fm(font);
    // Capitals are centred on their cap height so that descenders and accents
    // do not move the line.
    const double capTop = -fm.capHeight();
    // The tightest limit wins: ink 200 by 20 in a box 100 by 30 gives 0.5. The default maxScale of
    // 1 only lets text shrink.
    const double scale = std::min({maxScale, box.width() / inkBounds.width(),
                                   box.height() / std::max(inkBounds.height(), -capTop)});
    QTransform t;
    // Points are scaled first and then moved, so the offsets use scaled sizes. With cap height 20,
    // scale 0.5 and centre 15, the baseline lands at 20 and the capitals span 10 to 20.
    t.translate(box.center().x() - inkBounds.center().x() * scale,
                box.center().y() - (capTop / 2.0) * scale);
    t.scale(scale, scale);
    return t.map(path);
}

QImage cropOf(const QImage &full, QPoint at, QSize size)
{
    const int ratio = int(full.devicePixelRatio());
    QImage part = full.copy(QRect(at * ratio, size * ratio));
    part.setDevicePixelRatio(ratio);
    return part;
}

QImage extendedFrom(const QImage &part, QSize size, QPoint at)
{
    // Pixels are copied one to one, so the part must have been drawn at the current scale.
    QImage img = canvas(size);
    const QImage from = part.convertToFormat(img.format());
    const int w = from.width(), h = from.height();
    at *= int(img.devicePixelRatio());
    for (int y = 0; y < img.height(); ++y) {
        const QRgb *source =
            reinterpret_cast<const QRgb *>(from.constScanLine(std::clamp(y - at.y(), 0, h - 1)));
        QRgb *to = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            to[x] = source[std::clamp(x - at.x(), 0, w - 1)];
    }
    return img;
}
