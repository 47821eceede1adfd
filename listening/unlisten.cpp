#include "listening/unlisten.h"

#include "common/look.h"

TFormListen *FormListen = nullptr;

TFormDesign TFormListen::design()
{
    const QSize clientSize(1009, 706);
    return {.caption = QStringLiteral("Listening"),
            .position = {0, 0},
            .clientSize = clientSize,
            .controls = {
                Look::background(Image1, clientSize),
            }};
}
