#include "reading/unread.h"

#include "common/look.h"

TFormRead *FormRead = nullptr;

TFormDesign TFormRead::design()
{
    return {.caption = QStringLiteral("Reading"),
            .position = {1, 0},
            .clientSize = {1014, 700},
            .controls = {
                Look::background({TCONTROL(Image1)}),
            }};
}
