#include "uoe/unuoe2.h"

#include "common/look.h"
#include "common/textloader.h"

TFormUoE2 *FormUoE2 = nullptr;

TFormDesign TFormUoE2::design()
{
    return {
        .caption = QStringLiteral("UoE task 2"),
        .position = {1, -1},
        .clientSize = {1017, 699},
        .controls = {
            Look::background({TCONTROL(Image1)}),
            TMemoDesign{TCONTROL(Memo1), .rect = {40, 88, 937, 497}, .font = Look::arialBold(21),
                        .color = Look::paleYellow, .scrollBars = TScrollBars::Vertical,
                        .wordWrap = true, .description = QStringLiteral("Exercise text")},
        }};
}

void TFormUoE2::FormCreate()
{
    LoadMemoFromTextFile(Memo1, "texty\\cviceni jedna.txt");
}
