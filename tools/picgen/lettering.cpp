// Lettering pictures and button faces. All lettering is drawn from font
// outlines, so it is smooth at any size and free of colour fringes.
#include "paint.h"
#include "pictures.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <algorithm>

namespace {
const QString kHeavyItalicSerif = QStringLiteral("URW Bookman");
const QString kScript = QStringLiteral("Z003");
const QString kSans = QStringLiteral("Liberation Sans");

struct LetterStyle
{
    QColor from; // colour at the left end of the lettering
    QColor to;   // colour at the right end
    QColor rim;  // thin outline round each letter (transparent for none)
    double rimWidth = 0;
    QColor shadow; // drop shadow colour
    QPointF shadowOffset;
    int shadowBlur = 3;
    bool gloss = true; // soft light on the upper half of the letters
};

// Paints already fitted lettering: shadow, rim, horizontal colour run, gloss.
void paintLettering(QPainter &p, const QPainterPath &text, const LetterStyle &s)
{
    QPainterPathStroker stroker;
    stroker.setWidth(2 * s.rimWidth);
    stroker.setJoinStyle(Qt::RoundJoin);
    const QPainterPath outer = s.rimWidth > 0 ? stroker.createStroke(text).united(text) : text;
    if (s.shadow.alpha() > 0)
        softShadow(p, outer, s.shadowOffset, s.shadowBlur, s.shadow);
    if (s.rimWidth > 0)
        p.fillPath(outer, s.rim);
    const QRectF r = text.boundingRect();
    QLinearGradient run(r.left(), 0, r.right(), 0);
    run.setColorAt(0, s.from);
    run.setColorAt(1, s.to);
    p.fillPath(text, run);
    if (s.gloss) {
        QLinearGradient light(0, r.top(), 0, r.bottom());
        light.setColorAt(0, QColor(255, 255, 255, 95));
        light.setColorAt(0.45, QColor(255, 255, 255, 20));
        light.setColorAt(0.55, QColor(0, 0, 0, 0));
        light.setColorAt(1, QColor(0, 0, 0, 45));
        p.fillPath(text, light);
    }
}

// Lettering pictures lie on a background picture: their ground is the very
// part of that background they cover, so no box edge shows.
QImage groundFor(const QImage &background, QPoint at, QSize size)
{
    return cropOf(background, at, size);
}

// The background picture at the drawing scale, drawn once for each scale.
const QImage &plainBackground()
{
    static QImage backgrounds[3];
    QImage &bg = backgrounds[drawingScale()];
    if (bg.isNull())
        bg = drawBackground(QSize(1046, 785));
    return bg;
}

// Yellow face lettering with a crisp dark shadow, so it reads on the gradient.
void paintFaceLabel(QPainter &p, const QPainterPath &text)
{
    p.fillPath(text.translated(1.2, 1.2), QColor(0x6A, 0x1E, 0x00, 170));
    QLinearGradient y(0, text.boundingRect().top(), 0, text.boundingRect().bottom());
    y.setColorAt(0, QColor(0xFF, 0xFF, 0x8A));
    y.setColorAt(0.5, QColor(0xFF, 0xF5, 0x2A));
    y.setColorAt(1, QColor(0xFF, 0xD8, 0x10));
    p.fillPath(text, y);
}

// The common face: red-orange to orange, light top and left, dark right and bottom.
QImage faceGround(QSize size)
{
    QImage img = canvas(size);
    QPainter p(&img);
    const int w = size.width(), h = size.height();
    QLinearGradient run(0, 0, w, 0);
    run.setColorAt(0, QColor(0xD9, 0x2E, 0x0C));
    run.setColorAt(1, QColor(0xF7, 0x92, 0x1E));
    p.fillRect(QRect(QPoint(0, 0), size), run);
    QLinearGradient sheen(0, 0, 0, h);
    sheen.setColorAt(0, QColor(255, 255, 255, 70));
    sheen.setColorAt(0.48, QColor(255, 255, 255, 12));
    sheen.setColorAt(0.52, QColor(0, 0, 0, 0));
    sheen.setColorAt(1, QColor(0x50, 0x10, 0x00, 50));
    p.fillRect(QRect(QPoint(0, 0), size), sheen);
    // raised edge: two pixels each side
    const QColor light1(0xFF, 0xE6, 0xB0), light2(0xFF, 0xBE, 0x78);
    const QColor dark1(0x4A, 0x18, 0x02), dark2(0x8E, 0x34, 0x08);
    p.fillRect(0, 0, w, 1, light1);
    p.fillRect(0, 0, 1, h, light1);
    p.fillRect(1, 1, w - 2, 1, light2);
    p.fillRect(1, 1, 1, h - 2, light2);
    p.fillRect(0, h - 1, w, 1, dark1);
    p.fillRect(w - 1, 0, 1, h, dark1);
    p.fillRect(1, h - 2, w - 2, 1, dark2);
    p.fillRect(w - 2, 1, 1, h - 2, dark2);
    return img;
}
} // namespace

