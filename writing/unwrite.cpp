#include "writing/unwrite.h"

#include "common/look.h"

TFormWrite *FormWrite = nullptr;

TFormDesign TFormWrite::design()
{
    const QSize clientSize(1009, 689);
    return {.caption = QStringLiteral("Writing"),
            .position = {0, 2},
            .clientSize = clientSize,
            .controls = {
                Look::background(Image1, clientSize),
            }};
}
