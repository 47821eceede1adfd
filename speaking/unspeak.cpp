#include "speaking/unspeak.h"

#include "common/look.h"

TFormSpeak *FormSpeak = nullptr;

TFormDesign TFormSpeak::design()
{
    return {.caption = QStringLiteral("Speaking"),
            .position = {292, 108},
            .clientSize = {377, 545},
            .controls = {
                TImageDesign{
                    TCONTROL(Image1), .fillsWindow = true,
                    .picture = QStringLiteral("speaking-background.jpg"),
                    .description = QStringLiteral(
                        "A desktop computer with a glowing yellow screen, a keyboard and a mouse")},
            }};
}
