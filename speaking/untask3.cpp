#include "speaking/untask3.h"

#include "common/look.h"

TFormTask3 *FormTask3 = nullptr;

TFormDesign TFormTask3::design()
{
    const QSize clientSize(897, 513);
    return {.caption = QStringLiteral("Task3"),
            .position = {77, 127},
            .clientSize = clientSize,
            .controls = {
                Look::background(Image1, clientSize),
            }};
}