QImage drawTitleLine(QSize size, const QString &text, const QColor &from, const QColor &to,
                     QPoint placeOnTitle, int visibleRows)
{
    QImage img = groundFor(plainBackground(), placeOnTitle, size);
    QPainter p(&img);
    prepare(p);
    const QFont font = pixelFont(kHeavyItalicSerif, 96, QFont::DemiBold, true);
    const QRectF box(10, 6, size.width() - 24, visibleRows - 22);
    const QPainterPath path = fittedText(text, font, box, 10.0);
    LetterStyle s{from,          to, QColor(0xFF, 0xF8, 0xD8), 1.6, QColor(0x30, 0x10, 0x00, 150),
                  QPointF(4, 5), 5};
    paintLettering(p, path, s);
    return img;
}

QImage drawCredit(QSize size)
{
    // The credit lies on the orange floor of the title picture.
    QImage img = canvas(size, Colours::orange);
    QPainter p(&img);
    prepare(p);
    const QFont font = pixelFont(kScript, 26, QFont::Normal, true);
    const QPainterPath path = fittedText(QStringLiteral("Soravin English Studio"), font,
                                         QRectF(6, 5, size.width() - 12, 26));
    LetterStyle s{QColor(0xFF, 0xF6, 0xCC),      QColor(0xFF, 0xE8, 0xA0), QColor(), 0,
                  QColor(0x3A, 0x10, 0x00, 200), QPointF(1.6, 1.8),        2,        false};
    paintLettering(p, path, s);
    return img;
}

QImage drawMenuBanner(QSize size)
{
    static QImage menuBackgrounds[3];
    QImage &menuBg = menuBackgrounds[drawingScale()];
    if (menuBg.isNull())
        menuBg = drawMenuBackground(QSize(1046, 633));
    QImage img = groundFor(menuBg, QPoint(144, 8), size);
    QPainter p(&img);
    prepare(p);
    const QFont font = pixelFont(kHeavyItalicSerif, 80, QFont::DemiBold, true);
    const QPainterPath path =
        fittedText(QStringLiteral("MENU"), font, QRectF(12, 8, size.width() - 26, 44), 10.0);
    LetterStyle s{QColor(0xC8, 0x1E, 0x06),
                  QColor(0x4A, 0x16, 0x04),
                  QColor(0xFF, 0xE0, 0x9A),
                  1.2,
                  QColor(0xFF, 0xF0, 0xB0, 200),
                  QPointF(3, 3),
                  3};
    paintLettering(p, path, s);
    return img;
}

QImage drawSectionTitle(QSize size, const QString &text, QPoint placeOnBackground, int visibleRows)
{
    QImage img = groundFor(plainBackground(), placeOnBackground, size);
    QPainter p(&img);
    prepare(p);
    const QFont font = pixelFont(kSans, 64, QFont::Bold);
    const QRectF box(6, 8, size.width() - 16, visibleRows - 22);
    const QPainterPath path = fittedText(text, font, box, 10.0);
    LetterStyle s{QColor(0xE0, 0x16, 0x0A),
                  QColor(0x52, 0x1A, 0x06),
                  QColor(),
                  0,
                  QColor(0x20, 0x08, 0x00, 170),
                  QPointF(3, 3),
                  3};
    paintLettering(p, path, s);
    return img;
}

