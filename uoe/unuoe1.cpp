/*
 * Switches one window between a theory view and an exercise view by showing and hiding controls
 * that lie over each other. design() describes the theory view and FormCreate loads its text. The
 * handlers of BitBtn1 and BitBtn3 change view, text included, while those of BitBtn2 and BitBtn4
 * work within the exercise and touch only the key. No variable records the current view: it exists
 * only in which controls are visible, so every handler has to leave a matching set.
 */
#include "uoe/unuoe1.h"

#include "common/textloader.h"
#include "text/datafiles.h"
#include "uoe/uoelook.h"

TFormUoE1 *FormUoE1 = nullptr;

namespace {

// The answer fields: MS Sans Serif of 16 pixels.
TFontDesign answerFont()
{
    // Only the height is set; the other font properties keep the defaults of TFontDesign.
    return {.pixelHeight = 16};
}

} // namespace

TFormDesign TFormUoE1::design()
{
    using UoELook::numberLabel;
    // The visible flags must agree with the theory text that FormCreate loads. BitBtn1 and BitBtn3
    // share one rectangle, as do BitBtn2 and BitBtn4, so only one of each pair may show at a time.
    // Each cover must enclose its labels: Image3 spans x 696 to 985 and y 584 to 689, and Label8,
    // the lowest under it, ends at 664 + 24 = 688.
    return {
        .caption = QStringLiteral("UoE task 1"),
        .position = {-4, -4},
        .clientSize = {1017, 699},
        .controls = {
            Look::background({TCONTROL(Image1)}),
            numberLabel({TCONTROL(Label1), .rect = {40, 600, 26, 24}, .caption = "(1)"}),
            numberLabel({TCONTROL(Label2), .rect = {40, 654, 26, 24}, .caption = "(2)"}),
            numberLabel({TCONTROL(Label3), .rect = {264, 600, 26, 24}, .caption = "(3)"}),
            numberLabel({TCONTROL(Label4), .rect = {264, 654, 26, 24}, .caption = "(4)"}),
            numberLabel({TCONTROL(Label5), .rect = {512, 600, 26, 24}, .caption = "(5)"}),
            UoELook::cover({TCONTROL(Image2), .rect = {32, 594, 665, 97},
                            .description = QStringLiteral("Cover over the gap numbers")}),
            numberLabel({TCONTROL(Label6), .rect = {720, 600, 257, 24},
                         .caption = "(1) EACH           (3) EVERY"}),
            numberLabel({TCONTROL(Label7), .rect = {720, 632, 245, 24},
                         .caption = "(2) EVERY         (4) EACH"}),
            numberLabel({TCONTROL(Label8), .rect = {800, 664, 101, 24}, .caption = "(5) EVERY"}),
            UoELook::cover({TCONTROL(Image3), .rect = {696, 584, 289, 105},
                            .description = QStringLiteral("Cover over the answer key")}),
            TBitBtnDesign{TCONTROL(BitBtn1), .rect = {40, 32, 193, 33},
                          .face = QStringLiteral("face-exercise.bmp"),
                          .label = QStringLiteral("Exercise"), .tabOrder = 0,
                          .onClick = [this] { BitBtn1Click(); }},
            TBitBtnDesign{TCONTROL(BitBtn2), .rect = {538, 656, 149, 33}, .visible = false,
                          .face = UoELook::resultsFace, .label = UoELook::resultsLabel,
                          .tabOrder = 1, .onClick = [this] { BitBtn2Click(); }},
            TMemoDesign{TCONTROL(Memo1), .rect = {40, 96, 937, 481}, .font = Look::arialBold(21),
                        .color = Look::paleYellow, .wordWrap = true,
                        .description = QStringLiteral("Theory or exercise text")},
            TBitBtnDesign{TCONTROL(BitBtn3), .rect = {40, 32, 193, 33}, .visible = false,
                          .face = QStringLiteral("face-theory.bmp"),
                          .label = QStringLiteral("Theory"), .tabOrder = 2,
                          .onClick = [this] { BitBtn3Click(); }},
            TEditDesign{TCONTROL(Edit1), .rect = {80, 600, 129, 28}, .visible = false,
                        .font = answerFont(), .color = Qt::white, .tabOrder = 3,
                        .description = QStringLiteral("Answer 1")},
            TEditDesign{TCONTROL(Edit2), .rect = {80, 656, 129, 28}, .visible = false,
                        .font = answerFont(), .tabOrder = 4,
                        .description = QStringLiteral("Answer 2")},
            TEditDesign{TCONTROL(Edit3), .rect = {304, 600, 129, 28}, .visible = false,
                        .font = answerFont(), .tabOrder = 5,
                        .description = QStringLiteral("Answer 3")},
            TEditDesign{TCONTROL(Edit4), .rect = {304, 656, 129, 28}, .visible = false,
                        .font = answerFont(), .tabOrder = 6,
                        .description = QStringLiteral("Answer 4")},
            TEditDesign{TCONTROL(Edit5), .rect = {544, 600, 129, 28}, .visible = false,
                        .font = answerFont(), .tabOrder = 7,
                        .description = QStringLiteral("Answer 5")},
            TBitBtnDesign{TCONTROL(BitBtn4), .rect = {538, 656, 149, 33}, .visible = false,
                          .face = QStringLiteral("face-hide.bmp"), .label = QStringLiteral("HIDE"),
                          .tabOrder = 8, .onClick = [this] { BitBtn4Click(); }},
        }};
}

void TFormUoE1::FormCreate()
{
    LoadMemoFromTextFile(Memo1, DataFiles::theory.path);
}

void TFormUoE1::BitBtn1Click()
{
    BitBtn1->hide();
    BitBtn3->show();
    BitBtn2->show();
    for (TEdit *edit : {Edit1, Edit2, Edit3, Edit4, Edit5})
        edit->show();
    // Image2 spans the gap numbers and also the area of the answer fields, so it goes away when
    // they appear. Image3 is left alone, because it is already up whenever the theory view is
    // left.
    Image2->hide();
    LoadMemoFromTextFile(Memo1, DataFiles::task1Exercise.path);
}

void TFormUoE1::BitBtn3Click()
{
    BitBtn1->show();
    BitBtn3->hide();
    BitBtn2->hide();
    // Either BitBtn2 or BitBtn4 may be showing at this point, depending on whether the key is
    // uncovered, so both are hidden.
    BitBtn4->hide();
    for (TEdit *edit : {Edit1, Edit2, Edit3, Edit4, Edit5})
        edit->hide();
    // Image3 is put back even if the key was open, so the next visit to the exercise starts with
    // it covered. The fields are hidden but not cleared here.
    Image2->show();
    Image3->show();
    LoadMemoFromTextFile(Memo1, DataFiles::theory.path);
}

void TFormUoE1::BitBtn2Click()
{
    Image3->hide();
    // The two buttons trade places on the same spot, which makes repeated clicks alternate between
    // uncovering and covering.
    BitBtn2->hide();
    BitBtn4->show();
}

void TFormUoE1::BitBtn4Click()
{
    Image3->show();
    BitBtn4->hide();
    BitBtn2->show();
}
