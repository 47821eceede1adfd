#include "writing/unwrite.h"

#include "common/look.h"

TFormWrite *FormWrite = nullptr;

TFormDesign TFormWrite::design()
{
    return {.caption = QStringLiteral("Writing"),
            .position = {0, 2},
            .clientSize = {1009, 689},
            .controls = {
                Look::background({TCONTROL(Image1)}),
            }};
}
