#include "writing/unlayout.h"

#include "common/look.h"

TFormLayout *FormLayout = nullptr;

TFormDesign TFormLayout::design()
{
    return {.caption = QStringLiteral("Layout"),
            .position = {192, 21},
            .clientSize = {601, 665},
            .controls = {
                Look::background({TCONTROL(Image1)}),
            }};
}
