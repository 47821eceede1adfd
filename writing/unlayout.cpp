#include "writing/unlayout.h"

#include "common/look.h"

TFormLayout *FormLayout = nullptr;

TFormDesign TFormLayout::design()
{
    const QSize clientSize(601, 665);
    return {.caption = QStringLiteral("Layout"),
            .position = {192, 21},
            .clientSize = clientSize,
            .controls = {
                Look::background(Image1, clientSize),
            }};
}
