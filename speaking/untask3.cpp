#include "speaking/untask3.h"

#include "common/look.h"

TFormTask3 *FormTask3 = nullptr;

TFormDesign TFormTask3::design()
{
    return {.caption = QStringLiteral("Task3"),
            .position = {77, 127},
            .clientSize = {897, 513},
            .controls = {
                Look::background({TCONTROL(Image1)}),
            }};
}
