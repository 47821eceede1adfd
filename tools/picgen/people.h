// Figures and furniture for the illustrated scenes, drawn in one flat style
// with soft shading. Sizes are in the scene's logical units.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRectF>

struct Look
{
    QColor skin;
    QColor hair;
    QColor top;    // shirt, jacket or T-shirt
    QColor bottom; // trousers or skirt
    enum class Hair { Short, Long, Ponytail, Bun, Bald } hairStyle = Hair::Short;
    bool skirt = false;
    QColor apron;  // drawn over the front when valid
    QColor tie;    // drawn on the shirt front when valid
    QColor collar; // shirt showing at the neck of a jacket, when valid
    bool shortSleeves = false;
};

// Where a figure's hands ended up, so a scene can put things into them.
struct Hands
{
    QPointF left;
    QPointF right;
};

enum class Pose {
    ArmsDown,
    Gesture,
    HoldPapers,
    PointLeft,
    PointRight,
    ReachDownLeft,   // one hand reaches down to the viewer's left, as to a screen on a desk
    WriteUp,         // the hand on the viewer's left writes on a board above the head
    CarryOnShoulder, // the hand on the viewer's left steadies a load on that shoulder
    OnDesk
};
enum class Facing { Front, Left, Right, Back };

// Standing person; feet at the given point, h is the full standing height.
// A lean bends the body at the hips by that many degrees: negative tips the
// head to the viewer's left, positive to the right.
Hands drawStanding(QPainter &p, QPointF feet, double h, const Look &look, Pose pose,
                   Facing facing = Facing::Front, double lean = 0);
// Seated person; seat is the middle of the seat, h the standing height.
Hands drawSeated(QPainter &p, QPointF seat, double h, const Look &look, Pose pose, Facing facing);
// Kneeling person seen from the side, facing Left or Right: one knee on the ground, the other
// foot flat in front, the back bent forward by lean degrees and the hands brought to reach.
// knee is where the kneeling knee rests on the ground. The hands are left to the scene
// (drawHand), so that it can put a tool between them and the body.
Hands drawKneeling(QPainter &p, QPointF knee, double h, const Look &look, Facing facing,
                   QPointF reach, double lean);
// A hand of a person of standing height h, drawn over what it holds.
void drawHand(QPainter &p, QPointF at, double h, const Look &look);
// Where the shoulder on the viewer's left of a standing person rests, for a load carried on it.
QPointF leftShoulderTop(QPointF feet, double h);
// Just the head, for crowds and for figures that are mostly hidden.
void drawHead(QPainter &p, QPointF centre, double r, const Look &look, Facing facing);

// A fixed palette of learners, picked by index, so scenes stay varied but repeatable.
Look learner(int index);

// A flat-screen monitor seen from the front; screen shows a desktop.
void drawMonitor(QPainter &p, const QRectF &screen, int variant);
// Soft contact shadow on the floor.
void floorShadow(QPainter &p, QPointF centre, double rx, double ry, int alpha = 70);
