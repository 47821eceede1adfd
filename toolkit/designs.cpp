#include "toolkit/designs.h"

#include <set>

namespace {

// The name of each kind of control, which a control's name repeats before its ordinal.
const char *kindName(const TImageDesign &)
{
    return "Image";
}
const char *kindName(const TBitBtnDesign &)
{
    return "BitBtn";
}
const char *kindName(const TLabelDesign &)
{
    return "Label";
}
const char *kindName(const TMemoDesign &)
{
    return "Memo";
}
const char *kindName(const TEditDesign &)
{
    return "Edit";
}
const char *kindName(const TMediaPlayerDesign &)
{
    return "MediaPlayer";
}
const char *kindName(const TPositionBarDesign &)
{
    return "PositionBar";
}
const char *kindName(const TRecorderDesign &)
{
    return "Recorder";
}
const char *kindName(const TPrintDialogDesign &)
{
    return "PrintDialog";
}

bool isKindAndOrdinal(const QString &name, const QString &kind)
{
    if (!name.startsWith(kind) || name.size() == kind.size() || name.at(kind.size()) == u'0')
        return false;
    for (qsizetype i = kind.size(); i < name.size(); ++i) {
        if (!name.at(i).isDigit())
            return false;
    }
    return true;
}

QString describe(const QRect &rect)
{
    return QStringLiteral("%1, %2, %3 x %4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

QString nameOf(const TControlDesign &control)
{
    return std::visit([](const auto &item) { return item.name; }, control);
}

} // namespace

QRect designedRect(const TControlDesign &control, QSize clientSize)
{
    return std::visit(
        [clientSize](const auto &item) {
            if constexpr (requires { item.fillsWindow; }) {
                if (item.fillsWindow)
                    return QRect(QPoint(0, 0), clientSize);
            }
            if constexpr (requires { item.rect; })
                return item.rect;
            else
                return QRect();
        },
        control);
}

QStringList designProblems(const TFormDesign &design)
{
    QStringList problems;
    const QRect clientArea(QPoint(0, 0), design.clientSize);
    QRect extent;
    std::set<QString> names;
    for (const TControlDesign &control : design.controls) {
        const QRect rect = designedRect(control, design.clientSize);
        std::visit(
            [&](const auto &item) {
                if (!isKindAndOrdinal(item.name, QLatin1String(kindName(item))))
                    problems << QStringLiteral("%1 is not named %2 with an ordinal")
                                    .arg(item.name, QLatin1String(kindName(item)));
                if (!names.insert(item.name).second)
                    problems << QStringLiteral("%1 is named twice").arg(item.name);
                // A control that is not on the screen has no place to check.
                if constexpr (requires { item.visible; }) {
                    if (item.visible)
                        extent |= rect;
                    else if (!clientArea.contains(rect))
                        problems << QStringLiteral("hidden %1 at %2 lies outside the client area")
                                        .arg(item.name, describe(rect));
                }
            },
            control);
    }
    // The player and its bar are always there to be worked: nothing but the backdrop may lie
    // over them or under them, whether shown at creation or later.
    for (const TControlDesign &sound : design.controls) {
        if (!std::holds_alternative<TMediaPlayerDesign>(sound) &&
            !std::holds_alternative<TPositionBarDesign>(sound))
            continue;
        const QRect soundRect = designedRect(sound, design.clientSize);
        for (const TControlDesign &other : design.controls) {
            if (&other == &sound || designedRect(other, design.clientSize) == clientArea)
                continue;
            if (designedRect(other, design.clientSize).intersects(soundRect))
                problems << QStringLiteral("%1 overlaps %2").arg(nameOf(sound), nameOf(other));
        }
    }
    if (extent != clientArea) {
        problems << QStringLiteral("the visible controls span %1, the client area is %2")
                        .arg(describe(extent), describe(clientArea));
    }
    return problems;
}
