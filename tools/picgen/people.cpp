/*
 * Draws people, a monitor and a soft shadow with a QPainter, the figures being measured in
 * fractions of their standing height. A standing or seated figure looks up arm offsets for its
 * pose, places them at the shoulders and paints its parts in an order that lets later ones hide
 * earlier ones. The three figure functions share one head and return the hand points in the
 * caller's coordinates, so that objects can be placed there afterwards. The exported drawing
 * functions put the painter's state back, whereas the small body helpers may leave the pen or
 * brush changed and count on their caller's save and restore.
 */
#include "people.h"

#include "paint.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {
// Look has no field for shoes, so standing, seated and kneeling figures share this colour.
const QColor kShoe(0x2A, 0x22, 0x20);
// The head's radius, in standing heights: a little large, so that a face in a small picture
// can still be made out.
constexpr double kHeadRadius = 0.078;

// Hand positions relative to the shoulder, in units of standing height,
// for the viewer's left (side -1) and right (side +1) arms.
struct ArmShape
{
    // As y grows downwards, a positive y lies below the shoulder and a negative one above it.
    QPointF elbow;
    QPointF hand;
};

// Gives the offsets of one arm, with side -1 or 1. Poses that are alike on both sides multiply x
// by the side to mirror it; poses with one busy arm test the side and let the other arm hang. For
// ArmsDown on the right and a height of 200, the elbow lies 5 across and 32 down from the
// shoulder, the hand 7 across and 64 down.
ArmShape armFor(Pose pose, int side)
{
    const double s = side;
    switch (pose) {
    case Pose::Gesture:
        if (side > 0)
            return {{0.11, 0.09}, {0.20, -0.03}};
        return {{-0.03, 0.16}, {-0.02, 0.31}};
    case Pose::HoldPapers:
        // The hand's x has the opposite sign to the elbow's, which brings both hands in before the
        // chest: from shoulders 0.09 off the middle, they end 0.06 off it, 0.12 of the height
        // apart.
        return {{s * 0.04, 0.16}, {-s * 0.03, 0.22}};
    case Pose::PointLeft:
        if (side < 0)
            return {{-0.13, 0.05}, {-0.27, 0.0}};
        return {{0.03, 0.16}, {0.03, 0.32}};
    case Pose::PointRight:
        if (side > 0)
            return {{0.13, 0.05}, {0.27, 0.0}};
        return {{-0.03, 0.16}, {-0.03, 0.32}};
    case Pose::ReachDownLeft:
        if (side < 0)
            return {{-0.1, 0.1}, {-0.22, 0.16}};
        return {{0.03, 0.16}, {0.02, 0.31}};
    case Pose::WriteUp:
        if (side < 0)
            return {{-0.08, -0.04}, {-0.11, -0.19}};
        return {{0.03, 0.16}, {0.02, 0.31}};
    case Pose::CarryOnShoulder:
        if (side < 0)
            return {{-0.07, 0.1}, {-0.1, -0.01}};
        return {{0.03, 0.16}, {0.035, 0.32}};
    case Pose::OnDesk:
        return {{s * 0.07, 0.15}, {s * 0.03, 0.2}};
    case Pose::ArmsDown:
        // Leaves the switch for the shared return below. There is no default label, so a compiler
        // that checks enum switches can point out a pose added without a shape.
        break;
    }
    return {{s * 0.025, 0.16}, {s * 0.035, 0.32}};
}

// An arm that hangs at the side stays plumb however far the body leans.
bool hangs(Pose pose, int side)
{
    // This table must agree with armFor: an arm counts as hanging here when armFor gives it a
    // shape that drops beside the body. A new pose needs an entry in both.
    switch (pose) {
    case Pose::ArmsDown:
        return true;
    case Pose::Gesture:
    case Pose::PointRight:
        return side < 0;
    case Pose::PointLeft:
    case Pose::ReachDownLeft:
    case Pose::WriteUp:
    case Pose::CarryOnShoulder:
        return side > 0;
    // HoldPapers and OnDesk keep both hands busy in front, so both arms tilt with the body.
    default:
        return false;
    }
}

// Turns the offsets back by the lean before the body's own rotation is applied, so that the two
// cancel. With a lean of -18 the offsets are turned by +18 here and by -18 when painted, and end
// as armFor gave them. The shoulder itself still moves with the body.
ArmShape plumb(const ArmShape &a, double lean)
{
    const QTransform back = QTransform().rotate(-lean);
    return {back.map(a.elbow), back.map(a.hand)};
}

QPointF at(QPointF origin, QPointF rel, double h)
{
    return origin + rel * h;
}

