#include "speaking/untask1.h"

#include "common/look.h"

TFormTask1 *FormTask1 = nullptr;

TFormDesign TFormTask1::design()
{
    return {.caption = QStringLiteral("Task1"),
            .position = {75, 128},
            .clientSize = {897, 513},
            .controls = {
                Look::background({TCONTROL(Image1)}),
            }};
}
