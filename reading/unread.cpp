#include "reading/unread.h"

#include "common/look.h"

TFormRead *FormRead = nullptr;

TFormDesign TFormRead::design()
{
    const QSize clientSize(1014, 700);
    return {.caption = QStringLiteral("Reading"),
            .position = {1, 0},
            .clientSize = clientSize,
            .controls = {
                Look::background(Image1, clientSize),
            }};
}