// Arm as a thick round-capped stroke, sleeve then skin, with a hand.
QPointF drawArm(QPainter &p, QPointF shoulder, const ArmShape &a, double h, const Look &look)
{
    // The pose offsets become points here, so the result depends on the shoulder and height passed
    // in, and not on any lean set on the painter.
    const QPointF elbow = at(shoulder, a.elbow, h), hand = at(shoulder, a.hand, h);
    const double w = 0.052 * h;
    QPainterPath arm;
    arm.moveTo(shoulder);
    arm.lineTo(elbow);
    arm.lineTo(hand);
    p.save();
    p.setBrush(Qt::NoBrush);
    // A wider, darker stroke goes down first and shows as an edge on both sides. At a height of
    // 200 the arm is 10.4 wide and this stroke 12.8, which leaves 1.2 on each side.
    p.setPen(QPen(look.top.darker(125), w + 0.012 * h, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(arm);
    // The bare arm is painted first and the sleeve over it, so that the sleeve's round end forms
    // the cuff. With the elbow 32 units away at a height of 200, the sleeve line stops at 12.8 and
    // its cap reaches 18, past the 14.4 where the skin line begins, so no gap opens.
    if (look.shortSleeves) {
        p.setPen(QPen(look.skin, w * 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath fore;
        fore.moveTo(shoulder + (elbow - shoulder) * 0.45);
        fore.lineTo(elbow);
        fore.lineTo(hand);
        p.drawPath(fore);
        p.setPen(QPen(look.top, w, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(shoulder, shoulder + (elbow - shoulder) * 0.4);
    } else {
        p.setPen(QPen(look.top, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(arm);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(look.skin);
    p.drawEllipse(hand, 0.028 * h, 0.028 * h);
    p.restore();
    // The point is in the painter's current coordinates; drawStanding still has to map it when the
    // body leans.
    return hand;
}

// Upper body from shoulders to hips, shaded for a little volume.
void drawTorso(QPainter &p, double cx, double shoulderY, double hipY, double h, const Look &look,
               Facing facing)
{
    // Half widths. The shoulders are wider than the hips, and the arms, rooted 0.09 of the height
    // from the middle, start inside this outline.
    const double sw = 0.112 * h, hw = 0.088 * h;
    QPainterPath torso;
    torso.moveTo(cx - sw, shoulderY + 0.03 * h);
    torso.quadTo(cx - sw, shoulderY, cx - sw + 0.03 * h, shoulderY);
    torso.lineTo(cx + sw - 0.03 * h, shoulderY);
    torso.quadTo(cx + sw, shoulderY, cx + sw, shoulderY + 0.03 * h);
    torso.lineTo(cx + hw, hipY);
    torso.lineTo(cx - hw, hipY);
    torso.closeSubpath();
    // The gradient runs sideways only, so its y values do not matter. Light falls from the
    // viewer's left.
    QLinearGradient g(cx - sw, 0, cx + sw, 0);
    g.setColorAt(0, look.top.lighter(112));
    g.setColorAt(0.6, look.top);
    g.setColorAt(1, look.top.darker(130));
    p.fillPath(torso, g);
    // Collar and tie belong to the front of the body, so a back view ends here.
    if (facing == Facing::Back)
        return;
    // A default QColor is not valid, so a Look that names no collar gets none. The collar goes
    // down before the tie, which has to lie on it.
    if (look.collar.isValid()) {
        QPainterPath v;
        v.moveTo(cx - 0.04 * h, shoulderY);
        v.lineTo(cx + 0.04 * h, shoulderY);
        v.lineTo(cx, shoulderY + 0.11 * h);
        v.closeSubpath();
        p.fillPath(v, look.collar);
    }
    if (look.tie.isValid()) {
        QPainterPath t;
        t.moveTo(cx - 0.01 * h, shoulderY + 0.005 * h);
        t.lineTo(cx + 0.01 * h, shoulderY + 0.005 * h);
        t.lineTo(cx + 0.016 * h, shoulderY + 0.1 * h);
        t.lineTo(cx, shoulderY + 0.12 * h);
        t.lineTo(cx - 0.016 * h, shoulderY + 0.1 * h);
        t.closeSubpath();
        p.fillPath(t, look.tie);
    }
}

// Expects the torso to be painted already, as the bib and skirt of the apron cover part of it. The
// lower edge is chosen by the caller and may lie well below the hips.
void drawApron(QPainter &p, double cx, double shoulderY, double bottomY, double h, const Look &look)
{
    QPainterPath a;
    a.moveTo(cx - 0.05 * h, shoulderY + 0.05 * h);
    a.lineTo(cx + 0.05 * h, shoulderY + 0.05 * h);
    a.lineTo(cx + 0.06 * h, shoulderY + 0.14 * h);
    a.lineTo(cx + 0.1 * h, shoulderY + 0.16 * h);
    a.lineTo(cx + 0.1 * h, bottomY);
    a.lineTo(cx - 0.1 * h, bottomY);
    a.lineTo(cx - 0.1 * h, shoulderY + 0.16 * h);
    a.lineTo(cx - 0.06 * h, shoulderY + 0.14 * h);
    a.closeSubpath();
    QLinearGradient g(cx - 0.1 * h, 0, cx + 0.1 * h, 0);
    g.setColorAt(0, look.apron.lighter(130));
    g.setColorAt(1, look.apron.darker(120));
    p.fillPath(a, g);
    // The two straps join the bib's upper corners to the shoulder line, closing in a little as
    // they rise.
    p.setPen(QPen(look.apron, 0.012 * h));
    p.drawLine(QPointF(cx - 0.045 * h, shoulderY + 0.05 * h), QPointF(cx - 0.03 * h, shoulderY));
    p.drawLine(QPointF(cx + 0.045 * h, shoulderY + 0.05 * h), QPointF(cx + 0.03 * h, shoulderY));
    // The painting that follows in the figure relies on shapes having no outline, so the strap pen
    // must not stay set.
    p.setPen(Qt::NoPen);
}

// The strip starts at the middle of the head and ends slightly below the shoulder line. Head and
// torso are painted later and hide both ends, which is why it must come before them.
void drawNeck(QPainter &p, double cx, double headY, double shoulderY, double h, const Look &look)
{
    p.fillRect(QRectF(cx - 0.022 * h, headY, 0.044 * h, shoulderY - headY + 0.01 * h),
               look.skin.darker(112));
}
} // namespace

// Every size is a multiple of the radius, so the same drawing serves a tiny distant head and a
// large near one. The order is long hair, ears, face, top hair and features; a back view takes its
// own branch and returns early.
void drawHead(QPainter &p, QPointF c, double r, const Look &look, Facing facing)
{
    p.save();
    p.setPen(Qt::NoPen);
    const QColor hair = look.hair;
    // The direction of looking as a factor: features are shifted by a multiple of it, and 0 leaves
    // them centred.
    const double turn = facing == Facing::Left ? -1 : facing == Facing::Right ? 1 : 0;
    // long hair falls behind the head
    if (look.hairStyle == Look::Hair::Long) {
        // The falls reach 1.6 radii below the centre, 0.6 past the chin. As figures paint the head
        // last, this hair lies over their shoulders.
        QPainterPath back;
        back.addRoundedRect(QRectF(c.x() - 1.12 * r, c.y() - 0.7 * r, 2.24 * r, 2.3 * r), r * 0.9,
                            r * 0.7);
        if (facing != Facing::Back) {
            // the neck shows between the two falls of hair
            QPainterPath neck;
            neck.addRect(QRectF(c.x() - 0.62 * r, c.y() + 0.4 * r, 1.24 * r, 2 * r));
            // The cut reaches 2.4 radii down, past the end of the hair, so that the gap is open at
            // the bottom.
            back = back.subtracted(neck);
        }
        p.fillPath(back, hair.darker(115));
    }
    if (facing == Facing::Back) {
        QRadialGradient g(c - QPointF(0.3 * r, 0.4 * r), 1.4 * r);
        g.setColorAt(0, hair.lighter(125));
        g.setColorAt(1, hair.darker(120));
        // A bald head seen from behind is bare skin with a band of hair round its lower half, from
        // 0.25 radii above the centre to 0.95 below.
        if (look.hairStyle == Look::Hair::Bald) {
            p.setBrush(look.skin);
            p.drawEllipse(c, 0.95 * r, r);
            p.setBrush(hair);
            QPainterPath fringe;
            fringe.addEllipse(c + QPointF(0, 0.35 * r), 0.97 * r, 0.6 * r);
            p.drawPath(fringe);
        } else {
            p.setBrush(g);
            p.drawEllipse(c, 1.0 * r, 1.04 * r);
        }
        // From behind, the ponytail hangs in full view, from 0.3 to 1.7 radii below the centre.
        if (look.hairStyle == Look::Hair::Ponytail) {
            p.setBrush(hair.darker(110));
            p.drawEllipse(c + QPointF(0, 1.0 * r), 0.28 * r, 0.7 * r);
        }
        if (look.hairStyle == Look::Hair::Bun) {
            p.setBrush(hair.darker(110));
            p.drawEllipse(c + QPointF(0, -0.2 * r), 0.45 * r, 0.45 * r);
        }
        // This early return needs its own restore to balance the save at the top.
        p.restore();
        return;
    }
    // ears
    p.setBrush(look.skin.darker(108));
    // A turned head shows one ear, the one on the side it turns away from. Facing right gives a
    // turn of 1, so the left ear is drawn, moved in from 0.9 to 0.65 radii. The face comes next
    // and covers the inner part of each ear.
    if (turn >= 0)
        p.drawEllipse(c + QPointF(-0.9 * r + turn * 0.25 * r, 0.1 * r), 0.2 * r, 0.26 * r);
    if (turn <= 0)
        p.drawEllipse(c + QPointF(0.9 * r + turn * 0.25 * r, 0.1 * r), 0.2 * r, 0.26 * r);
    // face, with a fine darker edge that parts it from whatever lies behind
    QRadialGradient face(c + QPointF(-0.3 * r + turn * 0.2 * r, -0.3 * r), 1.5 * r);
    face.setColorAt(0, look.skin.lighter(112));
    face.setColorAt(1, look.skin.darker(112));
    p.setBrush(face);
    p.setPen(QPen(look.skin.darker(150), 0.06 * r));
    p.drawEllipse(c, 0.9 * r, r);
    p.setPen(Qt::NoPen);
    // hair on top
    if (look.hairStyle != Look::Hair::Bald) {
        QPainterPath top;
        // The outline runs from the left temple over the crown to the right temple, then back
        // along the forehead. The point where the two front locks meet moves with the turn, so the
        // parting follows the gaze.
        top.moveTo(c + QPointF(-0.98 * r, 0.15 * r));
        top.cubicTo(c + QPointF(-1.05 * r, -1.25 * r), c + QPointF(1.05 * r, -1.25 * r),
                    c + QPointF(0.98 * r, 0.15 * r));
        top.cubicTo(c + QPointF(0.8 * r, -0.35 * r),
                    c + QPointF(0.2 * r + turn * 0.3 * r, -0.55 * r),
                    c + QPointF(turn * 0.2 * r, -0.42 * r));
        top.cubicTo(c + QPointF(-0.3 * r, -0.5 * r), c + QPointF(-0.8 * r, -0.35 * r),
                    c + QPointF(-0.98 * r, 0.15 * r));
        QLinearGradient hg(c.x(), c.y() - r, c.x(), c.y());
        hg.setColorAt(0, hair.lighter(125));
        hg.setColorAt(1, hair);
        p.fillPath(top, hg);
        if (look.hairStyle == Look::Hair::Bun) {
            p.setBrush(hair);
            p.drawEllipse(c + QPointF(0, -1.05 * r), 0.42 * r, 0.36 * r);
        }
        // A ponytail seen from the side sticks out at the back of the head, hence the minus sign;
        // from the front the head hides it.
        if (look.hairStyle == Look::Hair::Ponytail && turn != 0) {
            p.setBrush(hair);
            p.drawEllipse(c + QPointF(-turn * 1.05 * r, 0.2 * r), 0.3 * r, 0.6 * r);
        }
    } else {
        p.setBrush(hair);
        p.drawEllipse(c + QPointF(-0.86 * r, -0.05 * r), 0.14 * r, 0.35 * r);
        p.drawEllipse(c + QPointF(0.86 * r, -0.05 * r), 0.14 * r, 0.35 * r);
    }
    // Brows, eyes, nose and mouth, bold enough to read when the head is a few pixels across.
    const QColor ink(0x22, 0x18, 0x16);
    // Half the distance between the eyes, and how far the features move when the head turns.
    const double ex = 0.34 * r, shift = turn * 0.3 * r;
    p.setBrush(Qt::NoBrush);
    // Mixing ink into the hair colour keeps the brows visible on fair hair.
    p.setPen(QPen(mix(hair, ink, 0.5), 0.11 * r, Qt::SolidLine, Qt::RoundCap));
    for (double side : {-1.0, 1.0})
        p.drawLine(c + QPointF(side * (ex + 0.15 * r) + shift, -0.2 * r),
                   c + QPointF(side * (ex - 0.13 * r) + shift, -0.25 * r));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (double side : {-1.0, 1.0})
        p.drawEllipse(c + QPointF(side * ex + shift, 0.04 * r), 0.12 * r, 0.15 * r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(look.skin.darker(135), 0.08 * r, Qt::SolidLine, Qt::RoundCap));
    // The nose moves 1.3 times as far as the eyes, 0.39 against 0.3 radii, because it stands out
    // from the face.
    p.drawLine(c + QPointF(1.3 * shift, 0.1 * r), c + QPointF(1.3 * shift + 0.07 * r, 0.3 * r));
    p.setPen(
        QPen(mix(look.skin, QColor(0x8A, 0x22, 0x22), 0.7), 0.1 * r, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. Going 140
    // degrees on from 200 passes through the bottom at 270, which makes a smile.
    p.drawArc(QRectF(c.x() - 0.22 * r + shift, c.y() + 0.3 * r, 0.44 * r, 0.26 * r), 200 * 16,
              140 * 16);
    p.restore();
}

// Legs, shoes and skirt are painted upright before the lean is set on the painter; torso, arms and
// head follow under it. The painter is restored at the end, and the hands are mapped by the same
// lean so that the caller gets points it can use directly.
Hands drawStanding(QPainter &p, QPointF feet, double h, const Look &look, Pose pose, Facing facing,
                   double lean)
{
    p.save();
    p.setPen(Qt::NoPen);
    const double cx = feet.x();
    const double r = kHeadRadius * h;
    const QPointF headC(cx, feet.y() - h + r);
    // With the feet at 0 and a height of 200, the head's centre is at -184.4, its chin at -168.8,
    // the shoulders at -162.8 and the hips at -94. leftShoulderTop repeats this formula, so the
    // two must change together.
    const double shoulderY = feet.y() - h + 2 * r + 0.03 * h;
    const double hipY = feet.y() - 0.47 * h;
    floorShadow(p, feet, 0.13 * h, 0.025 * h);
    // legs and shoes
    const double lw = 0.068 * h;
    for (int side : {-1, 1}) {
        const double lx = cx + side * 0.042 * h;
        QPainterPath leg;
        leg.addRoundedRect(QRectF(lx - lw / 2, hipY - 0.02 * h, lw, feet.y() - hipY), lw * 0.3,
                           lw * 0.3);
        // A skirt leaves the legs bare. Trousers get a darker right leg, to part it from the left
        // one.
        p.fillPath(leg, look.skirt ? look.skin.darker(105)
                                   : (side < 0 ? look.bottom : look.bottom.darker(115)));
        p.setBrush(kShoe);
        p.drawEllipse(QPointF(lx + (facing == Facing::Left    ? -0.02
                                    : facing == Facing::Right ? 0.02
                                                              : 0) *
                                       h,
                              feet.y() - 0.008 * h),
                      0.045 * h, 0.018 * h);
    }
    if (look.skirt) {
        QPainterPath skirt;
        skirt.moveTo(cx - 0.09 * h, hipY - 0.03 * h);
        skirt.lineTo(cx + 0.09 * h, hipY - 0.03 * h);
        skirt.lineTo(cx + 0.13 * h, feet.y() - 0.24 * h);
        skirt.lineTo(cx - 0.13 * h, feet.y() - 0.24 * h);
        skirt.closeSubpath();
        p.fillPath(skirt, look.bottom);
    } else {
        // The legs stand 0.016 of the height apart, and this band closes the gap at the hips.
        p.fillRect(QRectF(cx - 0.09 * h, hipY - 0.03 * h, 0.18 * h, 0.06 * h), look.bottom);
    }
    // everything above the hips bends with the lean
    QTransform bend;
    if (lean != 0) {
        // The last call acts on a point first: the hips go to the origin, the body turns there and
        // then moves back, so the hips stay where the legs end.
        bend.translate(cx, hipY);
        bend.rotate(lean);
        bend.translate(-cx, -hipY);
        // Passing true combines the bend with the painter's present transform; without it the
        // scene's scaling would be lost.
        p.setTransform(bend, true);
    }
    // Maps through the bend alone and not the painter's whole transform, which keeps the result in
    // the caller's units. Without a lean the bend is the identity and the points pass through
    // unchanged.
    const auto bent = [&](const Hands &local) {
        return Hands{bend.map(local.left), bend.map(local.right)};
    };
    ArmShape la = armFor(pose, -1), ra = armFor(pose, 1);
    if (lean != 0) {
        if (hangs(pose, -1))
            la = plumb(la, lean);
        if (hangs(pose, 1))
            ra = plumb(ra, lean);
    }
    const QPointF ls(cx - 0.09 * h, shoulderY + 0.03 * h), rs(cx + 0.09 * h, shoulderY + 0.03 * h);
    Hands hands;
    // arms that go behind or cross the body are drawn after it
    const bool armsInFront = pose == Pose::HoldPapers;
    if (facing == Facing::Back) {
        drawNeck(p, cx, headC.y(), shoulderY, h, look);
        drawTorso(p, cx, shoulderY, hipY, h, look, facing);
        hands.left = drawArm(p, ls, la, h, look);
        hands.right = drawArm(p, rs, ra, h, look);
        drawHead(p, headC, r, look, facing);
        p.restore();
        return bent(hands);
    }
    // Arms painted before the torso have their shoulder ends hidden by it. Arms that hold papers
    // wait until torso and apron are done.
    if (!armsInFront) {
        hands.left = drawArm(p, ls, la, h, look);
        hands.right = drawArm(p, rs, ra, h, look);
    }
    drawNeck(p, cx, headC.y(), shoulderY, h, look);
    drawTorso(p, cx, shoulderY, hipY, h, look, facing);
    if (look.apron.isValid())
        drawApron(p, cx, shoulderY, feet.y() - 0.2 * h, h, look);
    if (armsInFront) {
        hands.left = drawArm(p, ls, la, h, look);
        hands.right = drawArm(p, rs, ra, h, look);
    }
    drawHead(p, headC, r, look, facing);
    p.restore();
    return bent(hands);
}

// Builds the figure upwards from the seat, which serves as the hip line. With the seat at 0 and a
// height of 200 the shoulders are at -60, the head's centre at -81.6 and its top at -97.2.
Hands drawSeated(QPainter &p, QPointF seat, double h, const Look &look, Pose pose, Facing facing)
{
    p.save();
    p.setPen(Qt::NoPen);
    const double cx = seat.x();
    const double r = kHeadRadius * h;
    const double hipY = seat.y();
    const double shoulderY = hipY - 0.3 * h;
    const QPointF headC(cx, shoulderY - 0.03 * h - r);
    const double dir = facing == Facing::Left ? -1 : facing == Facing::Right ? 1 : 0;
    // thighs and lower legs
    const double lw = 0.07 * h;
    // A back view has no legs, since the seat and the body are in front of them.
    if (facing != Facing::Back) {
        for (int side : {-1, 1}) {
            const double lx = cx + side * 0.04 * h;
            // Seen from the side, the thigh runs 0.2 of the height towards the facing side; seen
            // from the front it points at the viewer and shrinks to a short drop of 0.06.
            const QPointF knee(lx + dir * 0.2 * h, hipY + (dir == 0 ? 0.06 * h : 0.01 * h));
            p.setPen(QPen(side < 0 ? look.bottom : look.bottom.darker(115), lw, Qt::SolidLine,
                          Qt::RoundCap));
            p.drawLine(QPointF(lx, hipY), knee);
            p.drawLine(knee, knee + QPointF(0, 0.22 * h));
            p.setPen(Qt::NoPen);
            p.setBrush(kShoe);
            p.drawEllipse(knee + QPointF(dir * 0.025 * h, 0.235 * h), 0.045 * h, 0.018 * h);
        }
    }
    const ArmShape la = armFor(pose, -1), ra = armFor(pose, 1);
    const QPointF ls(cx - 0.09 * h, shoulderY + 0.03 * h), rs(cx + 0.09 * h, shoulderY + 0.03 * h);
    Hands hands;
    drawNeck(p, cx, headC.y(), shoulderY, h, look);
    drawTorso(p, cx, shoulderY, hipY + 0.02 * h, h, look, facing);
    if (facing != Facing::Back) {
        hands.left = drawArm(p, ls, la, h, look);
        hands.right = drawArm(p, rs, ra, h, look);
    } else {
        // The hands are hidden by the body in a back view, so no arm is painted, but the caller
        // still receives where they would be.
        hands.left = at(ls, la.hand, h);
        hands.right = at(rs, ra.hand, h);
    }
    drawHead(p, headC, r, look, facing);
    p.restore();
    return hands;
}

namespace {
// The elbow of an arm of two equal parts from shoulder to hand, bent to the side given.
QPointF elbowBetween(QPointF shoulder, QPointF hand, double part, double bend)
{
    const QPointF d = hand - shoulder;
    // A hand out of reach is treated as just within it, which keeps the value under the square
    // root below from turning negative.
    const double dist = std::min(std::hypot(d.x(), d.y()), 2 * part * 0.999);
    // The lower bound avoids dividing by zero when hand and shoulder coincide; the unit vector is
    // then zero and the elbow falls on the shoulder.
    const QPointF unit = d / std::max(1e-6, std::hypot(d.x(), d.y()));
    // Shoulder, elbow and hand form a triangle with two equal sides, and this is its height. With
    // parts of 5 and a distance of 8 it is the root of 25 - 16, which is 3; from (0, 0) to (8, 0)
    // with bend 1 the elbow is (4, 3).
    const double out = std::sqrt(part * part - dist * dist / 4);
    return shoulder + unit * (dist / 2) + QPointF(-unit.y(), unit.x()) * (out * bend);
}

// Needs at least one point, as the first is read unchecked. It leaves both pen and brush off, so a
// caller has to set a brush before its next filled shape.
void limb(QPainter &p, const std::vector<QPointF> &points, double width, const QColor &colour)
{
    QPainterPath path;
    path.moveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
}
} // namespace

// Slightly larger than the hand drawArm paints, 0.03 against 0.028 of the height, so that it
// covers that hand, and edged so that it stands out from the object it holds.
void drawHand(QPainter &p, QPointF at, double h, const Look &look)
{
    p.save();
    p.setPen(QPen(look.skin.darker(140), 0.006 * h));
    p.setBrush(look.skin);
    p.drawEllipse(at, 0.03 * h, 0.03 * h);
    p.restore();
}

// Holds for an upright figure, as no lean is taken into account. For feet at (530, 320) and a
// height of 215 it gives about (512.8, 145).
QPointF leftShoulderTop(QPointF feet, double h)
{
    const double r = kHeadRadius * h;
    return QPointF(feet.x() - 0.08 * h, feet.y() - h + 2 * r + 0.03 * h);
}

// Works up from the knee to hip, spine and head, and paints from the far side to the near one. The
// result holds the far hand as left and the near hand as right, whichever way the figure faces;
// the near one is the reach point itself.
Hands drawKneeling(QPainter &p, QPointF knee, double h, const Look &look, Facing facing,
                   QPointF reach, double leanDegrees)
{
    p.save();
    p.setPen(Qt::NoPen);
    const double dir = facing == Facing::Left ? -1 : 1;
    const double r = kHeadRadius * h, lw = 0.07 * h;
    const QPointF hip = knee + QPointF(-0.06 * h * dir, -0.22 * h);
    const QPointF toe = knee + QPointF(-0.22 * h * dir, 0.005 * h);
    const QPointF foot = knee + QPointF(0.19 * h * dir, 0.01 * h);
    const QPointF upKnee = foot + QPointF(0.05 * h * dir, -0.2 * h);
    // The back leans forward towards the hands, as far as the arms need.
    const double lean = leanDegrees * M_PI / 180;
    // A unit vector from hip to head. No lean gives (0, -1), straight up; 36 degrees facing right
    // gives about (0.59, -0.81).
    const QPointF spine(std::sin(lean) * dir, -std::cos(lean));
    const QPointF shoulder = hip + spine * (0.29 * h);
    const QPointF headC = shoulder + spine * (0.03 * h + r) + QPointF(0.03 * h * dir, 0.01 * h);
    floorShadow(p, knee + QPointF(0.02 * h * dir, 0), 0.22 * h, 0.03 * h);
    // Two parts of 0.165 of the height each let the arm reach 0.33; a hand further off gets a
    // stretched forearm. Passing the facing direction as the bend puts the elbow on the lower side
    // for both facings. A shade of 100 leaves the colour as it is, and 118 darkens the far arm.
    const auto arm = [&](QPointF from, QPointF hand, double width, double shade) {
        const QPointF elbow = elbowBetween(from, hand, 0.165 * h, dir);
        limb(p, {from, elbow, hand}, width, look.top.darker(shade));
        if (look.shortSleeves)
            limb(p, {from + (elbow - from) * 0.45, elbow, hand}, width * 0.8,
                 look.skin.darker(shade));
    };
    // far arm and the kneeling leg lie behind the body
    const QPointF farShoulder = shoulder + QPointF(-0.02 * h * dir, -0.01 * h);
    const QPointF farHand = reach + QPointF(-0.05 * h * dir, -0.035 * h);
    arm(farShoulder, farHand, 0.05 * h, 118);
    limb(p, {hip, knee, toe}, lw, look.bottom.darker(118));
    p.setBrush(kShoe);
    p.drawEllipse(toe + QPointF(-0.015 * h * dir, -0.012 * h), 0.045 * h, 0.02 * h);
    // body, seen from the side
    limb(p, {shoulder, headC}, 0.045 * h, look.skin.darker(112));
    limb(p, {hip, shoulder}, 0.17 * h, look.top);
    limb(p,
         {hip + spine * (0.04 * h) + QPointF(-0.03 * h * dir, 0),
          shoulder + QPointF(-0.03 * h * dir, 0.01 * h)},
         0.05 * h, look.top.lighter(112));
    // This rounded seat covers the place where the torso stroke and the legs meet.
    p.setBrush(look.bottom);
    p.drawEllipse(hip, 0.075 * h, 0.06 * h);
    // the near leg, its foot flat on the ground before the knee
    limb(p, {hip, upKnee, foot}, lw, look.bottom);
    p.setBrush(kShoe);
    p.drawEllipse(foot + QPointF(0.025 * h * dir, -0.01 * h), 0.05 * h, 0.02 * h);
    arm(shoulder, reach, 0.055 * h, 100);
    drawHead(p, headC, r, look, facing);
    p.restore();
    return {farHand, reach};
}

Look learner(int index)
{
    static const std::array<QColor, 5> skins{QColor(0xF3, 0xCF, 0xB0), QColor(0xE2, 0xB0, 0x88),
                                             QColor(0xC6, 0x8C, 0x62), QColor(0x8E, 0x5A, 0x3A),
                                             QColor(0xF6, 0xD8, 0xC0)};
    static const std::array<QColor, 5> hairs{QColor(0x3A, 0x26, 0x18), QColor(0x1C, 0x16, 0x14),
                                             QColor(0x9C, 0x62, 0x2A), QColor(0xD8, 0xB0, 0x5A),
                                             QColor(0x6A, 0x3A, 0x1C)};
    static const std::array<QColor, 9> tops{
        QColor(0x2E, 0x86, 0xC1), QColor(0xC0, 0x39, 0x2B), QColor(0x27, 0xAE, 0x60),
        QColor(0x8E, 0x44, 0xAD), QColor(0xF1, 0xC4, 0x0F), QColor(0x34, 0x49, 0x5E),
        QColor(0xEC, 0xF0, 0xF1), QColor(0x16, 0xA0, 0x85), QColor(0xD3, 0x54, 0x00)};
    static const std::array<QColor, 4> bottoms{QColor(0x2C, 0x3E, 0x60), QColor(0x3B, 0x3B, 0x40),
                                               QColor(0x5D, 0x4B, 0x3A), QColor(0x1F, 0x4F, 0x8A)};
    Look l;
    // Each multiplier shares no factor with its table's size, so counting the index up passes
    // through every entry. Index 0 takes skin 1, hair 2, top 3 and bottom 0; index 1 takes 4, 4, 7
    // and 1. The full combination repeats after 180.
    l.skin = skins[(index * 3 + 1) % skins.size()];
    l.hair = hairs[(index * 7 + 2) % hairs.size()];
    l.top = tops[(index * 4 + 3) % tops.size()];
    l.bottom = bottoms[(index * 5) % bottoms.size()];
    static const std::array<Look::Hair, 5> styles{Look::Hair::Short, Look::Hair::Long,
                                                  Look::Hair::Short, Look::Hair::Ponytail,
                                                  Look::Hair::Long};
    l.hairStyle = styles[(index * 2 + 1) % styles.size()];
    return l;
}

// Paints a round gradient of radius rx and squashes it, so that the fading follows the flat shape
// as well; rx must not be zero. With rx 200 and ry 10 the vertical scale is 0.05.
void floorShadow(QPainter &p, QPointF centre, double rx, double ry, int alpha)
{
    QRadialGradient g(centre, rx);
    g.setColorAt(0, QColor(0, 0, 0, alpha));
    g.setColorAt(1, QColor(0, 0, 0, 0));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.translate(centre);
    p.scale(1, ry / rx);
    p.translate(-centre);
    p.drawEllipse(centre, rx, rx);
    p.restore();
}

// The rectangle is the lit area alone. The bezel extends beyond it on every side and the stand
// reaches 0.35 of its height below, so a caller has to leave room for both.
void drawMonitor(QPainter &p, const QRectF &screen, int variant)
{
    p.save();
    p.setPen(Qt::NoPen);
    const double b = screen.width() * 0.05;
    const QColor bezel(0x22, 0x25, 0x2B);
    // stand
    p.setBrush(QColor(0x3A, 0x3E, 0x46));
    p.drawRect(QRectF(screen.center().x() - screen.width() * 0.06, screen.bottom(),
                      screen.width() * 0.12, screen.height() * 0.3));
    p.drawRoundedRect(QRectF(screen.center().x() - screen.width() * 0.22,
                             screen.bottom() + screen.height() * 0.27, screen.width() * 0.44,
                             screen.height() * 0.08),
                      2, 2);
    p.setBrush(bezel);
    p.drawRoundedRect(screen.adjusted(-b, -b, b, b * 1.4), b * 0.6, b * 0.6);
    // desktop picture
    static const std::array<std::pair<QColor, QColor>, 4> desks{
        std::pair{QColor(0x2B, 0x7B, 0xD8), QColor(0x7F, 0xD0, 0xF5)},
        std::pair{QColor(0x1E, 0x8C, 0x5A), QColor(0xA8, 0xE0, 0x7A)},
        std::pair{QColor(0x6A, 0x3F, 0xB5), QColor(0xE0, 0x8A, 0xC8)},
        std::pair{QColor(0x12, 0x5E, 0x8A), QColor(0x9A, 0xD6, 0xE8)},
    };
    const auto &[c0, c1] = desks[variant % desks.size()];
    QLinearGradient g(screen.topLeft(), screen.bottomRight());
    g.setColorAt(0, c0);
    g.setColorAt(1, c1);
    p.fillRect(screen, g);
    const double w = screen.width(), h = screen.height();
    // The background cycles through four colour pairs and this choice through three, so the
    // variants repeat after twelve.
    if (variant % 3 != 1) {
        // an open window with a picture and a bar chart
        const QRectF win(screen.left() + w * 0.14, screen.top() + h * 0.14, w * 0.66, h * 0.66);
        p.fillRect(win, QColor(0xF7, 0xF8, 0xFA));
        p.fillRect(QRectF(win.left(), win.top(), win.width(), h * 0.1), c0.darker(130));
        const QColor bars[] = {QColor(0xE7, 0x4C, 0x3C), QColor(0xF3, 0x9C, 0x12),
                               QColor(0x27, 0xAE, 0x60), QColor(0x29, 0x80, 0xB9)};
        for (int i = 0; i < 4; ++i) {
            // The remainder differs for each of the four bars, so the heights 0.25, 0.4, 0.55 and
            // 0.7 of the window each occur once and the variant rotates them.
            const double bh = win.height() * (0.25 + 0.15 * ((i * 5 + variant) % 4));
            p.fillRect(QRectF(win.left() + win.width() * (0.1 + i * 0.21),
                              win.bottom() - bh - win.height() * 0.06, win.width() * 0.14, bh),
                       bars[i]);
        }
    } else {
        // a landscape photograph filling the screen
        p.fillRect(QRectF(screen.left(), screen.top() + h * 0.6, w, h * 0.4),
                   QColor(0x3F, 0x9B, 0x3C));
        QPainterPath hill;
        hill.moveTo(screen.left(), screen.top() + h * 0.65);
        hill.quadTo(screen.left() + w * 0.35, screen.top() + h * 0.25, screen.left() + w * 0.7,
                    screen.top() + h * 0.62);
        hill.lineTo(screen.left(), screen.top() + h * 0.7);
        p.fillPath(hill, QColor(0x2E, 0x7D, 0x32));
        p.setBrush(QColor(0xFF, 0xE0, 0x60));
        p.drawEllipse(QPointF(screen.left() + w * 0.78, screen.top() + h * 0.25), w * 0.07,
                      w * 0.07);
    }
    // task bar and glare
    p.fillRect(QRectF(screen.left(), screen.bottom() - h * 0.08, w, h * 0.08),
               QColor(0, 0, 0, 110));
    QLinearGradient glare(screen.topLeft(), screen.bottomRight());
    // The glare fades out at 45 per cent of the diagonal, and beyond that the last stop keeps it
    // clear.
    glare.setColorAt(0, QColor(255, 255, 255, 70));
    glare.setColorAt(0.45, QColor(255, 255, 255, 0));
    p.fillRect(screen, glare);
    p.restore();
}
