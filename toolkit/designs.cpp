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
    if (extent != clientArea) {
        problems << QStringLiteral("the visible controls span %1, the client area is %2")
                        .arg(describe(extent), describe(clientArea));
    }
    return problems;
}
