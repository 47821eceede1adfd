/*
 * Draws the ruled answer sheet from the measures in the header, and describes it in words.
 * drawLayoutSheet() first maps sheet pixels onto the target area, then paints rules, boxes and
 * marks in that order, all in sheet coordinates. markFont() fits the handwriting to the margin
 * before any mark is written.
 */
#include "writing/layoutsheet.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

using namespace LayoutSheet;

namespace {

const QColor ruleGrey{0x80, 0x80, 0x80};
const QColor boxBlack{0x10, 0x10, 0x10};
const QColor markRed{0x6B, 0x1C, 0x20};

// The marks' handwriting, set small enough that the longest mark ends inside the sheet.
QFont markFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Z003"), QStringLiteral("URW Chancery L"),
                      QStringLiteral("Liberation Serif")});
    font.setStyleHint(QFont::Serif);
    font.setItalic(true);
    font.setPixelSize(17);
    // The margin leaves 522 - 435 - 4 = 83 pixels for the text.
    const qreal room = size.width() - markTextX - 4;
    qreal widest = 0;
    for (const Mark &mark : marks)
        widest = std::max(widest, QFontMetricsF(font).horizontalAdvance(QLatin1String(mark.text)));
    // Shrinks in proportion and rounds down: a widest mark of 100 gives 17 * 83 / 100, so size 14.
    // The size never drops below 8, even if the text then overruns.
    if (widest > room)
        font.setPixelSize(std::max(8, int(17 * room / widest)));
    return font;
}

// A one-pixel line through the middle of the pixels from (x1, y) to (x2, y).
void horizontal(QPainter &painter, int x1, int x2, int y)
{
    // With a flat cap the line stops at its end point, so the + 1 is what covers pixel x2 itself.
    painter.drawLine(QPointF(x1, y + 0.5), QPointF(x2 + 1, y + 0.5));
}

// The edges are inclusive, so the outline runs through the centres of the outermost pixels and
// stays inside them.
void box(QPainter &painter, const QRect &edges)
{
    painter.drawRect(
        QRectF(edges.left() + 0.5, edges.top() + 0.5, edges.width() - 1, edges.height() - 1));
}

} // namespace

void drawLayoutSheet(QPainter &painter, const QRect &area)
{
    // The smaller ratio wins: an area of 1044 by 2000 gives scale 2, and the 868 left over in
    // height is split into 434 above and below.
    const qreal scale =
        std::min(qreal(area.width()) / size.width(), qreal(area.height()) / size.height());
    painter.save();
    painter.translate(area.x() + (area.width() - size.width() * scale) / 2,
                      area.y() + (area.height() - size.height() * scale) / 2);
    painter.scale(scale, scale);
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);

    painter.setPen(QPen(ruleGrey, 1.0, Qt::SolidLine, Qt::FlatCap));
    for (int rule = 1; rule <= ruleCount; ++rule)
        horizontal(painter, answerBox.left(), answerBox.right(), ruleY(rule));

    // Drawn after the rules, so the black border covers their grey ends.
    painter.setPen(QPen(boxBlack, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    box(painter, headingBox);
    box(painter, answerBox);

    painter.setPen(QPen(markRed, 1.0, Qt::SolidLine, Qt::FlatCap));
    painter.setFont(markFont());
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Mark &mark : marks) {
        horizontal(painter, answerBox.right() + 1, markEnd, ruleY(mark.rule));
        painter.drawText(QPointF(markTextX, ruleY(mark.rule) - 3), QLatin1String(mark.text));
    }
    painter.restore();
}

// The numbers are written out, not derived: keep them in step with ruleCount and marks.
QString layoutSheetDescription()
{
    return QStringLiteral(
        "Answer sheet: a heading box, then a box of 20 ruled lines; marks in the right margin "
        "show about where 120, 150 and 180 words end, at the 12th, 15th and 18th lines: "
        "cca 120 slov, cca 150 slov, cca180 slov");
}
