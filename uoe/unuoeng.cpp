#include "uoe/unuoeng.h"

#include "common/look.h"

TFormUoE *FormUoE = nullptr;

TFormDesign TFormUoE::design()
{
    const QSize clientSize(337, 313);
    return {.caption = QStringLiteral("Use of English"),
            .position = {333, 211},
            .clientSize = clientSize,
            .controls = {
                Look::background(Image1, clientSize),
            }};
}
