#include "uoe/unuoe3.h"

#include "common/look.h"

TFormUoE3 *FormUoE3 = nullptr;

TFormDesign TFormUoE3::design()
{
    return {.caption = QStringLiteral("UoE Task 3"),
            .position = {2, 1},
            .clientSize = {1009, 689},
            .controls = {
                Look::background({TCONTROL(Image1)}),
            }};
}
