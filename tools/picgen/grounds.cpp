// The window backgrounds: the common yellow-to-orange background, the title
// window's picture with its flag and graduation cap, the menu background and
// the Speaking menu's picture with its computer.
#include "paint.h"
#include "pictures.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

namespace {
constexpr int kYellowUntil = 190;
constexpr int kOrangeFrom = 590;

double ease(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Fills a picture row by row between two flat colours.
QImage verticalBlend(QSize size, const QColor &top, const QColor &bottom, int from, int until)
{
    QImage img = canvas(size, top);
    QPainter p(&img);
    // one colour to each row of the picture's pixels, whatever the drawing scale
    const double ratio = img.devicePixelRatio();
    for (int row = 0; row < img.height(); ++row) {
        const double y = row / ratio;
        p.fillRect(QRectF(0, y, size.width(), 1 / ratio),
                   mix(top, bottom, ease((y - from) / (until - from))));
    }
    return img;
}

// ---- the flag of the USA, waving on its pole ----

QImage flatFlag(QSize size)
{
    QImage img = canvas(size, Qt::white);
    QPainter p(&img);
    prepare(p);
    const double h = size.height(), w = size.width(), stripe = h / 13.0;
    const QColor red(0xB2, 0x22, 0x34), blue(0x3C, 0x3B, 0x6E);
    for (int i = 0; i < 13; i += 2)
        p.fillRect(QRectF(0, i * stripe, w, stripe), red);
    const QRectF canton(0, 0, w * 0.4, stripe * 7);
    p.fillRect(canton, blue);
    const double r = h * 0.0616 / 2 * 1.15;
    QPainterPath star;
    for (int k = 0; k < 10; ++k) {
        const double a = -M_PI / 2 + k * M_PI / 5, rr = (k % 2) ? r * 0.382 : r;
        const QPointF pt(rr * std::cos(a), rr * std::sin(a));
        k ? star.lineTo(pt) : star.moveTo(pt);
    }
    star.closeSubpath();
    for (int row = 0; row < 9; ++row) {
        const int count = row % 2 ? 5 : 6;
        for (int c = 0; c < count; ++c) {
            const double x = canton.width() / 12.0 * (2 * c + 1 + (row % 2));
            const double y = canton.height() / 10.0 * (row + 1);
            p.fillPath(star.translated(x, y), Qt::white);
        }
    }
    return img;
}

// Bends the flat flag into waves, with light and shade across the folds.
void drawWavingFlag(QPainter &p, const QRectF &cloth)
{
    const int ss = 4;
    const QImage src = flatFlag(QSize(760, 400));
    const double amp = 5.5;
    const QSize layerSize(int(cloth.width() * ss), int((cloth.height() + 4 * amp) * ss));
    QImage layer(layerSize, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    const double ch = cloth.height() * ss;
    for (int x = 0; x < layerSize.width(); ++x) {
        const double u = double(x) / layerSize.width();
        const double phase = 2 * M_PI * (u * 1.35) - 0.6;
        const double off = amp * ss * (0.25 + u) * std::sin(phase);
        const double light = 1.0 + 0.28 * std::cos(phase) * (0.3 + u);
        // the cloth shortens a little in the folds
        const double top = 2 * amp * ss + off;
        for (int y = 0; y < layerSize.height(); ++y) {
            const double v = (y - top) / ch;
            if (v < 0 || v >= 1)
                continue;
            const QRgb s = src.pixel(int(u * src.width()), int(v * src.height()));
            auto f = [&](int c) { return std::clamp(int(c * light), 0, 255); };
            layer.setPixel(x, y, qRgba(f(qRed(s)), f(qGreen(s)), f(qBlue(s)), 255));
        }
    }
    const int ratio = int(p.device()->devicePixelRatio());
    QImage small =
        layer.scaled(layerSize * ratio / ss, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    small.setDevicePixelRatio(ratio);
    p.drawImage(QPointF(cloth.left(), cloth.top() - 2 * amp), small);
}

void drawFlagOnPole(QPainter &p)
{
    const QRectF pole(44, 306, 8, 480);
    QLinearGradient metal(pole.left(), 0, pole.right(), 0);
    metal.setColorAt(0, QColor(0x6E, 0x70, 0x74));
    metal.setColorAt(0.35, QColor(0xE4, 0xE6, 0xEA));
    metal.setColorAt(1, QColor(0x55, 0x57, 0x5B));
    softShadow(p, QPainterPath([&] {
                   QPainterPath s;
                   s.addRect(pole);
                   return s;
               }()),
               QPointF(4, 2), 4, QColor(0x70, 0x30, 0x00, 110));
    p.fillRect(pole, metal);
    QRadialGradient ball(QPointF(46, 298), 9);
    ball.setColorAt(0, QColor(0xFF, 0xF2, 0xB0));
    ball.setColorAt(0.5, QColor(0xD9, 0xA5, 0x2B));
    ball.setColorAt(1, QColor(0x8A, 0x5E, 0x10));
    p.setPen(Qt::NoPen);
    p.setBrush(ball);
    p.drawEllipse(QPointF(48, 300), 7.5, 7.5);
    drawWavingFlag(p, QRectF(52, 326, 158, 90));
    // ties holding the cloth to the pole
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.6));
    p.drawLine(QPointF(50, 330), QPointF(55, 330));
    p.drawLine(QPointF(50, 410), QPointF(55, 410));
}

// ---- the graduation cap on its pile of books, with the diploma ----

void drawBook(QPainter &p, const QRectF &r, const QColor &cover, double angle)
{
    p.save();
    p.translate(r.center());
    p.rotate(angle);
    const QRectF b(-r.width() / 2, -r.height() / 2, r.width(), r.height());
    QPainterPath body;
    body.addRoundedRect(b, 5, 5);
    softShadow(p, body, QPointF(3, 4), 5, QColor(0x60, 0x20, 0x00, 120));
    QLinearGradient g(0, b.top(), 0, b.bottom());
    g.setColorAt(0, cover.lighter(135));
    g.setColorAt(0.45, cover);
    g.setColorAt(1, cover.darker(150));
    p.fillPath(body, g);
    // page block at the right end
    const double cov = std::max(3.0, r.height() * 0.11);
    const QRectF pages(b.right() - r.width() * 0.28, b.top() + cov, r.width() * 0.28 - 3,
                       b.height() - 2 * cov);
    QLinearGradient pg(0, pages.top(), 0, pages.bottom());
    pg.setColorAt(0, QColor(0xFF, 0xFB, 0xEE));
    pg.setColorAt(1, QColor(0xE6, 0xDC, 0xC2));
    p.fillRect(pages, pg);
    p.setPen(QPen(QColor(0xC8, 0xBC, 0xA0), 0.8));
    for (double y = pages.top() + 3; y < pages.bottom() - 1; y += 3)
        p.drawLine(QPointF(pages.left() + 2, y), QPointF(pages.right(), y));
    // gold bands on the spine
    p.setPen(Qt::NoPen);
    const QColor gold(0xE9, 0xC0, 0x4A);
    for (double x : {b.left() + 18, b.left() + 26, pages.left() - 26})
        p.fillRect(QRectF(x, b.top() + 2, 3, b.height() - 4), gold);
    p.fillRect(QRectF(b.left() + 40, b.center().y() - 4, pages.left() - b.left() - 76, 8),
               withAlpha(gold, 200));
    p.setPen(QPen(cover.darker(220), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);
    p.restore();
}

void drawDiploma(QPainter &p)
{
    const QPointF lower(700, 596), upper(770, 452);
    const double thick = 30;
    const QLineF axis(lower, upper);
    const double angle = axis.angle();
    p.save();
    p.translate(lower);
    p.rotate(-angle);
    const double len = axis.length();
    QPainterPath roll;
    roll.addRoundedRect(QRectF(0, -thick / 2, len, thick), 6, 6);
    softShadow(p, roll, QPointF(-4, 6), 5, QColor(0x60, 0x20, 0x00, 110));
    QLinearGradient g(0, -thick / 2, 0, thick / 2);
    g.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    g.setColorAt(0.4, QColor(0xF6, 0xF3, 0xEA));
    g.setColorAt(1, QColor(0xC9, 0xC2, 0xB0));
    p.fillPath(roll, g);
    p.setPen(QPen(QColor(0x9C, 0x94, 0x80), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roll);
    // rolled end with its spiral
    p.setBrush(QColor(0xF2, 0xEE, 0xE2));
    p.drawEllipse(QPointF(len, 0), 7, thick / 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xB0, 0xA8, 0x94), 1));
    p.drawEllipse(QPointF(len, 0), 4, thick / 3.4);
    p.drawEllipse(QPointF(len, 0), 1.8, thick / 8);
    // red ribbon round the middle, with a bow and two tails
    const double mid = len * 0.5;
    const QColor red(0xC8, 0x10, 0x1E), dark(0x7A, 0x05, 0x0E);
    p.setPen(Qt::NoPen);
    QLinearGradient rg(0, -thick / 2, 0, thick / 2);
    rg.setColorAt(0, red.lighter(140));
    rg.setColorAt(1, dark);
    p.fillRect(QRectF(mid - 5, -thick / 2, 10, thick), rg);
    auto loop = [&](double dir) {
        QPainterPath l;
        l.moveTo(mid, -thick / 2);
        l.cubicTo(mid + dir * 26, -thick / 2 - 30, mid + dir * 34, -thick / 2 + 4, mid, -thick / 2);
        return l;
    };
    for (double dir : {-1.0, 1.0}) {
        p.setBrush(red);
        p.setPen(QPen(dark, 1.2));
        p.drawPath(loop(dir));
        QPainterPath tail;
        tail.moveTo(mid, -thick / 2);
        tail.cubicTo(mid + dir * 10, -thick / 2 - 8, mid + dir * 22, -thick / 2 - 30,
                     mid + dir * 14, -thick / 2 - 46);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(red, 5, Qt::SolidLine, Qt::FlatCap));
        p.drawPath(tail);
    }
    p.setPen(QPen(dark, 1));
    p.setBrush(red.darker(110));
    p.drawEllipse(QPointF(mid, -thick / 2), 5, 4);
    p.restore();
}

void drawCapOnBooks(QPainter &p)
{
    // soft shadow of the whole pile on the floor
    QPainterPath floorShadow;
    floorShadow.addEllipse(QPointF(820, 603), 175, 9);
    softShadow(p, floorShadow, QPointF(0, 0), 8, QColor(0x70, 0x25, 0x00, 120));

    drawBook(p, QRectF(676, 546, 284, 54), QColor(0x1C, 0x4C, 0xA6), 0);
    drawBook(p, QRectF(700, 501, 252, 46), QColor(0x2F, 0x74, 0xD6), -1.6);
    drawBook(p, QRectF(688, 462, 240, 40), QColor(0x15, 0x3B, 0x80), 1.4);

    // mortarboard: the skull cap, then the square board in perspective
    QPainterPath skull;
    skull.moveTo(748, 424);
    skull.lineTo(880, 420);
    skull.quadTo(884, 452, 874, 466);
    skull.quadTo(812, 478, 752, 466);
    skull.quadTo(744, 450, 748, 424);
    softShadow(p, skull, QPointF(2, 4), 4, QColor(0, 0, 0, 120));
    QLinearGradient sk(748, 0, 884, 0);
    sk.setColorAt(0, QColor(0x2A, 0x2A, 0x2E));
    sk.setColorAt(0.5, QColor(0x16, 0x16, 0x1A));
    sk.setColorAt(1, QColor(0x05, 0x05, 0x06));
    p.fillPath(skull, sk);

    const QPointF left(686, 416), top(818, 366), right(968, 400), bottom(838, 446);
    QPainterPath edge; // the board's thickness
    edge.moveTo(left);
    edge.lineTo(bottom);
    edge.lineTo(right);
    edge.lineTo(right + QPointF(0, 6));
    edge.lineTo(bottom + QPointF(0, 6));
    edge.lineTo(left + QPointF(0, 6));
    edge.closeSubpath();
    softShadow(p, edge, QPointF(3, 6), 6, QColor(0, 0, 0, 110));
    p.fillPath(edge, QColor(0x0A, 0x0A, 0x0C));
    QPainterPath board;
    board.moveTo(left);
    board.lineTo(top);
    board.lineTo(right);
    board.lineTo(bottom);
    board.closeSubpath();
    QLinearGradient bg(left, right);
    bg.setColorAt(0, QColor(0x3A, 0x3A, 0x40));
    bg.setColorAt(0.55, QColor(0x1C, 0x1C, 0x20));
    bg.setColorAt(1, QColor(0x0C, 0x0C, 0x0E));
    p.fillPath(board, bg);
    p.setPen(QPen(QColor(0x55, 0x55, 0x5C), 1));
    p.drawLine(left, top);
    p.drawLine(top, right);

    // tassel: button in the middle, cord to the right corner, golden tassel
    const QPointF button(826, 406);
    const QColor gold(0xF2, 0xC2, 0x2E), goldDark(0xA6, 0x76, 0x08);
    QPainterPath cord;
    cord.moveTo(button);
    cord.quadTo(QPointF(900, 398), right + QPointF(-6, 4));
    cord.quadTo(right + QPointF(2, 30), right + QPointF(-4, 56));
    p.setPen(QPen(gold, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cord);
    QPainterPath tassel;
    const QPointF t0 = right + QPointF(-4, 54);
    tassel.moveTo(t0 + QPointF(-4, 0));
    tassel.lineTo(t0 + QPointF(4, 0));
    tassel.lineTo(t0 + QPointF(9, 40));
    tassel.lineTo(t0 + QPointF(-9, 40));
    tassel.closeSubpath();
    QLinearGradient tg(t0.x() - 9, 0, t0.x() + 9, 0);
    tg.setColorAt(0, goldDark);
    tg.setColorAt(0.4, gold.lighter(120));
    tg.setColorAt(1, goldDark);
    p.fillPath(tassel, tg);
    p.setPen(QPen(goldDark, 0.8));
    for (int k = -3; k <= 3; ++k)
        p.drawLine(t0 + QPointF(k * 0.9, 6), t0 + QPointF(k * 2.4, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(goldDark);
    p.drawRoundedRect(QRectF(t0.x() - 5, t0.y() - 2, 10, 7), 2, 2);
    QRadialGradient bt(button - QPointF(1, 1), 6);
    bt.setColorAt(0, gold.lighter(140));
    bt.setColorAt(1, goldDark);
    p.setBrush(bt);
    p.drawEllipse(button, 6, 4);

    drawDiploma(p);
}

// ---- the Speaking menu's clip-art computer ----

// Everything on the desk is drawn in one oblique view: fronts face the viewer flat, and what
// lies further back runs up and to the right, kDepth per unit of depth.
const QPointF kDepth(0.5, -0.36);

// A box in that view: its front face, and its top and right side going back depth units.
struct Block
{
    QRectF front;
    double depth;

    QPointF back(QPointF at) const { return at + kDepth * depth; }
    QPainterPath frontFace() const
    {
        QPainterPath f;
        f.addRect(front);
        return f;
    }
    QPainterPath top() const
    {
        QPainterPath t;
        t.moveTo(front.topLeft());
        t.lineTo(front.topRight());
        t.lineTo(back(front.topRight()));
        t.lineTo(back(front.topLeft()));
        t.closeSubpath();
        return t;
    }
    QPainterPath side() const
    {
        QPainterPath s;
        s.moveTo(front.topRight());
        s.lineTo(back(front.topRight()));
        s.lineTo(back(front.bottomRight()));
        s.lineTo(front.bottomRight());
        s.closeSubpath();
        return s;
    }
    QPainterPath whole() const { return frontFace().united(top()).united(side()); }
};

void drawBlock(QPainter &p, const Block &b, const QColor &front, const QColor &edge)
{
    p.setPen(QPen(edge, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(front.lighter(112));
    p.drawPath(b.top());
    p.setBrush(front.darker(118));
    p.drawPath(b.side());
    p.setBrush(front);
    p.drawPath(b.frontFace());
}

void drawComputer(QPainter &p)
{
    const QColor case1(0xD9, 0xDB, 0xDE), case2(0x9A, 0x9E, 0xA4), edge(0x4A, 0x4E, 0x55);
    const QColor shadow(0x70, 0x28, 0x00, 110);

    // the desk: a light top on dark metal legs
    const Block desk{QRectF(10, 486, 316, 12), 92};
    const QColor metal(0x4A, 0x4C, 0x52);
    p.setPen(Qt::NoPen);
    p.setBrush(metal.darker(120));
    p.drawRect(QRectF(desk.back(desk.front.bottomRight()).x() - 12, 465, 9, 200));
    softShadow(p, desk.whole(), QPointF(5, 6), 6, shadow);
    for (double x : {18.0, 306.0})
        p.fillRect(QRectF(x, 498, 12, 200), metal);
    const QColor laminate(0xEE, 0xE2, 0xCC);
    p.setPen(QPen(edge, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(laminate);
    p.drawPath(desk.top());
    p.setBrush(laminate.darker(135));
    p.drawPath(desk.side());
    p.setBrush(laminate.darker(118));
    p.drawPath(desk.frontFace());

    // the tower, standing on the desk to the right of the monitor
    const Block tower{QRectF(240, 310, 60, 156), 36};
    softShadow(p, tower.whole(), QPointF(6, 2), 6, shadow);
    drawBlock(p, tower, case1, edge);
    p.setBrush(QColor(0x50, 0x54, 0x5A));
    p.setPen(QPen(edge, 1));
    p.drawRoundedRect(QRectF(248, 324, 44, 10), 2, 2);
    p.drawRoundedRect(QRectF(248, 342, 44, 10), 2, 2);
    p.setPen(QPen(case2.darker(120), 1));
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(250, 376 + i * 8), QPointF(290, 376 + i * 8));
    p.setPen(QPen(edge, 1));
    p.setBrush(QColor(0x3C, 0xD0, 0x4A));
    p.drawEllipse(QPointF(270, 444), 5, 5);

    // the monitor with its glowing yellow screen, on its foot behind the keyboard
    const Block foot{QRectF(96, 456, 72, 6), 22};
    const Block neck{QRectF(120, 428, 24, 30), 6};
    const Block monitor{QRectF(40, 298, 184, 134), 12};
    softShadow(p, monitor.whole().united(foot.whole()), QPointF(6, 4), 6, shadow);
    drawBlock(p, foot, case2, edge);
    drawBlock(p, neck, case2, edge);
    drawBlock(p, monitor, case1, edge);
    const QRectF screen = monitor.front.adjusted(12, 12, -12, -18);
    QRadialGradient glow(screen.center() - QPointF(20, 16), 120);
    glow.setColorAt(0, QColor(0xFF, 0xFF, 0xE0));
    glow.setColorAt(0.45, QColor(0xFF, 0xF4, 0x5A));
    glow.setColorAt(1, QColor(0xF2, 0xC4, 0x10));
    p.setPen(QPen(edge, 1.2));
    p.setBrush(glow);
    p.drawRoundedRect(screen, 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 90));
    QPainterPath gloss;
    gloss.moveTo(screen.topLeft() + QPointF(4, 4));
    gloss.lineTo(screen.topLeft() + QPointF(90, 4));
    gloss.lineTo(screen.topLeft() + QPointF(30, 70));
    gloss.lineTo(screen.topLeft() + QPointF(4, 70));
    gloss.closeSubpath();
    p.drawPath(gloss);
    p.setBrush(QColor(0x3C, 0xD0, 0x4A));
    p.drawEllipse(QPointF(monitor.front.right() - 10, monitor.front.bottom() - 8), 2.5, 2.5);

    // the keyboard, lying flat at the front of the desk
    const Block keyboard{QRectF(36, 478, 170, 5), 34};
    softShadow(p, keyboard.whole(), QPointF(3, 3), 4, shadow);
    drawBlock(p, keyboard, case1, edge);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8A, 0x8E, 0x95));
    const int rows = 4, keys = 14;
    for (int row = 0; row < rows; ++row) {
        const double d0 = 4 + (rows - 1 - row) * 7.2;
        for (int k = 0; k < keys; ++k) {
            const QPointF corner =
                keyboard.front.topLeft() + QPointF(4 + k * 11.6, 0) + kDepth * d0;
            QPainterPath key;
            key.moveTo(corner);
            key.lineTo(corner + QPointF(9.4, 0));
            key.lineTo(corner + QPointF(9.4, 0) + kDepth * 5.4);
            key.lineTo(corner + kDepth * 5.4);
            key.closeSubpath();
            p.drawPath(key);
        }
    }

    // the yellow mouse mat in front of the tower, the mouse on it, and its cable from the
    // back of the tower's side round to the mouse
    const Block mat{QRectF(254, 483.5, 64, 1.5), 18};
    softShadow(p, mat.whole(), QPointF(2, 3), 3, QColor(0x70, 0x28, 0x00, 90));
    drawBlock(p, mat, QColor(0xFF, 0xE1, 0x2E), QColor(0xB8, 0x8A, 0x00));
    const QPointF plug = tower.front.bottomRight() + kDepth * 28 + QPointF(0, -14);
    const QPointF mouse(290, 478);
    QPainterPath cable;
    cable.moveTo(plug);
    cable.cubicTo(plug + QPointF(16, 2), QPointF(344, 462), QPointF(326, 470));
    cable.cubicTo(QPointF(312, 476), mouse + QPointF(10, -9), mouse + QPointF(0, -5));
    p.setPen(QPen(edge, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cable);
    p.setBrush(QColor(0x50, 0x54, 0x5A));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(plug.x() - 1, plug.y() - 3, 3, 6));
    QRadialGradient mg(mouse + QPointF(-3, -3), 12);
    mg.setColorAt(0, QColor(0xF4, 0xF5, 0xF7));
    mg.setColorAt(1, case2);
    p.setPen(QPen(edge, 1.2));
    p.setBrush(mg);
    p.drawEllipse(mouse, 10, 6);
    p.drawLine(mouse + QPointF(0, -6), mouse + QPointF(0, -1));
}
} // namespace

QColor backgroundRow(int y)
{
    return mix(Colours::lightYellow, Colours::orange,
               ease(double(y - kYellowUntil) / (kOrangeFrom - kYellowUntil)));
}

QImage drawBackground(QSize size)
{
    return verticalBlend(size, Colours::lightYellow, Colours::orange, kYellowUntil, kOrangeFrom);
}

QImage drawTitleBackground(QSize size)
{
    QImage img = drawBackground(size);
    QPainter p(&img);
    prepare(p);
    drawFlagOnPole(p);
    drawCapOnBooks(p);
    return img;
}

QImage drawMenuBackground(QSize size)
{
    return verticalBlend(size, Colours::orange, Colours::lightYellow, 70, 460);
}

QImage drawSpeakingBackground(QSize size)
{
    QImage img = verticalBlend(size, Colours::lightYellow, Colours::orange, 120, 470);
    QPainter p(&img);
    prepare(p);
    // The window shows only the top-left 377 x 545 pixels: the computer stays inside them.
    drawComputer(p);
    return img;
}
