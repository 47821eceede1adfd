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
// The scenes below place things in these units, so a change here would shift everything written as
// a plain number. The height is not fixed: drawScene works it out and passes it in as H.
constexpr double kWidth = 600;

// ---- room parts ----

void wall(QPainter &p, const QRectF &r, const QColor &top, const QColor &bottom)
{
    // The gradient spans the rectangle's own height, so both colours show in full at the two
    // edges. Only its y values matter.
    QLinearGradient g(0, r.top(), 0, r.bottom());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

// Floor with boards or tiles running towards a vanishing point.
void floorArea(QPainter &p, double top, double height, const QColor &nearC, const QColor &farC,
               double vanishX, int lines)
{
    // The parameter called height is the y of the floor's lower edge and not an extent, so top has
    // to be subtracted from it.
    const QRectF r(0, top, kWidth, height - top);
    QLinearGradient g(0, top, 0, height);
    g.setColorAt(0, farC);
    g.setColorAt(1, nearC);
    p.fillRect(r, g);
    p.setPen(QPen(withAlpha(nearC.darker(125), 90), 1));
    // The loop overshoots on both sides so that the slanting lines also fill the lower corners.
    // With 10 lines the bottom ends are 132 apart, and i = 5 gives the line that runs straight
    // down at the vanishing x.
    for (int i = -lines; i <= 2 * lines; ++i) {
        const double xb = vanishX + (i - lines / 2.0) * (kWidth * 2.2 / lines);
        // The upper end keeps 35 per cent of the sideways distance, so the lines close in towards
        // the wall and would meet above it.
        const double xt = vanishX + (xb - vanishX) * 0.35;
        p.drawLine(QPointF(xt, top), QPointF(xb, height));
    }
    // The helpers here fill shapes without setting a pen and would otherwise pick up this one as
    // an outline.
    p.setPen(Qt::NoPen);
    // skirting board
    p.fillRect(QRectF(0, top - 3, kWidth, 3), farC.darker(140));
}

void ceilingLights(QPainter &p, double y, int count)
{
    for (int i = 0; i < count; ++i) {
        // Each light sits in the middle of an equal share of the width: four lights come to 75,
        // 225, 375 and 525. The glow is painted before the tube so that the tube stays crisp.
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
    // The frame is a larger rectangle, most of which the sky then covers, so r is the glass and
    // the frame takes 3 units more on each side.
    p.fillRect(r.adjusted(-3, -3, 3, 3), QColor(0xF4, 0xF4, 0xF0));
    QLinearGradient sky(0, r.top(), 0, r.bottom());
    sky.setColorAt(0, QColor(0x8E, 0xC9, 0xF0));
    sky.setColorAt(1, QColor(0xDC, 0xF0, 0xFA));
    p.fillRect(r, sky);
    p.fillRect(QRectF(r.left(), r.bottom() - r.height() * 0.25, r.width(), r.height() * 0.25),
               QColor(0x7C, 0xB3, 0x6A));
    // The glazing bars come last, to cross both the sky and the grass.
    p.fillRect(QRectF(r.center().x() - 1.5, r.top(), 3, r.height()), QColor(0xF4, 0xF4, 0xF0));
    p.fillRect(QRectF(r.left(), r.center().y() - 1.5, r.width(), 3), QColor(0xF4, 0xF4, 0xF0));
}

// A projected picture: a landscape with a lake, or a slide with a chart.
void projectedImage(QPainter &p, const QRectF &r, bool chart)
{
    // A faint light spills onto the wall round the picture; it has to be painted before the white
    // sheet covers its middle.
    QRadialGradient halo(r.center(), r.width() * 0.75);
    halo.setColorAt(0, QColor(255, 255, 255, 60));
    halo.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(r.adjusted(-30, -20, 30, 20), halo);
    p.fillRect(r, QColor(0xFB, 0xFB, 0xF8));
    // The white margin left round this inner rectangle is 5 per cent of the width and 7 per cent
    // of the height.
    const QRectF in =
        r.adjusted(r.width() * 0.05, r.height() * 0.07, -r.width() * 0.05, -r.height() * 0.07);
    if (chart) {
        p.fillRect(QRectF(in.left(), in.top(), in.width(), in.height() * 0.14),
                   QColor(0x1F, 0x5F, 0xA8));
        const QColor bars[] = {QColor(0x2E, 0x86, 0xC1), QColor(0xE6, 0x7E, 0x22),
                               QColor(0x27, 0xAE, 0x60), QColor(0xC0, 0x39, 0x2B),
                               QColor(0x8E, 0x44, 0xAD)};
        const double heights[] = {0.35, 0.55, 0.45, 0.7, 0.6};
        const QRectF plot(in.left() + in.width() * 0.04, in.top() + in.height() * 0.24,
                          in.width() * 0.55, in.height() * 0.72);
        for (int i = 0; i < 5; ++i) {
            const double bh = plot.height() * heights[i];
            // Bars are measured upwards from the plot's lower edge. The last begins at 0.8 of the
            // plot's width and ends at 0.93, so the five fit inside.
            p.fillRect(QRectF(plot.left() + plot.width() * (0.04 + i * 0.19), plot.bottom() - bh,
                              plot.width() * 0.13, bh),
                       bars[i]);
        }
        p.fillRect(QRectF(plot.left(), plot.bottom(), plot.width(), 1.2), QColor(0x55, 0x55, 0x55));
        // a pie beside the bars
        const QPointF c(in.left() + in.width() * 0.8, in.top() + in.height() * 0.58);
        const double rr = in.height() * 0.27;
        int start = 90 * 16;
        // In degrees, adding up to 360 so that the pie closes. Qt wants sixteenths of a degree,
        // hence the factor of 16; the first slice starts at the top and the others follow
        // anticlockwise.
        const int spans[] = {150, 110, 100};
        const QColor pie[] = {QColor(0x2E, 0x86, 0xC1), QColor(0xF1, 0xC4, 0x0F),
                              QColor(0xC0, 0x39, 0x2B)};
        for (int i = 0; i < 3; ++i) {
            p.setBrush(pie[i]);
            p.drawPie(QRectF(c.x() - rr, c.y() - rr, 2 * rr, 2 * rr), start, spans[i] * 16);
            start += spans[i] * 16;
        }
        // The landscape below is the other kind of picture, so the chart ends here.
        return;
    }
    QLinearGradient sky(0, in.top(), 0, in.bottom());
    sky.setColorAt(0, QColor(0x4A, 0x9B, 0xE0));
    sky.setColorAt(1, QColor(0xBF, 0xE4, 0xF7));
    p.fillRect(in, sky);
    // The outline goes down to the bottom edge, and the meadow painted next covers everything
    // below 0.62 of the height, which gives the mountains a level foot.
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
    p.fillRect(QRectF(in.left() + in.width() * 0.3, in.top() + in.height() * 0.72,
                      in.width() * 0.45, in.height() * 0.14),
               QColor(0x6F, 0xB8, 0xE8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xF1, 0x8A));
    p.drawEllipse(QPointF(in.left() + in.width() * 0.84, in.top() + in.height() * 0.2),
                  in.height() * 0.09, in.height() * 0.09);
}

void screenOnWall(QPainter &p, const QRectF &r, bool chart)
{
    p.fillRect(r.adjusted(-4, -4, 4, 4), QColor(0x4A, 0x4E, 0x56));
    // Subtracting the whole height brings the lower edge up to 4 above the screen, which leaves a
    // strip 4 units high on top of the frame: the case the screen hangs from.
    p.fillRect(r.adjusted(-4, -8, 4, -r.height() - 4), QColor(0x2E, 0x31, 0x36));
    projectedImage(p, r, chart);
}

// Positioned by the middle of its upper edge, since callers know how far above the seat the back
// should begin. For a figure seen from behind it goes on after the figure.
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
void desk(QPainter &p, const QRectF &top, double frontHeight, const QColor &surface,
          const QColor &front)
{
    QPainterPath t;
    // The far edge is drawn in by 0.8 of the surface's depth at each end, which makes the flat
    // shape look like a surface seen in perspective.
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
    // The panel starts under the 2-unit front edge, so the desk ends 2 + frontHeight below the
    // surface. Scenes rely on that depth to hide the legs of people behind it.
    p.fillRect(QRectF(top.left(), top.bottom() + 2, top.width(), frontHeight), g);
}

void openBook(QPainter &p, QPointF c, double w, const QColor &cover)
{
    QPainterPath b;
    // The cover is wider at the near edge than at the far one, as a book lying flat on a desk
    // would look.
    b.moveTo(c + QPointF(-w / 2, -w * 0.12));
    b.lineTo(c + QPointF(w / 2, -w * 0.12));
    b.lineTo(c + QPointF(w / 2 + w * 0.06, w * 0.14));
    b.lineTo(c + QPointF(-w / 2 - w * 0.06, w * 0.14));
    b.closeSubpath();
    p.fillPath(b, cover);
    QPainterPath pages = b.translated(0, -w * 0.03);
    QTransform t;
    t.translate(c.x(), c.y());
    // Shrinks the pages about the point c; the translations on either side keep them there. The
    // cover then shows as a rim round them.
    t.scale(0.92, 0.85);
    t.translate(-c.x(), -c.y());
    p.fillPath(t.map(pages), QColor(0xFA, 0xF8, 0xF0));
    p.setPen(QPen(QColor(0xB0, 0xA8, 0x98), 0.8));
    p.drawLine(c + QPointF(0, -w * 0.14), c + QPointF(0, w * 0.1));
    p.setPen(Qt::NoPen);
}

// Works in coordinates centred on the sheet, so that the ruled lines turn with it. The angle is in
// degrees, clockwise when positive, and the restore undoes the pen as well.
void paper(QPainter &p, QPointF c, double w, double angle)
{
    p.save();
    p.translate(c);
    p.rotate(angle);
    p.fillRect(QRectF(-w / 2, -w * 0.35, w, w * 0.7), QColor(0xFF, 0xFF, 0xFF));
    p.setPen(QPen(QColor(0x9A, 0xB4, 0xD0), 0.6));
    for (int i = 1; i < 5; ++i)
        p.drawLine(QPointF(-w * 0.4, -w * 0.35 + i * w * 0.13),
                   QPointF(w * 0.4, -w * 0.35 + i * w * 0.13));
    p.restore();
}

// ---- the scenes ----

// One row of computer desks seen from behind the learners.
void computerRow(QPainter &p, double y, double s, const std::vector<double> &xs, int firstLearner,
                 const std::function<void(int, double)> &beforeChair = {})
{
    // Needs at least one position, in ascending order, because the desk is stretched from the
    // first to the last with 60 units, scaled by s, beyond each. The scale s sizes the whole row,
    // so a nearer row is the same drawing with a larger y and s.
    desk(p, QRectF(xs.front() - 60 * s, y - 8 * s, xs.back() - xs.front() + 120 * s, 8 * s), 26 * s,
         QColor(0xD8, 0xC0, 0x96), QColor(0x9A, 0xA2, 0xAC));
    for (size_t i = 0; i < xs.size(); ++i)
        drawMonitor(p, QRectF(xs[i] - 32 * s, y - 56 * s, 64 * s, 40 * s), int(i) + firstLearner);
    // A second loop, begun after the last monitor is done, so that no monitor can cover a learner
    // already painted.
    for (size_t i = 0; i < xs.size(); ++i) {
        const double h = 150 * s;
        // The sitter is moved to the left of the monitor so that the screen can be seen past the
        // head.
        const QPointF seat(xs[i] - 22 * s, y + 30 * s);
        drawSeated(p, seat, h, learner(firstLearner + int(i)), Pose::OnDesk, Facing::Back);
        if (beforeChair)
            beforeChair(int(i), s);
        // Painted over the sitter, as the viewer is behind the chair. It spans from 0.17 of the
        // height above the seat to 0.03 below.
        chairBack(p, QPointF(seat.x(), seat.y() - 0.17 * h), 0.3 * h, 0.2 * h,
                  QColor(0x24, 0x3A, 0x5E));
    }
}

// Paints from the back wall to the near row. The rows come nearer as y and size grow, with sitters
// of 82.5, 127.5 and 230 units standing height, and each row hides part of the one before.
void computerClassroom(QPainter &p, double H)
{
    wall(p, QRectF(0, 0, kWidth, 160), QColor(0xEE, 0xEA, 0xDF), QColor(0xD9, 0xD3, 0xC4));
    p.fillRect(QRectF(0, 0, kWidth, 20), QColor(0xF6, 0xF5, 0xF0));
    ceilingLights(p, 12, 4);
    // side walls with windows
    QPainterPath lw;
    // A side wall in perspective: its inner edge, 60 units in, runs from 20 to 160, the outer one
    // from 0 to 190. The floor is painted later and covers the part below 160.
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

    // This row uses learners 0 to 4, the next 5 to 8, and the near one 10 and 11, so no index
    // comes twice in the room.
    computerRow(p, 178, 0.55, {150, 230, 310, 390, 470}, 0);
    computerRow(p, 226, 0.85, {110, 230, 350, 470}, 5);
    const Look man{QColor(0xE8, 0xBE, 0x98), QColor(0x4A, 0x30, 0x1E), QColor(0x4C, 0x7E, 0xC4),
                   QColor(0x2C, 0x3E, 0x60)};
    // Look is filled in the order of its fields, so the true after the hair style means a skirt.
    Look woman{QColor(0xF0, 0xCC, 0xAE), QColor(0x7A, 0x3E, 0x1C), QColor(0xA8, 0x2A, 0x46),
               QColor(0x2A, 0x2A, 0x34), Look::Hair::Long,         true};
    // Near row: the man at its right end is the one being helped. The row ends
    // at an aisle, where the woman stands bent over him.
    const double nearDeskEnd = 480;
    // The desk begins at -20, outside the picture, so that the row seems to go on to the left, and
    // ends exactly at nearDeskEnd.
    desk(p, QRectF(-20, 292, nearDeskEnd + 20, 12), 40, QColor(0xD8, 0xC0, 0x96),
         QColor(0x9A, 0xA2, 0xAC));
    const std::vector<double> nearXs{60, 250, 420};
    // The screens span 208 to 268 and their stands reach 21 further, to 289, which is just short
    // of the desk's far edge at 292.
    for (size_t i = 0; i < nearXs.size(); ++i)
        drawMonitor(p, QRectF(nearXs[i] - 48, 292 - 84, 96, 60), int(i) + 2);
    for (size_t i = 0; i < nearXs.size(); ++i) {
        const double h = 230;
        const QPointF seat(nearXs[i] - 40, 292 + 48);
        // The last place goes to the man; the others take learners.
        drawSeated(p, seat, h, i == 2 ? man : learner(10 + int(i)), Pose::OnDesk, Facing::Back);
        chairBack(p, QPointF(seat.x(), seat.y() - 0.17 * h), 0.3 * h, 0.22 * h,
                  QColor(0x24, 0x3A, 0x5E));
    }
    // Painted last because she is nearest. The negative lean tips her to the left, towards the
    // man, whose seat is at 380.
    drawStanding(p, QPointF(512, 328), 215, woman, Pose::ReachDownLeft, Facing::Left, -18);
}

// Desk-chair of the seminar: seat, back and the small writing tablet.
void deskChair(QPainter &p, QPointF seat, double h, Facing facing, bool backPart)
{
    // Called twice for each sitter, before and after the figure, so that the chair can enclose it:
    // the first call paints what is behind the person and the second what is in front.
    const QColor frame(0x3A, 0x3F, 0x48), shell(0x2F, 0x6D, 0xB5), tablet(0xD9, 0xBE, 0x8E);
    const double w = 0.3 * h;
    if (backPart) {
        // When the sitter is seen from behind, the backrest is nearer to the viewer than the body
        // and waits for the second call.
        if (facing != Facing::Back)
            chairBack(p, QPointF(seat.x(), seat.y() - 0.24 * h), w, 0.2 * h, shell);
        p.setPen(QPen(frame, 0.018 * h));
        p.drawLine(seat + QPointF(-w * 0.4, 0.02 * h), seat + QPointF(-w * 0.45, 0.26 * h));
        p.drawLine(seat + QPointF(w * 0.4, 0.02 * h), seat + QPointF(w * 0.45, 0.26 * h));
        p.setPen(Qt::NoPen);
        p.fillRect(QRectF(seat.x() - w / 2, seat.y(), w, 0.04 * h), shell.darker(115));
        return;
    }
    // From behind, the body would hide the tablet, so the backrest is the whole front part.
    if (facing == Facing::Back) {
        chairBack(p, QPointF(seat.x(), seat.y() - 0.2 * h), w, 0.2 * h, shell);
        return;
    }
    const double dir = facing == Facing::Left ? -1 : facing == Facing::Right ? 1 : 0;
    // The tablet moves with the direction the sitter faces; for a front view it stays 0.06 of the
    // height to the viewer's right.
    const QPointF t = seat + QPointF(dir * 0.16 * h + 0.06 * h, -0.08 * h);
    QPainterPath tab;
    tab.addRoundedRect(QRectF(t.x() - 0.11 * h, t.y() - 0.02 * h, 0.22 * h, 0.05 * h), 0.02 * h,
                       0.02 * h);
    p.fillPath(tab, tablet);
    paper(p, t + QPointF(-0.02 * h, -0.005 * h), 0.1 * h, -8);
}

void seminarRing(QPainter &p, double H)
{
    // Seen from high up, so that the ring lies open: the far wall is a strip at the top.
    const double floorTop = 46;
    wall(p, QRectF(0, 0, kWidth, floorTop), QColor(0xE4, 0xEC, 0xF2), QColor(0xC9, 0xD6, 0xE0));
    for (int i = 0; i < 5; ++i)
        windowPane(p, QRectF(28 + i * 116, 8, 64, 26));
    floorArea(p, floorTop, H, QColor(0xB5, 0x7E, 0x4E), QColor(0xD6, 0xAE, 0x7E), 300, 14);
    // The students sit on a ring round a rug, each facing its middle; the ring is wide and
    // deep enough, and the places chosen so, that no one hides another or the lecturer.
    const QPointF centre(300, 185);
    const double rx = 214, ry = 132;
    QPainterPath rug;
    rug.addEllipse(QPointF(centre.x(), centre.y() + 22), 148, 92);
    p.fillPath(rug, QColor(0x7A, 0x4A, 0x5E));
    p.setPen(QPen(QColor(0xD8, 0xB8, 0x7A), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(centre.x(), centre.y() + 22), 138, 84);
    p.setPen(Qt::NoPen);
    struct Item
    {
        // The sorting key. A larger y is nearer to the viewer and has to be painted later.
        double y;
        std::function<void()> draw;
    };
    std::vector<Item> items;
    const int seats = 9;
    for (int k = 0; k < seats; ++k) {
        // Nine places 40 degrees apart, starting at 12. As y grows downwards, a positive sine is
        // the near side of the ring. Place 0 has a sine of 0.21 and a cosine of 0.98, which puts
        // it at about (509, 212).
        const double a = (12 + k * 360.0 / seats) * M_PI / 180.0;
        const QPointF pos(centre.x() + rx * std::cos(a), centre.y() + ry * std::sin(a));
        // Runs from 0 at the far side to 1 at the near side, so the standing height goes from 86
        // to 162. Place 0 comes to 0.6 and a height of about 132.
        const double depth = (std::sin(a) + 1) / 2;
        const double h = 86 + 76 * depth;
        Facing f = Facing::Front;
        // Near sitters show their backs, far ones their faces, and those at the sides look across
        // to the middle. With these nine angles that gives three from behind, one at each side and
        // four from the front.
        if (std::sin(a) > 0.45)
            f = Facing::Back;
        else if (std::sin(a) > -0.45)
            f = std::cos(a) < 0 ? Facing::Right : Facing::Left;
        // The place, size, facing and number are captured by value because the loop's variables
        // are gone by the time the drawing runs. The painter may be a reference, as it outlives
        // the list.
        items.push_back({pos.y(), [&p, pos, h, f, k] {
                             floorShadow(p, pos + QPointF(0, 0.26 * h), 0.2 * h, 0.04 * h);
                             deskChair(p, pos, h, f, true);
                             drawSeated(p, pos, h, learner(k + 3), Pose::OnDesk, f);
                             deskChair(p, pos, h, f, false);
                         }});
    }
    // The empty colour in the seventh place means no apron; the two after it are the tie and the
    // collar.
    const Look suit{QColor(0xE6, 0xBA, 0x94),
                    QColor(0x3A, 0x2A, 0x20),
                    QColor(0x26, 0x2B, 0x36),
                    QColor(0x22, 0x26, 0x30),
                    Look::Hair::Short,
                    false,
                    QColor(),
                    QColor(0x8E, 0x1B, 0x2A),
                    QColor(0xF4, 0xF6, 0xF8)};
    // He is sorted by the y of his feet, 215, against the seats of the others. The two at the
    // sides, at about 212 and 203, are therefore painted just before him, and the three near ones
    // after him.
    items.push_back({centre.y() + 30, [&p, centre, suit] {
                         drawStanding(p, QPointF(centre.x(), centre.y() + 30), 190, suit,
                                      Pose::Gesture, Facing::Front);
                     }});
    // Far items first, so that nearer people cover those behind them.
    std::sort(items.begin(), items.end(), [](const Item &a, const Item &b) { return a.y < b.y; });
    for (const Item &it : items)
        it.draw();
}

// A lit display box on the wall, with objects standing inside it.
void displayBox(QPainter &p, const QRectF &r, int variant)
{
    // The glow goes 25 units beyond the box and is painted first, so that the frame and the inside
    // lie on top of it.
    QRadialGradient glow(r.center(), r.width());
    glow.setColorAt(0, QColor(255, 240, 190, 120));
    glow.setColorAt(1, QColor(255, 240, 190, 0));
    p.fillRect(r.adjusted(-25, -25, 25, 25), glow);
    p.fillRect(r.adjusted(-4, -4, 4, 4), QColor(0x4A, 0x36, 0x28));
    QRadialGradient inside(QPointF(r.center().x(), r.top()), r.height() * 1.2);
    inside.setColorAt(0, QColor(0xFF, 0xFB, 0xE6));
    inside.setColorAt(1, QColor(0xF0, 0xD2, 0x8E));
    p.fillRect(r, inside);
    p.fillRect(QRectF(r.left(), r.center().y() + 2, r.width(), 2), QColor(0xC8, 0xA8, 0x70));
    const QColor things[] = {QColor(0x2E, 0x86, 0xC1), QColor(0xB0, 0x3A, 0x2E),
                             QColor(0x4E, 0x8A, 0x3A), QColor(0x8E, 0x5A, 0x2A)};
    for (int shelf = 0; shelf < 2; ++shelf) {
        // Objects stand on this line and grow upwards from it: the shelf in the middle for the
        // first pass, the floor of the box for the second.
        const double base = shelf ? r.bottom() - 2 : r.center().y() + 2;
        for (int k = 0; k < 3; ++k) {
            const double x = r.left() + r.width() * (0.2 + 0.3 * k);
            // The remainder gives the three objects of a shelf three different heights, 0.16, 0.24
            // and 0.32 of the box, in an order that changes with the variant and the shelf.
            const double hh = r.height() * (0.16 + 0.08 * ((k + variant + shelf) % 3));
            const QColor c = things[(k + variant * 2 + shelf) % 4];
            p.setBrush(c);
            // The same sum decides the shape, odd for a round object and even for a block. Variant
            // 0 has block, round, block on its upper shelf.
            if ((k + variant + shelf) % 2)
                p.drawEllipse(QRectF(x - hh * 0.35, base - hh, hh * 0.7, hh));
            else
                p.drawRoundedRect(QRectF(x - hh * 0.25, base - hh, hh * 0.5, hh), 2, 2);
        }
    }
}

void apronDemonstration(QPainter &p, double H)
{
    wall(p, QRectF(0, 0, kWidth, 190), QColor(0x5C, 0x4E, 0x4A), QColor(0x7A, 0x68, 0x5E));
    for (int i = 0; i < 4; ++i)
        displayBox(p, QRectF(22 + i * 150, 26, 106, 86), i);
    floorArea(p, 190, H, QColor(0x6E, 0x5A, 0x4C), QColor(0x9A, 0x84, 0x70), 300, 12);
    // demonstrator behind his bench, holding up a glass flask
    const Look demo{QColor(0xE8, 0xBE, 0x98), QColor(0x5A, 0x3A, 0x22), QColor(0xF8, 0xF8, 0xF6),
                    QColor(0x2E, 0x30, 0x38), Look::Hair::Short,        false,
                    QColor(0x2B, 0x2E, 0x35)};
    // He is painted before the bench, which then hides his legs: its panel reaches down to 302 and
    // his feet are at 296.
    const Hands hands =
        drawStanding(p, QPointF(300, 296), 215, demo, Pose::HoldPapers, Facing::Front);
    // The flask follows the hands that were just drawn, so a change of pose or height carries it
    // along.
    const QPointF flask = (hands.left + hands.right) / 2 + QPointF(0, -6);
    QPainterPath f;
    f.moveTo(flask + QPointF(-4, -26));
    f.lineTo(flask + QPointF(4, -26));
    f.lineTo(flask + QPointF(4, -12));
    f.lineTo(flask + QPointF(16, 8));
    f.lineTo(flask + QPointF(-16, 8));
    f.lineTo(flask + QPointF(-4, -12));
    f.closeSubpath();
    p.fillPath(f, QColor(0xDD, 0xF2, 0xFA, 200));
    QPainterPath liquid;
    // The glass is 10 units wide on each side at this level, so the liquid's surface meets the
    // sloping walls, and below it both share the same corners.
    liquid.moveTo(flask + QPointF(-10, -2));
    liquid.lineTo(flask + QPointF(10, -2));
    liquid.lineTo(flask + QPointF(16, 8));
    liquid.lineTo(flask + QPointF(-16, 8));
    liquid.closeSubpath();
    p.fillPath(liquid, QColor(0x2E, 0xC4, 0x8A));
    // The bench covers the demonstrator from 238 down; the glasses standing on it have to come
    // after it.
    desk(p, QRectF(170, 238, 260, 12), 50, QColor(0xE8, 0xE6, 0xE0), QColor(0x3C, 0x44, 0x50));
    p.setBrush(QColor(0xC0, 0xE4, 0xF4, 220));
    p.drawRoundedRect(QRectF(196, 220, 12, 22), 2, 2);
    p.drawRoundedRect(QRectF(388, 224, 16, 18), 2, 2);
    p.setBrush(QColor(0xE6, 0x7E, 0x22));
    p.drawRect(QRectF(390, 234, 12, 8));
    // students gathered round, the nearest seen from behind
    const std::vector<std::pair<QPointF, double>> side{
        {{70, 320}, 190}, {{130, 300}, 175}, {{470, 300}, 175}, {{532, 322}, 192}};
    // Those left of the demonstrator, who stands at 300, face right and the others face left, so
    // all four look at him.
    for (size_t i = 0; i < side.size(); ++i)
        drawStanding(p, side[i].first, side[i].second, learner(int(i) + 2), Pose::ArmsDown,
                     side[i].first.x() < 300 ? Facing::Right : Facing::Left);
    // Their feet are 110 units below the picture's edge, so of 250 units of height the upper 140
    // can be seen.
    const std::vector<double> backRow{50, 175, 425, 550};
    for (size_t i = 0; i < backRow.size(); ++i)
        drawStanding(p, QPointF(backRow[i], H + 110), 250, learner(int(i) + 6), Pose::ArmsDown,
                     Facing::Back);
}

// A cordless drill in profile: the bit's tip at tip, the motor body behind it along axis,
// the grip hanging from the body to the side given, with the battery at its end. Returns
// where the hand on the grip and the hand pressing on the back of the body go.
Hands cordlessDrill(QPainter &p, QPointF tip, double size, QPointF axis, QPointF gripSide)
{
    const QColor body(0xF2, 0xB4, 0x08), rubber(0x26, 0x26, 0x2A), steel(0xC8, 0xCE, 0xD4);
    const double u = size / 40; // the drill is 40 units from the bit's tip to the motor's back
    // Turns the drill's own measures into scene points: back counts from the tip towards the
    // motor, across towards the grip. It expects two unit vectors at right angles, and then the
    // drill can point any way without changes to the shapes below.
    const auto at = [&](double back, double across) {
        return tip - axis * (back * u) + gripSide * (across * u);
    };
    // Builds a closed outline from corners in those measures. An empty path has no elements, which
    // is how the first corner is told from the rest and starts the outline.
    const auto quad = [&](std::initializer_list<std::pair<double, double>> corners) {
        QPainterPath path;
        for (const auto &[back, across] : corners)
            path.elementCount() == 0 ? path.moveTo(at(back, across))
                                     : path.lineTo(at(back, across));
        path.closeSubpath();
        return path;
    };
    p.save();
    // the bit and the chuck
    p.setPen(QPen(steel, 1.6 * u, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(at(0, 0), at(11, 0));
    p.setPen(Qt::NoPen);
    // Covers the last unit of the bit, so that the bit seems to come out of the chuck.
    p.fillPath(quad({{10, -2.2}, {10, 2.2}, {16, 3.6}, {16, -3.6}}), rubber);
    // the grip, slanting back from the body, and the battery at its end
    p.fillPath(quad({{21, 3}, {28, 3}, {30, 17}, {24, 17}}), rubber);
    p.fillPath(quad({{19, 16}, {34, 16}, {34, 24}, {19, 24}}), rubber);
    p.fillPath(quad({{20, 22}, {33, 22}, {33, 23}, {20, 23}}), body);
    // the trigger under the front of the body
    p.fillPath(quad({{19, 4}, {21, 4}, {21, 8}, {19.5, 8}}), rubber);
    // the motor body
    const QPainterPath motor = quad({{15, -5}, {40, -5}, {40, 5}, {15, 5}});
    // Shades across the body and not along it, so the lighter side stays opposite the grip at any
    // angle.
    QLinearGradient shade(at(0, -5), at(0, 5));
    shade.setColorAt(0, body.lighter(125));
    shade.setColorAt(1, body.darker(125));
    p.setPen(QPen(body.darker(160), 0.6 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(shade);
    p.drawPath(motor);
    p.setPen(Qt::NoPen);
    p.fillPath(quad({{33, -5}, {40, -5}, {40, 5}, {33, 5}}), rubber);
    p.setPen(QPen(body.lighter(130), 0.8 * u));
    for (double back : {35.5, 37.5})
        p.drawLine(at(back, -3), at(back, 3));
    p.restore();
    // In Hands, left is the point within the grip and right the point at the rear of the motor.
    // Woodwork works out the first one in advance, so the numbers 26 and 10 appear there as well.
    return {at(26, 10), at(36, -4)};
}

// A board of the platform frame standing on its edge from a to b: its top, and the face
// turned towards the viewer below it.
void board(QPainter &p, QPointF a, QPointF b, double top, double face)
{
    // The line from a to b is the middle of the upper edge. The face starts at that line, and the
    // stroke for the top, painted later, covers its first top / 2 units.
    const QColor wood(0xD9, 0xAC, 0x68);
    QPainterPath side;
    side.moveTo(a);
    side.lineTo(b);
    side.lineTo(b + QPointF(0, face));
    side.lineTo(a + QPointF(0, face));
    side.closeSubpath();
    p.fillPath(side, wood.darker(122));
    p.setPen(QPen(wood.darker(150), 0.6));
    p.drawLine(a + QPointF(0, face), b + QPointF(0, face));
    // Flat caps end the board exactly at a and b; round ones would stick out past the corners of
    // the frame.
    p.setPen(QPen(wood.lighter(108), top, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(a, b);
    p.setPen(QPen(wood.darker(115), 0.5));
    p.drawLine(a + QPointF(0, top / 2), b + QPointF(0, top / 2));
    p.setPen(Qt::NoPen);
}

// A painted stage backdrop: a cloth hung from a pipe between two stands, with the scene
// painted on it, its folds and hem showing that it is cloth.
void stageBackdrop(QPainter &p, const QRectF &cloth, double ground)
{
    const QColor metal(0x3A, 0x3C, 0x42);
    // the stands: a pole each side on three feet, weighted with a sandbag
    for (double x : {cloth.left() - 8, cloth.right() + 8}) {
        // The pole begins 10 above the cloth, higher than the pipe it carries, and stops 2 above
        // the ground, between the feet.
        p.fillRect(QRectF(x - 2.5, cloth.top() - 10, 5, ground - cloth.top() + 8), metal);
        p.setPen(QPen(metal, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x, ground - 16), QPointF(x - 16, ground));
        p.drawLine(QPointF(x, ground - 16), QPointF(x + 16, ground));
        p.drawLine(QPointF(x, ground - 16), QPointF(x + 3, ground + 4));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x8A, 0x72, 0x4E));
        p.drawRoundedRect(QRectF(x - 12, ground - 7, 24, 9), 4, 4);
    }
    // the pipe the cloth hangs from
    p.fillRect(QRectF(cloth.left() - 14, cloth.top() - 7, cloth.width() + 28, 5), metal);
    // the painted scene: a castle on a hill at sunset, in a painter's flat colours
    QPainterPath hem;
    hem.moveTo(cloth.topLeft());
    hem.lineTo(cloth.topRight());
    const int waves = 9;
    // The outline has come along the top to the right corner, so the lower edge is traced from
    // right to left. Odd waves bulge downwards and even ones slightly upwards; as the count is
    // odd, both corners end in a bulge.
    for (int i = waves; i > 0; --i) {
        const double x0 = cloth.left() + cloth.width() * i / waves;
        const double x1 = cloth.left() + cloth.width() * (i - 1) / waves;
        hem.quadTo(QPointF((x0 + x1) / 2, cloth.bottom() + (i % 2 ? 5 : -1)),
                   QPointF(x1, cloth.bottom()));
    }
    hem.closeSubpath();
    p.save();
    // Until the restore, whatever is painted is cut to the cloth's outline, so the scene may run
    // over its edges freely.
    p.setClipPath(hem);
    QLinearGradient sky(0, cloth.top(), 0, cloth.bottom());
    sky.setColorAt(0, QColor(0x6A, 0x4C, 0xA0));
    sky.setColorAt(0.5, QColor(0xE8, 0x7A, 0x6A));
    sky.setColorAt(0.8, QColor(0xF8, 0xC8, 0x74));
    // The bulges hang below the rectangle, so the fill is extended by 8 units to leave none of
    // them unpainted.
    p.fillRect(cloth.adjusted(0, 0, 0, 8), sky);
    p.setBrush(QColor(0xFF, 0xE6, 0x8A));
    p.drawEllipse(QPointF(cloth.left() + cloth.width() * 0.2, cloth.top() + cloth.height() * 0.55),
                  18, 18);
    QPainterPath hill;
    hill.moveTo(cloth.left(), cloth.bottom() - 30);
    hill.cubicTo(cloth.left() + 80, cloth.bottom() - 60, cloth.left() + 170, cloth.bottom() - 64,
                 cloth.center().x() + 40, cloth.bottom() - 56);
    hill.cubicTo(cloth.right() - 60, cloth.bottom() - 48, cloth.right() - 20, cloth.bottom() - 40,
                 cloth.right(), cloth.bottom() - 36);
    hill.lineTo(cloth.right(), cloth.bottom() + 8);
    hill.lineTo(cloth.left(), cloth.bottom() + 8);
    hill.closeSubpath();
    p.fillPath(hill, QColor(0x4E, 0x7A, 0x3A));
    // the castle: a keep between two towers, battlements and a flag
    const QColor stone(0xB8, 0xA8, 0x9A);
    // The castle is measured from here: base lies 56 above the lower edge, near the crest of the
    // hill, and cx is 30 to the right of the middle, away from the sun.
    const double base = cloth.bottom() - 56, cx = cloth.center().x() + 30;
    p.setBrush(stone);
    p.drawRect(QRectF(cx - 36, base - 44, 72, 46));
    // Each tower overlaps the keep's edge by 2 units, so that no sky shows between them.
    for (double tx : {cx - 50, cx + 34}) {
        p.drawRect(QRectF(tx, base - 66, 16, 68));
        QPainterPath roof;
        roof.moveTo(tx - 3, base - 66);
        roof.lineTo(tx + 8, base - 86);
        roof.lineTo(tx + 19, base - 66);
        roof.closeSubpath();
        p.fillPath(roof, QColor(0x9A, 0x2E, 0x3A));
    }
    // Six blocks of 7 at steps of 13 run from cx - 36 to cx + 36, exactly the width of the keep.
    for (int k = 0; k < 6; ++k)
        p.drawRect(QRectF(cx - 36 + k * 13, base - 50, 7, 7));
    p.setBrush(QColor(0x5A, 0x44, 0x3A));
    p.drawRoundedRect(QRectF(cx - 8, base - 18, 16, 20), 7, 7);
    p.setPen(QPen(QColor(0x4A, 0x3A, 0x30), 1.2));
    p.drawLine(QPointF(cx, base - 44), QPointF(cx, base - 66));
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(cx, base - 66, 12, 7), QColor(0xE8, 0x30, 0x30));
    // painted trees at the foot of the hill
    for (double tx : {cloth.left() + 40, cloth.left() + 70, cloth.right() - 50}) {
        p.fillRect(QRectF(tx - 2, cloth.bottom() - 12, 4, 14), QColor(0x5A, 0x3A, 0x22));
        QPainterPath crown;
        crown.moveTo(tx, cloth.bottom() - 46);
        crown.lineTo(tx + 13, cloth.bottom() - 10);
        crown.lineTo(tx - 13, cloth.bottom() - 10);
        crown.closeSubpath();
        p.fillPath(crown, QColor(0x24, 0x50, 0x26));
    }
    // the folds of the cloth: soft light and shade running down it
    QLinearGradient folds(cloth.left(), 0, cloth.left() + 38, 0);
    // One fold is 38 units wide and repeats across the cloth. The first and last stops are alike,
    // so that no seam shows where it starts again.
    folds.setSpread(QGradient::RepeatSpread);
    folds.setColorAt(0, QColor(255, 255, 255, 34));
    folds.setColorAt(0.5, QColor(0, 0, 0, 40));
    folds.setColorAt(1, QColor(255, 255, 255, 34));
    p.fillRect(cloth.adjusted(0, 0, 0, 8), folds);
    // The clip has to end here, as the ties begin above the cloth and would lose their upper part.
    p.restore();
    // ties holding the cloth to the pipe
    p.setPen(QPen(QColor(0x2A, 0x2A, 0x2E), 1.6));
    for (int i = 0; i <= 10; ++i) {
        const double x = cloth.left() + cloth.width() * i / 10;
        p.drawLine(QPointF(x, cloth.top() - 5), QPointF(x, cloth.top() + 3));
    }
    p.setPen(Qt::NoPen);
}

// A stage light on its stand, turned towards the backdrop.
void stageLight(QPainter &p, QPointF foot, double height, double towards)
{
    const QColor metal(0x2E, 0x30, 0x36);
    p.setPen(QPen(metal, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(foot, foot - QPointF(0, height));
    p.drawLine(foot - QPointF(0, 14), foot + QPointF(-12, 0));
    p.drawLine(foot - QPointF(0, 14), foot + QPointF(12, 0));
    p.setPen(Qt::NoPen);
    p.save();
    p.translate(foot - QPointF(0, height));
    // The lamp is drawn pointing right and then turned, clockwise for positive degrees. An angle
    // of -20 aims right and a little up; 200 is its mirror image, aimed left and a little up.
    p.rotate(towards);
    p.setBrush(metal);
    p.drawRoundedRect(QRectF(-9, -7, 22, 14), 3, 3);
    p.setBrush(QColor(0xFF, 0xF4, 0xC0));
    p.drawEllipse(QPointF(13, 0), 2.5, 6);
    p.restore();
}

void woodwork(QPainter &p, double H)
{
    QLinearGradient sky(0, 0, 0, 170);
    sky.setColorAt(0, QColor(0x6C, 0xB4, 0xEE));
    sky.setColorAt(1, QColor(0xCF, 0xE9, 0xF8));
    // The sky reaches 8 units below the horizon, where the grass covers it, so no gap can show
    // between the two.
    p.fillRect(QRectF(0, 0, kWidth, 180), sky);
    // trees beyond the meadow
    p.setBrush(QColor(0x3C, 0x7A, 0x3A));
    for (int i = 0; i < 9; ++i)
        p.drawEllipse(QPointF(i * 75 + 10, 152), 48, 36);
    // grass
    const double horizon = 172;
    QLinearGradient grass(0, horizon, 0, H);
    grass.setColorAt(0, QColor(0x7C, 0xB8, 0x4A));
    grass.setColorAt(1, QColor(0x4C, 0x8C, 0x2E));
    p.fillRect(QRectF(0, horizon, kWidth, H - horizon), grass);
    // A fixed seed gives the same blades of grass each time the picture is made.
    QRandomGenerator rng(4242);
    p.setPen(QPen(QColor(0x3C, 0x78, 0x26, 160), 1.2));
    for (int i = 0; i < 500; ++i) {
        const double x = rng.bounded(600.0), y = horizon + 4 + rng.bounded(H - horizon - 4);
        // Blades grow longer towards the viewer: 3 units at the horizon and 5 at 60 units below
        // it.
        const double len = 3 + (y - horizon) / 30.0;
        p.drawLine(QPointF(x, y), QPointF(x + rng.bounded(2.0) - 1, y - len));
    }
    p.setPen(Qt::NoPen);
    // The backdrop of an open-air stage, and the lights that will shine on it; the two young
    // men build the frame of the stage's platform before it.
    floorShadow(p, QPointF(300, 192), 200, 10, 50);
    stageBackdrop(p, QRectF(150, 34, 300, 140), 192);
    stageLight(p, QPointF(62, 206), 92, -20);
    stageLight(p, QPointF(578, 206), 92, 200);
    // The platform's frame, boards on edge, stands on short legs in perspective.
    const QPointF a(196, 204), b(452, 200), c(506, 246), d(146, 252);
    const double face = 12;
    floorShadow(p, QPointF(325, 262), 210, 32, 55);
    // Legs and boards go from back to front: the back legs, the back board, the joists, the sides
    // and at last the front board with its legs, each partly hiding what lies behind it.
    for (const auto &[corner, leg] : {std::pair{a, 16.0}, std::pair{b, 16.0}})
        p.fillRect(QRectF(corner.x() + 3, corner.y() + face - 1, 5, leg), QColor(0xA8, 0x7E, 0x46));
    board(p, a, b, 4, face * 0.8);
    // Taking the same fraction of the back and front edges makes the joists fan out in line with
    // the perspective of the sides.
    for (double t : {0.25, 0.5, 0.75})
        board(p, a + (b - a) * t, d + (c - d) * t, 4, face * 0.8);
    board(p, a, d, 5, face);
    board(p, b, c, 5, face);
    board(p, d, c, 6, face);
    // The left leg starts 1 unit inside its corner; the right one starts 8 before it and is 7
    // wide, so it also ends 1 inside.
    for (const QPointF &corner : {d, c})
        p.fillRect(QRectF(corner.x() + (corner == d ? 1 : -8), corner.y() + face, 7, 24),
                   QColor(0xB8, 0x8A, 0x50));
    // One kneels beside the frame and drives a screw through its side board into a joist;
    // the other brings the next board on his shoulder.
    const Look one{QColor(0xE2, 0xB0, 0x88),
                   QColor(0x2A, 0x1C, 0x14),
                   QColor(0xC0, 0x39, 0x2B),
                   QColor(0x2C, 0x3E, 0x60),
                   Look::Hair::Short,
                   false,
                   QColor(),
                   QColor(),
                   QColor(),
                   true};
    const Look two{QColor(0xF3, 0xCF, 0xB0),
                   QColor(0xC8, 0x9A, 0x4A),
                   QColor(0x2E, 0x6D, 0xA4),
                   QColor(0x4A, 0x4A, 0x50),
                   Look::Hair::Short,
                   false,
                   QColor(),
                   QColor(),
                   QColor(),
                   true};
    const double kneelerHeight = 205;
    // At 0.78 of the way along the left side and about half down its face, which comes to about
    // (155, 248).
    const QPointF bitTip = a + (d - a) * 0.78 + QPointF(-2, face * 0.55);
    const double drillSize = 58;
    const QPointF axis(1, 0), down(0, 1);
    const double u = drillSize / 40;
    // The kneeling figure has to be painted before the drill but needs to know where the grip will
    // be, so the point is worked out here. With u at 1.45 it is 37.7 behind the tip and 14.5 below
    // it, about (117, 263), and equals the left point that cordlessDrill returns.
    const QPointF grip = bitTip - axis * (26 * u) + down * (10 * u);
    const Hands held =
        drawKneeling(p, QPointF(66, 304), kneelerHeight, one, Facing::Right, grip, 36);
    // The drill goes over the arms and the hands over the drill, so that the fingers seem to close
    // round it.
    const Hands onDrill = cordlessDrill(p, bitTip, drillSize, axis, down);
    drawHand(p, onDrill.right, kneelerHeight, one);
    // The near hand, at the very point that was passed in as the reach, so it sits on the grip.
    drawHand(p, held.right, kneelerHeight, one);
    // The board lies on his far shoulder, behind his head, and his near hand steadies it.
    const double carrierHeight = 215;
    const QPointF feet(530, 320);
    const QPointF shoulder = leftShoulderTop(feet, carrierHeight);
    const QPointF along(-0.97, 0.22);
    // Moves from the shoulder on the viewer's left to the other one: 0.16 of the height across,
    // which is twice the 0.08 by which leftShoulderTop is off the middle.
    const QPointF rest = shoulder + QPointF(0.16 * carrierHeight, 1);
    // The board reaches 150 units forward and downwards and 55 back. It is painted before the man,
    // which is what puts it behind his head.
    board(p, rest + along * 150, rest - along * 55, 6, 5);
    const Hands carrying =
        drawStanding(p, feet, carrierHeight, two, Pose::CarryOnShoulder, Facing::Left);
    // Painted once more over the figure, with an edge, so that the steadying hand shows clearly.
    drawHand(p, carrying.left, carrierHeight, two);
}

void bookshelf(QPainter &p, const QRectF &r, unsigned seed)
{
    p.fillRect(r, QColor(0x5A, 0x3A, 0x22));
    // Each seed gives its own row of books, the same on every run; two shelves side by side need
    // different seeds to look different.
    QRandomGenerator rng(seed);
    const QColor spines[] = {QColor(0x8E, 0x24, 0x24), QColor(0x1F, 0x4E, 0x79),
                             QColor(0x2E, 0x6B, 0x3A), QColor(0xC9, 0x8A, 0x2E),
                             QColor(0x5A, 0x2E, 0x6A), QColor(0xD8, 0xCF, 0xB8),
                             QColor(0x24, 0x24, 0x2A), QColor(0xA8, 0x4A, 0x20)};
    const int shelves = 4;
    const double sh = r.height() / shelves;
    for (int s = 0; s < shelves; ++s) {
        // The top of the shelf board, 4 units above the end of its share of the height. Books
        // stand on it and grow upwards.
        const double base = r.top() + (s + 1) * sh - 4;
        p.fillRect(QRectF(r.left(), base, r.width(), 4), QColor(0x7A, 0x52, 0x30));
        double x = r.left() + 4;
        while (x < r.right() - 8) {
            // The decimal point selects the overload that returns a real number, so widths vary
            // smoothly between 4 and 10. The plain 8 further down selects whole numbers from 0 to
            // 7, one for each spine colour.
            const double w = 4 + rng.bounded(6.0);
            const double hgt = sh * (0.6 + rng.bounded(0.3));
            p.fillRect(QRectF(x, base - hgt, w, hgt), spines[rng.bounded(8)]);
            x += w + 0.6;
        }
    }
}

void tableLamp(QPainter &p, QPointF base)
{
    // The pool of light is painted first and lies on whatever is already there, so a lamp has to
    // come after the table and the books it shines on.
    QRadialGradient pool(base + QPointF(0, 2), 70);
    pool.setColorAt(0, QColor(255, 236, 170, 150));
    pool.setColorAt(1, QColor(255, 236, 170, 0));
    p.fillRect(QRectF(base.x() - 70, base.y() - 60, 140, 80), pool);
    p.setBrush(QColor(0xB8, 0x96, 0x3A));
    p.drawEllipse(base, 12, 3.5);
    p.fillRect(QRectF(base.x() - 1.5, base.y() - 30, 3, 30), QColor(0xB8, 0x96, 0x3A));
    QPainterPath shade;
    shade.moveTo(base + QPointF(-20, -26));
    shade.quadTo(base + QPointF(0, -44), base + QPointF(20, -26));
    shade.closeSubpath();
    p.fillPath(shade, QColor(0x1E, 0x6B, 0x3A));
    // A bright strip along the lower edge of the shade makes the lamp look lit.
    p.fillRect(QRectF(base.x() - 18, base.y() - 27, 36, 3), QColor(0xFF, 0xF3, 0xB0));
}

void libraryLaptop(QPainter &p, double H)
{
    // Built from the shelves forwards. At each table the people are painted first, then the desk
    // over their legs, then the things that lie on it.
    wall(p, QRectF(0, 0, kWidth, 200), QColor(0xE8, 0xDC, 0xC4), QColor(0xD2, 0xC2, 0xA4));
    bookshelf(p, QRectF(0, 10, 250, 190), 7);
    bookshelf(p, QRectF(350, 10, 250, 190), 11);
    floorArea(p, 200, H, QColor(0x8A, 0x5A, 0x3A), QColor(0xA8, 0x78, 0x50), 300, 10);
    // other readers at a table further back
    const std::vector<double> far{70, 160, 440, 530};
    for (size_t i = 0; i < far.size(); ++i)
        drawSeated(p, QPointF(far[i], 228), 110, learner(int(i) + 4), Pose::OnDesk, Facing::Front);
    desk(p, QRectF(20, 216, 560, 8), 30, QColor(0xA0, 0x6A, 0x3C), QColor(0x7A, 0x4E, 0x2A));
    for (size_t i = 0; i < far.size(); ++i)
        openBook(p, QPointF(far[i], 218), 26, QColor(0x7A, 0x2A, 0x2A));
    // Stands in front of the far table and is painted after it, at 120 units to suit the distance.
    drawStanding(p, QPointF(332, 222), 120, learner(9), Pose::PointLeft, Facing::Left);
    // The student with the laptop at the near table sits tall behind it, the
    // laptop a little to his left, so his chest and T-shirt show above and
    // beside the lid.
    const Look student{QColor(0xE2, 0xB0, 0x88),
                       QColor(0x2A, 0x1C, 0x14),
                       QColor(0xD8, 0x3A, 0x3A),
                       QColor(0x2C, 0x3E, 0x60),
                       Look::Hair::Short,
                       false,
                       QColor(),
                       QColor(),
                       QColor(),
                       true};
    // A seat at 286 and a height of 260 put the shoulders at 208, well above the near table's far
    // edge at 268 and the lid's top at 240.
    const double sx = 282, sh = 260, seatY = 286;
    drawSeated(p, QPointF(sx, seatY), sh, student, Pose::OnDesk, Facing::Front);
    // a white print on the chest of the T-shirt
    const QPointF chest(sx - 0.01 * sh, seatY - 0.3 * sh + 0.08 * sh);
    p.setBrush(QColor(0xF6, 0xF2, 0xEA));
    p.drawEllipse(chest, 0.035 * sh, 0.03 * sh);
    // A smaller ellipse in the colour of the shirt turns the white print into a ring.
    p.setBrush(QColor(0xD8, 0x3A, 0x3A));
    p.drawEllipse(chest, 0.017 * sh, 0.014 * sh);
    drawSeated(p, QPointF(90, 300), 210, learner(2), Pose::OnDesk, Facing::Front);
    drawSeated(p, QPointF(520, 300), 210, learner(7), Pose::OnDesk, Facing::Front);
    // Covers the three near sitters from 268 down. The laptop, book, paper and lamps below must be
    // painted after it.
    desk(p, QRectF(-20, 268, 640, 18), 60, QColor(0xB4, 0x7A, 0x46), QColor(0x86, 0x56, 0x2E));
    const double lx = sx + 34; // middle of the laptop
    QPainterPath lid;
    // The back of the lid, a little narrower at the top, where it leans away from the viewer.
    lid.moveTo(lx - 28, 278);
    lid.lineTo(lx + 28, 278);
    lid.lineTo(lx + 25, 240);
    lid.lineTo(lx - 25, 240);
    lid.closeSubpath();
    QLinearGradient lg(lx - 28, 0, lx + 28, 0);
    lg.setColorAt(0, QColor(0xD8, 0xDC, 0xE0));
    lg.setColorAt(1, QColor(0x9A, 0xA0, 0xA8));
    p.fillPath(lid, lg);
    p.setBrush(QColor(0xF4, 0xF6, 0xF8));
    p.drawEllipse(QPointF(lx, 257), 4, 4);
    p.fillRect(QRectF(lx - 33, 278, 66, 4), QColor(0x70, 0x76, 0x7E));
    openBook(p, QPointF(90, 278), 46, QColor(0x1F, 0x4E, 0x79));
    paper(p, QPointF(520, 278), 40, 6);
    tableLamp(p, QPointF(185, 278));
    tableLamp(p, QPointF(420, 278));
}

// Rows of seated learners seen from behind, for lecture rooms.
void audienceRows(QPainter &p, double H, int firstLearner)
{
    for (int row = 0; row < 2; ++row) {
        // The second row sits 6 units below the picture's edge and is larger, so that it frames
        // the view from close by; the first sits 54 above the edge.
        const double y = row ? H + 6 : H - 54;
        const double h = row ? 300 : 230;
        // The desk is on the far side of its learners, who are seen from behind, so it is painted
        // before them.
        desk(p, QRectF(-20, y - 0.36 * h, 640, 8), 16, QColor(0xC8, 0xA0, 0x6A),
             QColor(0x8A, 0x66, 0x3E));
        const int count = row ? 4 : 5;
        for (int i = 0; i < count; ++i) {
            // Five places at 80, 200, 320, 440 and 560 in the far row against four at 75, 225, 375
            // and 525 in the near one, so the rows do not line up throughout.
            const double x = (i + 0.5) * kWidth / count + (row ? 0 : 20);
            // The far row takes five learners in turn and the near row the next four, so none
            // appears twice.
            drawSeated(p, QPointF(x, y), h, learner(firstLearner + row * 5 + i), Pose::OnDesk,
                       Facing::Back);
            chairBack(p, QPointF(x, y - 0.17 * h), 0.3 * h, 0.2 * h, QColor(0x6A, 0x2A, 0x2A));
        }
    }
}

void lectureRoom(QPainter &p, double H)
{
    wall(p, QRectF(0, 0, kWidth, 200), QColor(0xF2, 0xEE, 0xE4), QColor(0xDC, 0xD6, 0xC8));
    ceilingLights(p, 8, 3);
    p.fillRect(QRectF(60, 40, 300, 120), QColor(0x9A, 0xA0, 0xA8));
    // The white surface lies 4 units inside the grey rectangle before it, which leaves a frame on
    // all sides.
    p.fillRect(QRectF(64, 44, 292, 112), QColor(0xFA, 0xFB, 0xFC));
    p.fillRect(QRectF(60, 160, 300, 5), QColor(0x8A, 0x90, 0x98));
    floorArea(p, 200, H, QColor(0x7A, 0x8A, 0x9E), QColor(0xA4, 0xB0, 0xBE), 300, 10);
    // lectern and the young woman with her papers
    p.fillRect(QRectF(110, 150, 60, 70), QColor(0x8A, 0x5E, 0x3A));
    p.fillRect(QRectF(104, 146, 72, 8), QColor(0x6E, 0x48, 0x2A));
    const Look speaker{QColor(0xF3, 0xCF, 0xB0), QColor(0xB8, 0x7A, 0x3A), QColor(0x2E, 0x8C, 0x8A),
                       QColor(0x2A, 0x2E, 0x3A), Look::Hair::Long,         true};
    const Hands hands =
        drawStanding(p, QPointF(400, 238), 190, speaker, Pose::HoldPapers, Facing::Front);
    // Two sheets at slightly different angles look like a small stack. They follow the midpoint of
    // the hands and lie over them.
    paper(p, (hands.left + hands.right) / 2 + QPointF(0, -8), 30, -6);
    paper(p, (hands.left + hands.right) / 2 + QPointF(3, -6), 30, 4);
    audienceRows(p, H, 1);
}

void chalkLine(QPainter &p, QPointF a, QPointF b, QRandomGenerator &rng)
{
    // Splits the line into six pieces and moves the end of each by up to half a unit, so that it
    // wavers as if drawn by hand. The start stays exact. The caller sets the pen and must have the
    // brush off, or the path would be filled.
    QPainterPath l;
    l.moveTo(a);
    const int steps = 6;
    for (int i = 1; i <= steps; ++i)
        l.lineTo(a + (b - a) * (double(i) / steps) +
                 QPointF(rng.bounded(1.0) - 0.5, rng.bounded(1.0) - 0.5));
    p.drawPath(l);
}

// One capital in a hand of chalk: a plain upright letter, a little tilted and
// shifted as a hand would leave it, its strokes mottled by the board beneath.
void chalkLetter(QPainter &p, QChar letter, const QRectF &box, QRandomGenerator &rng)
{
    // A blank has no outline, so its ink height would be zero and the scale below would divide by
    // it.
    if (letter.isSpace())
        return;
    const QFont font = pixelFont(QStringLiteral("URW Gothic"), 30, QFont::DemiBold);
    QPainterPath glyph;
    glyph.addText(0, 0, font, QString(letter));
    // The glyph is measured by its ink and not by the font's metrics, so each letter can be
    // centred in its box and brought to the same height.
    const QRectF ink = glyph.boundingRect();
    QTransform t;
    // Read from the last call to the first: the ink is centred on the origin, scaled, tilted by up
    // to 5 degrees either way and then moved to the box's middle, up to 1.5 units off it. Another
    // order would tilt the letter about the wrong point.
    t.translate(box.center().x() + rng.bounded(3.0) - 1.5,
                box.center().y() + rng.bounded(3.0) - 1.5);
    t.rotate(rng.bounded(10.0) - 5);
    // The ink fills 62 per cent of the box, 23.56 units in a cell of 38. The size at which the
    // font was asked for cancels out.
    const double scale = box.height() * 0.62 / ink.height();
    t.scale(scale, scale);
    t.translate(-ink.center().x(), -ink.center().y());
    const QPainterPath shape = t.map(glyph);
    p.fillPath(shape, QColor(0xF4, 0xF4, 0xEE, 225));
    p.save();
    // Keeps the specks inside the strokes; they are scattered over the whole bounding rectangle.
    p.setClipPath(shape);
    const QRectF r = shape.boundingRect();
    for (int i = 0; i < 40; ++i) {
        const QPointF dot(r.left() + rng.bounded(r.width()), r.top() + rng.bounded(r.height()));
        p.fillRect(QRectF(dot, QSizeF(0.9, 0.9)), QColor(0x2E, 0x52, 0x42, 120));
    }
    p.restore();
}

void blackboardScene(QPainter &p, double H)
{
    wall(p, QRectF(0, 0, kWidth, 240), QColor(0xF0, 0xE6, 0xCC), QColor(0xDE, 0xD0, 0xB0));
    floorArea(p, 240, H, QColor(0x9E, 0x74, 0x4C), QColor(0xBE, 0x94, 0x68), 300, 12);
    const QRectF board(40, 22, 520, 190);
    p.fillRect(board.adjusted(-8, -8, 8, 8), QColor(0x8A, 0x5E, 0x36));
    QLinearGradient g(board.topLeft(), board.bottomRight());
    g.setColorAt(0, QColor(0x2E, 0x52, 0x42));
    g.setColorAt(1, QColor(0x1E, 0x3C, 0x30));
    p.fillRect(board, g);
    p.fillRect(QRectF(board.left(), board.bottom() + 8, board.width(), 6),
               QColor(0x6E, 0x48, 0x28));
    p.fillRect(QRectF(board.left() + 40, board.bottom() + 4, 14, 4), QColor(0xF4, 0xF4, 0xEE));
    // A grid of boxes that the class fills with a sentence, one capital to a
    // box. The girl writes the last letter of the second row; the third row
    // waits empty.
    QRandomGenerator rng(99);
    p.setPen(QPen(QColor(0xF4, 0xF4, 0xEE, 210), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Nine columns of 38 run from 96 to 438 and three rows from 44 to 158, inside the board, which
    // spans 40 to 560 and 22 to 212.
    const double cell = 38, gx = 96, gy = 44;
    const int cols = 9, rows = 3;
    for (int r = 0; r <= rows; ++r)
        chalkLine(p, QPointF(gx, gy + r * cell), QPointF(gx + cols * cell, gy + r * cell), rng);
    for (int c = 0; c <= cols; ++c)
        chalkLine(p, QPointF(gx + c * cell, gy), QPointF(gx + c * cell, gy + rows * cell), rng);
    p.setPen(Qt::NoPen);
    // One character to a box, blanks included, so a line may have at most nine; the first has
    // exactly that many. The last letter of the second falls in column 5, where the girl's hand is
    // placed below.
    const char *const lines[] = {"I LIKE MY", "SCHOOL"};
    for (int r = 0; r < 2; ++r) {
        const QString line = QString::fromLatin1(lines[r]);
        for (int c = 0; c < line.size(); ++c)
            chalkLetter(p, line.at(c), QRectF(gx + c * cell, gy + r * cell, cell, cell), rng);
    }
    // the girl at the board, the teacher watching
    const Look girl{QColor(0xF0, 0xC8, 0xA4), QColor(0x6A, 0x3A, 0x1C), QColor(0xE7, 0x8A, 0xB4),
                    QColor(0x2C, 0x3E, 0x70), Look::Hair::Ponytail};
    const double girlHeight = 210;
    // her writing hand comes to rest at the right of the box she fills
    const double handX = gx + 5 * cell + 30;
    // In this pose the hand ends 0.2 of the height left of the feet, 0.09 to the shoulder and 0.11
    // along the arm, so adding that much here brings it to handX, which is 316. Its y comes to
    // about 113, within the second row, which spans 82 to 120.
    const Hands hg = drawStanding(p, QPointF(handX + 0.2 * girlHeight, 318), girlHeight, girl,
                                  Pose::WriteUp, Facing::Back);
    // A piece of chalk, set by the returned hand point and standing out above the hand.
    p.setBrush(QColor(0xFA, 0xFA, 0xF4));
    p.drawRoundedRect(QRectF(hg.left.x() - 2, hg.left.y() - 10, 4, 9), 1, 1);
    const Look teacher{QColor(0xE6, 0xBA, 0x94), QColor(0x3A, 0x2A, 0x22), QColor(0x6A, 0x4A, 0x8A),
                       QColor(0x3A, 0x3A, 0x46), Look::Hair::Bun,          true};
    const Hands ht =
        drawStanding(p, QPointF(500, 326), 220, teacher, Pose::HoldPapers, Facing::Left);
    openBook(p, (ht.left + ht.right) / 2 + QPointF(0, -6), 36, QColor(0x2E, 0x5E, 0x9A));
}

void classroomRows(QPainter &p, double H)
{
    wall(p, QRectF(0, 0, kWidth, 150), QColor(0xE6, 0xEE, 0xE8), QColor(0xCC, 0xD8, 0xD0));
    windowPane(p, QRectF(30, 20, 110, 90));
    windowPane(p, QRectF(460, 20, 110, 90));
    p.fillRect(QRectF(200, 24, 200, 86), QColor(0xB5, 0x8A, 0x5A));
    p.fillRect(QRectF(206, 30, 188, 74), QColor(0xD9, 0xB3, 0x82));
    const QColor pins[] = {QColor(0xFF, 0xFF, 0xFF), QColor(0xFD, 0xF0, 0x9A),
                           QColor(0xB8, 0xE0, 0xF8)};
    // Odd notes hang 26 units lower than even ones, and the three colours take turns.
    for (int i = 0; i < 5; ++i)
        p.fillRect(QRectF(214 + i * 36, 38 + (i % 2) * 26, 28, 30), pins[i % 3]);
    floorArea(p, 150, H, QColor(0x9A, 0x9E, 0x86), QColor(0xBC, 0xBE, 0xA8), 300, 12);
    struct Row
    {
        double y;
        double h;
        std::vector<double> xs;
    };
    // From far to near, with both the place and the size of the learners growing. They are painted
    // in this order, so each row covers part of the one behind.
    const std::vector<Row> rows{{188, 100, {100, 200, 300, 400, 500}},
                                {236, 150, {70, 230, 370, 530}},
                                {318, 230, {110, 460}}};
    // Counts on through the rows, so the eleven learners have eleven different indices.
    int who = 0;
    for (const Row &r : rows) {
        for (double x : r.xs)
            drawSeated(p, QPointF(x, r.y - 0.02 * r.h), r.h, learner(who++), Pose::OnDesk,
                       Facing::Front);
        // The desks get a loop of their own after the learners of the row, so that a learner
        // cannot be painted over a neighbour's desk. Their sizes are fractions of the sitter's
        // height and shrink with distance.
        for (double x : r.xs) {
            desk(p, QRectF(x - 0.42 * r.h, r.y - 0.1 * r.h, 0.84 * r.h, 0.1 * r.h), 0.32 * r.h,
                 QColor(0xB4, 0xB8, 0xBE), QColor(0x8A, 0x90, 0x98));
            openBook(p, QPointF(x - 0.1 * r.h, r.y - 0.05 * r.h), 0.28 * r.h,
                     QColor(0x1F, 0x4E, 0x79));
            paper(p, QPointF(x + 0.22 * r.h, r.y - 0.05 * r.h), 0.16 * r.h, 10);
        }
    }
}

void slideTalk(QPainter &p, double H)
{
    wall(p, QRectF(0, 0, kWidth, 220), QColor(0xEE, 0xEE, 0xEC), QColor(0xD8, 0xD8, 0xD4));
    floorArea(p, 220, H, QColor(0x8C, 0x86, 0x7C), QColor(0xB0, 0xAA, 0xA0), 300, 10);
    // Thrown straight onto the wall, without the frame that screenOnWall would add.
    projectedImage(p, QRectF(40, 30, 280, 160), true);
    // colleague further back by the laptop table
    p.fillRect(QRectF(440, 196, 120, 8), QColor(0x9A, 0x7A, 0x5A));
    p.fillRect(QRectF(446, 204, 6, 36), QColor(0x5A, 0x5A, 0x5A));
    p.fillRect(QRectF(548, 204, 6, 36), QColor(0x5A, 0x5A, 0x5A));
    p.fillRect(QRectF(470, 190, 40, 6), QColor(0x6E, 0x74, 0x7C));
    QPainterPath screen;
    screen.moveTo(474, 190);
    screen.lineTo(468, 162);
    screen.lineTo(506, 162);
    screen.lineTo(510, 190);
    screen.closeSubpath();
    p.fillPath(screen, QColor(0x3A, 0x40, 0x48));
    // The same outline shrunk about its middle, (489, 177), so that the dark shape beneath remains
    // as a rim round the lit screen.
    p.fillPath(QTransform().translate(489, 177).scale(0.85, 0.8).translate(-489, -177).map(screen),
               QColor(0x6E, 0xB4, 0xE8));
    const Look colleague{QColor(0xC6, 0x8C, 0x62), QColor(0x1C, 0x16, 0x14),
                         QColor(0x34, 0x49, 0x5E), QColor(0x2A, 0x2A, 0x30)};
    // At 130 units against the speaker's 240 he looks further away, and his feet are higher up the
    // floor to match.
    drawStanding(p, QPointF(530, 246), 130, colleague, Pose::ArmsDown, Facing::Left);
    // speaker in a light jacket beside the slide
    const Look speaker{QColor(0xE8, 0xBE, 0x98),
                       QColor(0x8A, 0x6A, 0x4A),
                       QColor(0xDC, 0xCB, 0xA4),
                       QColor(0x4A, 0x4E, 0x5A),
                       Look::Hair::Short,
                       false,
                       QColor(),
                       QColor(),
                       QColor(0x7F, 0xA8, 0xD8)};
    // The pointing hand comes to about (294, 132), inside the slide, which ends at 320, so he has
    // to be painted after it.
    drawStanding(p, QPointF(380, 320), 240, speaker, Pose::PointLeft, Facing::Left);
}

using SceneFn = void (*)(QPainter &, double);

SceneFn sceneFunction(Scene s)
{
    // Without a default label a compiler that checks enum switches can point out a scene that has
    // no function yet. The return after the switch covers a value outside the enum.
    switch (s) {
    case Scene::ComputerClassroom:
        return computerClassroom;
    case Scene::SeminarRing:
        return seminarRing;
    case Scene::ApronDemonstration:
        return apronDemonstration;
    case Scene::Woodwork:
        return woodwork;
    case Scene::LibraryLaptop:
        return libraryLaptop;
    case Scene::LectureRoom:
        return lectureRoom;
    case Scene::Blackboard:
        return blackboardScene;
    case Scene::ClassroomRows:
        return classroomRows;
    case Scene::SlideTalk:
        return slideTalk;
    }
    return computerClassroom;
}
} // namespace

QImage drawScene(QSize size, Scene scene, const QRect &shown)
{
    // When the control shows just a part, that part is drawn as a complete scene of its own size
    // and then extended to the full picture. The inner call passes a rectangle equal to its whole
    // size, so the recursion goes one level deep.
    if (shown != QRect(QPoint(0, 0), size))
        return extendedFrom(drawScene(shown.size(), scene, QRect(QPoint(0, 0), shown.size())), size,
                            shown.topLeft());
    const int ss = 2;
    // The height in scene units that keeps the picture's shape: 300 by 200 pixels give 400. The
    // width must not be zero.
    const double H = kWidth * size.height() / size.width();
    QImage big = canvas(size * ss, Qt::white);
    {
        // The inner block ends the painter's life before the image is read for scaling down.
        QPainter p(&big);
        prepare(p);
        p.setPen(Qt::NoPen);
        // One factor for both directions, so that circles stay round. A picture 300 wide gets a
        // factor of 1 at double resolution.
        p.scale(size.width() * ss / kWidth, size.width() * ss / kWidth);
        sceneFunction(scene)(p, H);
        // a gentle vignette, as a lens would give
        QRadialGradient v(QPointF(kWidth / 2, H / 2), kWidth * 0.7);
        // Clear out to 60 per cent of the radius, which is 252 units from the middle, then slowly
        // darker towards the corners.
        v.setColorAt(0.6, QColor(0, 0, 0, 0));
        v.setColorAt(1, QColor(0, 0, 0, 55));
        p.fillRect(QRectF(0, 0, kWidth, H), v);
    }
    QImage picture =
        big.scaled(size * drawingScale(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The image holds size times drawingScale pixels; recording the ratio makes it count as the
    // requested size when it is painted.
    picture.setDevicePixelRatio(drawingScale());
    return picture;
}