namespace {
// Reading titles are lettered from their left edge, so that switching texts
// leaves the lettering where it was; the right margin keeps the shadow in view.
constexpr double kTitleLeft = 6, kTitleRightMargin = 10, kTitleTop = 8, kTitleBottomMargin = 22;

QFont titleSetFont()
{
    return pixelFont(kSans, 64, QFont::Bold);
}

// The largest scale of the title font at which every title of the set fits
// the part of its picture that its control shows.
double sharedTitleScale(const std::vector<TitleInSet> &set, int visibleRows)
{
    const QFont font = titleSetFont();
    const double capHeight = QFontMetricsF(font).capHeight();
    double scale = (visibleRows - kTitleTop - kTitleBottomMargin) / capHeight;
    for (const TitleInSet &member : set) {
        QPainterPath path;
        path.addText(0, 0, font, member.text);
        const double room = member.visibleWidth - kTitleLeft - kTitleRightMargin;
        scale = std::min(scale, room / path.boundingRect().width());
    }
    return scale;
}
} // namespace

QImage drawTitleFromSet(QSize size, const QString &text, const std::vector<TitleInSet> &set,
                        QPoint placeOnBackground, int visibleRows)
{
    QImage img = groundFor(plainBackground(), placeOnBackground, size);
    QPainter p(&img);
    prepare(p);
    const QFont font = titleSetFont();
    const double scale = sharedTitleScale(set, visibleRows);
    const double capHeight = QFontMetricsF(font).capHeight() * scale;
    QPainterPath path;
    path.addText(0, 0, font, text);
    QTransform t;
    // The capitals sit centred in the rows the control shows, above the shadow.
    const double middle = kTitleTop + (visibleRows - kTitleTop - kTitleBottomMargin) / 2.0;
    t.translate(kTitleLeft - path.boundingRect().left() * scale, middle + capHeight / 2.0);
    t.scale(scale, scale);
    LetterStyle s{QColor(0xE0, 0x16, 0x0A),
                  QColor(0x52, 0x1A, 0x06),
                  QColor(),
                  0,
                  QColor(0x20, 0x08, 0x00, 170),
                  QPointF(3, 3),
                  3};
    paintLettering(p, t.map(path), s);
    return img;
}

// A face is a little larger than its button, which centres it and clips it. The whole face,
// frame and lettering, is drawn in the part that the button shows; the spare pixels around
// it carry on the colour of the frame's outer edge beside them.
QImage drawFace(QSize size, const QRect &shown, const QString &label)
{
    QImage part = faceGround(shown.size());
    QPainter p(&part);
    prepare(p);
    const double px = shown.height() * 0.56;
    const QFont font = pixelFont(kSans, px, QFont::Bold);
    const QRectF box(8, 3, shown.width() - 17, shown.height() - 7);
    paintFaceLabel(p, fittedText(label, font, box));
    p.end();
    return extendedFrom(part, size, shown.topLeft());
}

QImage drawModuleFace(QSize size, const QRect &shown)
{
    QImage part = faceGround(shown.size());
    QPainter p(&part);
    prepare(p);
    const QFont font = pixelFont(kHeavyItalicSerif, 27, QFont::DemiBold, true);
    const QPainterPath text = fittedText(QStringLiteral("Výukový modul"), font,
                                         QRectF(10, 4, shown.width() - 21, shown.height() - 9));
    softShadow(p, text, QPointF(1.5, 1.5), 2, QColor(0x40, 0x10, 0x00, 190));
    p.strokePath(text,
                 QPen(QColor(0x3A, 0x12, 0x00), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    paintFaceLabel(p, text);
    p.end();
    return extendedFrom(part, size, shown.topLeft());
}
