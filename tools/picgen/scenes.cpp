// Illustrated scenes of the Writing and Speaking sections. Each scene is drawn
// in a logical space 600 units wide (and as tall as the picture's shape
// needs), at twice the output resolution, then scaled down for smooth edges.
#include "paint.h"
#include "people.h"
#include "pictures.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {
constexpr double kWidth = 600;

// ---- room parts ----

void wall(QPainter &p, const QRectF &r, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(0, r.top(), 0, r.bottom());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

// Floor with boards or tiles running towards a vanishing point.
void floorArea(QPainter &p, double top, double height, const QColor &nearC, const QColor &farC,
               double vanishX, int lines)
{
    const QRectF r(0, top, kWidth, height - top);
    QLinearGradient g(0, top, 0, height);
    g.setColorAt(0, farC);
    g.setColorAt(1, nearC);
    p.fillRect(r, g);
    p.setPen(QPen(withAlpha(nearC.darker(125), 90), 1));
    for (int i = -lines; i <= 2 * lines; ++i) {
        const double xb = vanishX + (i - lines / 2.0) * (kWidth * 2.2 / lines);
        const double xt = vanishX + (xb - vanishX) * 0.35;
        p.drawLine(QPointF(xt, top), QPointF(xb, height));
    }
    p.setPen(Qt::NoPen);
    // skirting board
    p.fillRect(QRectF(0, top - 3, kWidth, 3), farC.darker(140));
}

void ceilingLights(QPainter &p, double y, int count)
{
    for (int i = 0; i < count; ++i) {
        const double x = kWidth * (i + 0.5) / count;
        QRadialGradient g(QPointF(x, y), 70);
        g.setColorAt(0, QColor(255, 255, 240, 90));
        g.setColorAt(1, QColor(255, 255, 240, 0));
        p.fillRect(QRectF(x - 70, y - 10, 140, 70), g);
        p.fillRect(QRectF(x - 34, y - 3, 68, 6), QColor(0xFF, 0xFF, 0xF2));
    }
}

void windowPane(QPainter &p, const QRectF &r)
{
    p.fillRect(r.adjusted(-3, -3, 3, 3), QColor(0xF4, 0xF4, 0xF0));
    QLinearGradient sky(0, r.top(), 0, r.bottom());
    sky.setColorAt(0, QColor(0x8E, 0xC9, 0xF0));
    sky.setColorAt(1, QColor(0xDC, 0xF0, 0xFA));
    p.fillRect(r, sky);
    p.fillRect(QRectF(r.left(), r.bottom() - r.height() * 0.25, r.width(), r.height() * 0.25),
               QColor(0x7C, 0xB3, 0x6A));
    p.fillRect(QRectF(r.center().x() - 1.5, r.top(), 3, r.height()), QColor(0xF4, 0xF4, 0xF0));
    p.fillRect(QRectF(r.left(), r.center().y() - 1.5, r.width(), 3), QColor(0xF4, 0xF4, 0xF0));
}

// A projected picture: a landscape with a lake, or a slide with a chart.
void projectedImage(QPainter &p, const QRectF &r, bool chart)
{
    QRadialGradient halo(r.center(), r.width() * 0.75);
    halo.setColorAt(0, QColor(255, 255, 255, 60));
    halo.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(r.adjusted(-30, -20, 30, 20), halo);
    p.fillRect(r, QColor(0xFB, 0xFB, 0xF8));
    const QRectF in = r.adjusted(r.width() * 0.05, r.height() * 0.07, -r.width() * 0.05, -r.height() * 0.07);
    if (chart) {
        p.fillRect(QRectF(in.left(), in.top(), in.width(), in.height() * 0.14), QColor(0x1F, 0x5F, 0xA8));
        const QColor bars[] = {QColor(0x2E, 0x86, 0xC1), QColor(0xE6, 0x7E, 0x22), QColor(0x27, 0xAE, 0x60),
                               QColor(0xC0, 0x39, 0x2B), QColor(0x8E, 0x44, 0xAD)};
        const double heights[] = {0.35, 0.55, 0.45, 0.7, 0.6};
        const QRectF plot(in.left() + in.width() * 0.04, in.top() + in.height() * 0.24,
                          in.width() * 0.55, in.height() * 0.72);
        for (int i = 0; i < 5; ++i) {
            const double bh = plot.height() * heights[i];
            p.fillRect(QRectF(plot.left() + plot.width() * (0.04 + i * 0.19), plot.bottom() - bh,
                              plot.width() * 0.13, bh), bars[i]);
        }
        p.fillRect(QRectF(plot.left(), plot.bottom(), plot.width(), 1.2), QColor(0x55, 0x55, 0x55));
        // a pie beside the bars
        const QPointF c(in.left() + in.width() * 0.8, in.top() + in.height() * 0.58);
        const double rr = in.height() * 0.27;
        int start = 90 * 16;
        const int spans[] = {150, 110, 100};
        const QColor pie[] = {QColor(0x2E, 0x86, 0xC1), QColor(0xF1, 0xC4, 0x0F), QColor(0xC0, 0x39, 0x2B)};
        for (int i = 0; i < 3; ++i) {
            p.setBrush(pie[i]);
            p.drawPie(QRectF(c.x() - rr, c.y() - rr, 2 * rr, 2 * rr), start, spans[i] * 16);
            start += spans[i] * 16;
        }
        return;
    }
    QLinearGradient sky(0, in.top(), 0, in.bottom());
    sky.setColorAt(0, QColor(0x4A, 0x9B, 0xE0));
    sky.setColorAt(1, QColor(0xBF, 0xE4, 0xF7));
    p.fillRect(in, sky);
    QPainterPath mountains;
    mountains.moveTo(in.left(), in.top() + in.height() * 0.62);
    mountains.lineTo(in.left() + in.width() * 0.25, in.top() + in.height() * 0.28);
    mountains.lineTo(in.left() + in.width() * 0.42, in.top() + in.height() * 0.5);
    mountains.lineTo(in.left() + in.width() * 0.62, in.top() + in.height() * 0.2);
    mountains.lineTo(in.right(), in.top() + in.height() * 0.6);
    mountains.lineTo(in.right(), in.bottom());
    mountains.lineTo(in.left(), in.bottom());
    p.fillPath(mountains, QColor(0x5D, 0x7F, 0x9E));
    p.fillRect(QRectF(in.left(), in.top() + in.height() * 0.62, in.width(), in.height() * 0.38),
               QColor(0x3E, 0x8E, 0x41));
    p.fillRect(QRectF(in.left() + in.width() * 0.3, in.top() + in.height() * 0.72, in.width() * 0.45,
                      in.height() * 0.14), QColor(0x6F, 0xB8, 0xE8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xF1, 0x8A));
    p.drawEllipse(QPointF(in.left() + in.width() * 0.84, in.top() + in.height() * 0.2), in.height() * 0.09,
                  in.height() * 0.09);
}

void screenOnWall(QPainter &p, const QRectF &r, bool chart)
{
    p.fillRect(r.adjusted(-4, -4, 4, 4), QColor(0x4A, 0x4E, 0x56));
    p.fillRect(r.adjusted(-4, -8, 4, -r.height() - 4), QColor(0x2E, 0x31, 0x36));
    projectedImage(p, r, chart);
}

void chairBack(QPainter &p, QPointF topCentre, double w, double h, const QColor &c)
{
    QPainterPath b;
    b.addRoundedRect(QRectF(topCentre.x() - w / 2, topCentre.y(), w, h), w * 0.18, w * 0.18);
    QLinearGradient g(topCentre.x() - w / 2, 0, topCentre.x() + w / 2, 0);
    g.setColorAt(0, c.lighter(130));
    g.setColorAt(1, c.darker(120));
    p.fillPath(b, g);
}

// A desk seen from the front: top surface and front panel.
void desk(QPainter &p, const QRectF &top, double frontHeight, const QColor &surface, const QColor &front)
{
    QPainterPath t;
    t.moveTo(top.left() + top.height() * 0.8, top.top());
    t.lineTo(top.right() - top.height() * 0.8, top.top());
    t.lineTo(top.right(), top.bottom());
    t.lineTo(top.left(), top.bottom());
    t.closeSubpath();
    p.fillPath(t, surface);
    p.fillRect(QRectF(top.left(), top.bottom(), top.width(), 2), surface.darker(125));
    QLinearGradient g(0, top.bottom(), 0, top.bottom() + frontHeight);
    g.setColorAt(0, front);
    g.setColorAt(1, front.darker(125));
    p.fillRect(QRectF(top.left(), top.bottom() + 2, top.width(), frontHeight), g);
}

void openBook(QPainter &p, QPointF c, double w, const QColor &cover)
{
    QPainterPath b;
    b.moveTo(c + QPointF(-w / 2, -w * 0.12));
    b.lineTo(c + QPointF(w / 2, -w * 0.12));
    b.lineTo(c + QPointF(w / 2 + w * 0.06, w * 0.14));
    b.lineTo(c + QPointF(-w / 2 - w * 0.06, w * 0.14));
    b.closeSubpath();
    p.fillPath(b, cover);
    QPainterPath pages = b.translated(0, -w * 0.03);
    QTransform t;
    t.translate(c.x(), c.y());
    t.scale(0.92, 0.85);
    t.translate(-c.x(), -c.y());
    p.fillPath(t.map(pages), QColor(0xFA, 0xF8, 0xF0));
    p.setPen(QPen(QColor(0xB0, 0xA8, 0x98), 0.8));
    p.drawLine(c + QPointF(0, -w * 0.14), c + QPointF(0, w * 0.1));
    p.setPen(Qt::NoPen);
}

void paper(QPainter &p, QPointF c, double w, double angle)
{
    p.save();
    p.translate(c);
    p.rotate(angle);
    p.fillRect(QRectF(-w / 2, -w * 0.35, w, w * 0.7), QColor(0xFF, 0xFF, 0xFF));
    p.setPen(QPen(QColor(0x9A, 0xB4, 0xD0), 0.6));
    for (int i = 1; i < 5; ++i)
        p.drawLine(QPointF(-w * 0.4, -w * 0.35 + i * w * 0.13), QPointF(w * 0.4, -w * 0.35 + i * w * 0.13));
    p.restore();
}

// ---- the scenes ----

// One row of computer desks seen from behind the learners.
void computerRow(QPainter &p, double y, double s, const std::vector<double> &xs, int firstLearner,
                 const std::function<void(int, double)> &beforeChair = {})
{
    desk(p, QRectF(xs.front() - 60 * s, y - 8 * s, xs.back() - xs.front() + 120 * s, 8 * s), 26 * s,
         QColor(0xD8, 0xC0, 0x96), QColor(0x9A, 0xA2, 0xAC));
    for (size_t i = 0; i < xs.size(); ++i)
        drawMonitor(p, QRectF(xs[i] - 32 * s, y - 56 * s, 64 * s, 40 * s), int(i) + firstLearner);
    for (size_t i = 0; i < xs.size(); ++i) {
        const double h = 150 * s;
        const QPointF seat(xs[i] - 22 * s, y + 30 * s);
        drawSeated(p, seat, h, learner(firstLearner + int(i)), Pose::OnDesk, Facing::Back);
        if (beforeChair)
            beforeChair(int(i), s);
        chairBack(p, QPointF(seat.x(), seat.y() - 0.17 * h), 0.3 * h, 0.2 * h, QColor(0x24, 0x3A, 0x5E));
    }
}

void computerClassroom(QPainter &p, double H)
{
    wall(p, QRectF(0, 0, kWidth, 160), QColor(0xEE, 0xEA, 0xDF), QColor(0xD9, 0xD3, 0xC4));
    p.fillRect(QRectF(0, 0, kWidth, 20), QColor(0xF6, 0xF5, 0xF0));
    ceilingLights(p, 12, 4);
    // side walls with windows
    QPainterPath lw;
    lw.moveTo(0, 0);
    lw.lineTo(60, 20);
    lw.lineTo(60, 160);
    lw.lineTo(0, 190);
    lw.closeSubpath();
    p.fillPath(lw, QColor(0xCF, 0xC8, 0xB8));
    QPainterPath rw;
    rw.moveTo(kWidth, 0);
    rw.lineTo(kWidth - 60, 20);
    rw.lineTo(kWidth - 60, 160);
    rw.lineTo(kWidth, 190);
    rw.closeSubpath();
    p.fillPath(rw, QColor(0xCF, 0xC8, 0xB8));
    windowPane(p, QRectF(78, 40, 80, 70));
    windowPane(p, QRectF(442, 40, 80, 70));
    screenOnWall(p, QRectF(200, 30, 200, 112), false);
    floorArea(p, 160, H, QColor(0x76, 0x80, 0x8E), QColor(0xA4, 0xAC, 0xB6), 300, 10);

    computerRow(p, 178, 0.55, {150, 230, 310, 390, 470}, 0);
    computerRow(p, 226, 0.85, {110, 230, 350, 470}, 5);
    const Look man{QColor(0xE8, 0xBE, 0x98), QColor(0x4A, 0x30, 0x1E), QColor(0x4C, 0x7E, 0xC4),
                   QColor(0x2C, 0x3E, 0x60)};
    Look woman{QColor(0xF0, 0xCC, 0xAE), QColor(0x7A, 0x3E, 0x1C), QColor(0xA8, 0x2A, 0x46),
               QColor(0x2A, 0x2A, 0x34), Look::Hair::Long, true};
    // near row: the man on the right is the one being helped
    desk(p, QRectF(-20, 292, 640, 12), 40, QColor(0xD8, 0xC0, 0x96), QColor(0x9A, 0xA2, 0xAC));
    const std::vector<double> nearXs{70, 260, 470};
    for (size_t i = 0; i < nearXs.size(); ++i)
        drawMonitor(p, QRectF(nearXs[i] - 48, 292 - 84, 96, 60), int(i) + 2);
    for (size_t i = 0; i < nearXs.size(); ++i) {
        const double h = 230;
        const QPointF seat(nearXs[i] - 40, 292 + 48);
        drawSeated(p, seat, h, i == 2 ? man : learner(10 + int(i)), Pose::OnDesk, Facing::Back);
        chairBack(p, QPointF(seat.x(), seat.y() - 0.17 * h), 0.3 * h, 0.22 * h, QColor(0x24, 0x3A, 0x5E));
    }
    drawStanding(p, QPointF(560, 420), 250, woman, Pose::PointLeft, Facing::Left);
}

using SceneFn = void (*)(QPainter &, double);

SceneFn sceneFunction(Scene s)
{
    switch (s) {
    case Scene::ComputerClassroom:
        break;
    default:
        break;
    }
    return computerClassroom;
}
} // namespace

QImage drawScene(QSize size, Scene scene)
{
    const int ss = 2;
    const double H = kWidth * size.height() / size.width();
    QImage big = canvas(size * ss, Qt::white);
    {
        QPainter p(&big);
        prepare(p);
        p.setPen(Qt::NoPen);
        p.scale(size.width() * ss / kWidth, size.width() * ss / kWidth);
        sceneFunction(scene)(p, H);
        // a gentle vignette, as a lens would give
        QRadialGradient v(QPointF(kWidth / 2, H / 2), kWidth * 0.7);
        v.setColorAt(0.6, QColor(0, 0, 0, 0));
        v.setColorAt(1, QColor(0, 0, 0, 55));
        p.fillRect(QRectF(0, 0, kWidth, H), v);
    }
    return big.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
