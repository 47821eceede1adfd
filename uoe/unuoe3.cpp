#include "uoe/unuoe3.h"

#include "common/look.h"

TFormUoE3 *FormUoE3 = nullptr;

TFormDesign TFormUoE3::design()
{
    const QSize clientSize(1009, 689);
    return {.caption = QStringLiteral("UoE Task 3"),
            .position = {2, 1},
            .clientSize = clientSize,
            .controls = {
                Look::background(Image1, clientSize),
            }};
}
