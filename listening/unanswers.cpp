#include "listening/unanswers.h"

#include "common/look.h"
#include "common/textloader.h"
#include "text/datafiles.h"

TFormAnswers *FormAnswers = nullptr;

TFormDesign TFormAnswers::design()
{
    return {.caption = QStringLiteral("Results"),
            .position = {31, 373},
            .clientSize = {473, 177},
            .color = Look::lightYellow,
            .controls = {
                TMemoDesign{TCONTROL(Memo1), .rect = {0, 0, 473, 177}, .font = Look::arialBold(24),
                            .color = Look::lightYellow, .border = TBorder::None, .wordWrap = true,
                            .description = QStringLiteral("Model answers")},
            }};
}

void TFormAnswers::FormCreate()
{
    LoadMemoFromTextFile(Memo1, DataFiles::answers.path);
}
