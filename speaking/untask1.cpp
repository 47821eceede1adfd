#include "speaking/untask1.h"

#include "common/look.h"

TFormTask1 *FormTask1 = nullptr;

TFormDesign TFormTask1::design()
{
    const QSize clientSize(897, 513);
    return {.caption = QStringLiteral("Task1"),
            .position = {75, 128},
            .clientSize = clientSize,
            .controls = {
                Look::background(Image1, clientSize),
            }};
}
