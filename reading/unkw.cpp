#include "reading/unkw.h"

#include "common/look.h"

TFormKW *FormKW = nullptr;

TFormDesign TFormKW::design()
{
    const QSize clientSize(577, 241);
    return {.caption = QStringLiteral("Key words"),
            .position = {201, 436},
            .clientSize = clientSize,
            .controls = {

            }};
}
