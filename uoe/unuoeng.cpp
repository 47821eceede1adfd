#include "uoe/unuoeng.h"

#include "common/look.h"

TFormUoE *FormUoE = nullptr;

TFormDesign TFormUoE::design()
{
    return {.caption = QStringLiteral("Use of English"),
            .position = {333, 211},
            .clientSize = {337, 313},
            .controls = {
                Look::background({TCONTROL(Image1)}),
            }};
}
