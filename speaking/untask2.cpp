#include "speaking/untask2.h"

#include "common/look.h"

TFormTask2 *FormTask2 = nullptr;

TFormDesign TFormTask2::design()
{
    const QSize clientSize(897, 553);
    return {.caption = QStringLiteral("Task2"),
            .position = {79, 96},
            .clientSize = clientSize,
            .controls = {
                Look::background(Image1, clientSize),
            }};
}
