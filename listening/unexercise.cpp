#include "listening/unexercise.h"

#include "common/look.h"
#include "common/textloader.h"
#include "listening/unanswers.h"
#include "text/datafiles.h"

TFormExercise *FormExercise = nullptr;

namespace {

// An answer number on the deep orange ground, just left of its field.
TLabelDesign answerNumber(TLabelDesign label)
{
    label.font = Look::arialBold(21);
    label.color = Look::deepOrange;
    return label;
}

} // namespace

TFormDesign TFormExercise::design()
{
    return {.caption = QStringLiteral("Comprehension Questions"),
            .position = {0, 1},
            .clientSize = {1009, 689},
            .controls = {
                Look::background({TCONTROL(Image1)}),
                TLabelDesign{TCONTROL(Label1), .rect = {16, 608, 113, 29},
                             .caption = QStringLiteral("Answers: "), .font = Look::arialBold(24),
                             .color = Look::deepOrange},
                answerNumber({TCONTROL(Label2), .rect = {144, 624, 19, 24}, .caption = "1)"}),
                answerNumber({TCONTROL(Label3), .rect = {416, 624, 19, 24}, .caption = "2)"}),
                answerNumber({TCONTROL(Label4), .rect = {144, 656, 19, 24}, .caption = "3)"}),
                answerNumber({TCONTROL(Label5), .rect = {416, 656, 19, 24}, .caption = "4)"}),
                TMemoDesign{TCONTROL(Memo1), .rect = {16, 16, 977, 593},
                            .font = Look::arialBold(21), .color = Look::cream,
                            .description = QStringLiteral("Comprehension questions")},
                TEditDesign{TCONTROL(Edit1), .rect = {176, 624, 193, 21}, .tabOrder = 0,
                            .description = QStringLiteral("Answer 1")},
                TEditDesign{TCONTROL(Edit2), .rect = {448, 624, 193, 21}, .tabOrder = 1,
                            .description = QStringLiteral("Answer 2")},
                TEditDesign{TCONTROL(Edit3), .rect = {176, 656, 193, 21}, .tabOrder = 2,
                            .description = QStringLiteral("Answer 3")},
                TEditDesign{TCONTROL(Edit4), .rect = {448, 656, 193, 21}, .tabOrder = 3,
                            .description = QStringLiteral("Answer 4")},
                TBitBtnDesign{TCONTROL(BitBtn1), .rect = {760, 640, 149, 31},
                              .face = QStringLiteral("face-results.bmp"),
                              .label = QStringLiteral("RESULTS"), .tabOrder = 4,
                              .onClick = [this] { BitBtn1Click(); }},
            }};
}

void TFormExercise::FormCreate()
{
    LoadMemoFromTextFile(Memo1, DataFiles::questions.path);
}

// "RESULTS"
void TFormExercise::BitBtn1Click()
{
    FormAnswers->Show();
}
