#include "listening/unlisten.h"

#include "common/look.h"

TFormListen *FormListen = nullptr;

TFormDesign TFormListen::design()
{
    return {.caption = QStringLiteral("Listening"),
            .position = {0, 0},
            .clientSize = {1009, 706},
            .controls = {
                Look::background({TCONTROL(Image1)}),
            }};
}
