#include "uoe/unuoe1.h"

#include "common/look.h"
#include "common/textloader.h"

TFormUoE1 *FormUoE1 = nullptr;

TFormDesign TFormUoE1::design()
{
    return {
        .caption = QStringLiteral("UoE task 1"),
        .position = {-4, -4},
        .clientSize = {1017, 699},
        .controls = {
            Look::background({TCONTROL(Image1)}),
            TMemoDesign{TCONTROL(Memo1), .rect = {40, 96, 937, 481}, .font = Look::arialBold(21),
                        .color = Look::paleYellow, .wordWrap = true,
                        .description = QStringLiteral("Theory or exercise text")},
        }};
}

void TFormUoE1::FormCreate()
{
    LoadMemoFromTextFile(Memo1, "texty\\teorie.txt");
}
