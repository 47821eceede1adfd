#include "speaking/untask2.h"

#include "common/look.h"

TFormTask2 *FormTask2 = nullptr;

TFormDesign TFormTask2::design()
{
    return {.caption = QStringLiteral("Task2"),
            .position = {79, 96},
            .clientSize = {897, 553},
            .controls = {
                Look::background({TCONTROL(Image1)}),
            }};
}
