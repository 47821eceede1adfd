#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

// The layout sheet: the ruled answer sheet of the writing task, which the layout window shows
// as a picture and prints as lines and text. Its measures are the picture's pixels.
namespace LayoutSheet {

inline constexpr QSize size{522, 566};
// The heading box, one text line high, and the answer box below it (edges included).
inline constexpr QRect headingBox{QPoint(5, 4), QPoint(427, 18)};
inline constexpr QRect answerBox{QPoint(5, 24), QPoint(428, 556)};
inline constexpr int ruleCount = 20;
inline constexpr int rulePitch = 24;
// The y of a rule, counted from 1 at the top of the answer box.
constexpr int ruleY(int rule)
{
    return 70 + (rule - 1) * rulePitch;
}
// The word-count marks carry a rule on beyond the box, with their text above it.
inline constexpr int markEnd = 458;
inline constexpr int markTextX = 435;
struct Mark
{
    int rule;
    const char *text;
};
inline constexpr Mark marks[] = {{12, "cca 120 slov"}, {15, "cca 150 slov"}, {18, "cca180 slov"}};

} // namespace LayoutSheet

// Draws the layout sheet as lines and text, as large as area allows with its proportions
// kept, centred in it.
void drawLayoutSheet(QPainter &painter, const QRect &area);

// What the sheet shows, for screen readers.
QString layoutSheetDescription();
