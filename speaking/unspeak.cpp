#include "speaking/unspeak.h"

#include "common/look.h"

TFormSpeak *FormSpeak = nullptr;

TFormDesign TFormSpeak::design()
{
    const QSize clientSize(377, 545);
    return {.caption = QStringLiteral("Speaking"),
            .position = {292, 108},
            .clientSize = clientSize,
            .controls = {
                {TCONTROL(Image1), .rect = {0, 0, 377, 545},
                 .picture = QStringLiteral("speaking-background.jpg"),
                 .description = QStringLiteral(
                     "A desktop computer with a glowing yellow screen, a keyboard and a mouse")},
            }};
}
