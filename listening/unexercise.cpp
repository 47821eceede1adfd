#include "listening/unexercise.h"

#include "common/look.h"
#include "common/textloader.h"

TFormExercise *FormExercise = nullptr;

TFormDesign TFormExercise::design()
{
    return {.caption = QStringLiteral("Comprehension Questions"),
            .position = {0, 1},
            .clientSize = {1009, 689},
            .controls = {
                Look::background({TCONTROL(Image1)}),
                TMemoDesign{TCONTROL(Memo1), .rect = {16, 16, 977, 593},
                            .font = Look::arialBold(21), .color = Look::cream, .wordWrap = true,
                            .description = QStringLiteral("Comprehension questions")},
            }};
}

void TFormExercise::FormCreate()
{
    LoadMemoFromTextFile(Memo1, "texty\\Listening\\questions listening.txt");
}
