/*
 * Presents a gap-filling exercise with its word box, eleven answer fields and a button that opens
 * the answers in a separate window. design() lays everything out, FormCreate loads the exercise
 * text, and the button's handler shows the shared FormResults1. Unlike task 1, nothing is hidden
 * or swapped, so the form has a single state.
 */
#include "uoe/unuoe2.h"

#include "common/textloader.h"
#include "text/datafiles.h"
#include "uoe/unresults1.h"
#include "uoe/uoelook.h"

TFormUoE2 *FormUoE2 = nullptr;

namespace {

// A column of gap numbers, one number a line beside its answer fields: the label is
// narrower than its caption, which wraps at every blank.
TLabelDesign numberColumn(TLabelDesign label)
{
    // Wrapping puts each number on its own line: "(1) (2) (3)" in a label 26 wide and 72 high
    // gives three lines of 24, the same step as the fields at y 608, 632 and 656. A changed label
    // font or field spacing would break that alignment. The captions need their blanks, since
    // those are where the lines break.
    label.wordWrap = true;
    return UoELook::numberLabel(label);
}

} // namespace

TFormDesign TFormUoE2::design()
{
    // The font is a local copy, so setting its colour affects only the label that uses it here.
    TFontDesign instruction = Look::arialBold(19);
    instruction.color = Qt::black;
    // Fields run down each column before moving right, and their tabOrder equals their answer
    // number, with the button first at 0. The last column holds only two numbers, hence a height
    // of 48, and its label is 38 wide to take the two-digit captions.
    return {
        .caption = QStringLiteral("UoE task 2"),
        .position = {1, -1},
        .clientSize = {1017, 699},
        .controls = {
            Look::background({TCONTROL(Image1)}),
            TLabelDesign{TCONTROL(Label1), .rect = {32, 16, 315, 22},
                         .caption = QStringLiteral("Doplňte do textu slova z rámečku:"),
                         .font = instruction, .color = Look::yellow},
            TImageDesign{TCONTROL(Image2), .rect = {352, 16, 633, 73},
                         .picture = QStringLiteral("word-box.bmp"),
                         .description = QStringLiteral(
                             "Word box: schooling, private schools, vocational school, "
                             "\"A-level\" exams, primary school, collage, graduation exams, "
                             "'junior high', 'senior high', secundary school, GCSE exams")},
            numberColumn({TCONTROL(Label2), .rect = {40, 608, 26, 72}, .caption = "(1) (2) (3)"}),
            numberColumn({TCONTROL(Label3), .rect = {240, 608, 26, 72}, .caption = "(4) (5) (6)"}),
            numberColumn({TCONTROL(Label4), .rect = {440, 608, 26, 72}, .caption = "(7) (8) (9)"}),
            numberColumn({TCONTROL(Label5), .rect = {624, 608, 38, 48}, .caption = "(10) (11)"}),
            TMemoDesign{TCONTROL(Memo1), .rect = {40, 88, 937, 497}, .font = Look::arialBold(21),
                        .color = Look::paleYellow, .scrollBars = TScrollBars::Vertical,
                        .wordWrap = true, .description = QStringLiteral("Exercise text")},
            TBitBtnDesign{TCONTROL(BitBtn1), .rect = {856, 656, 149, 33},
                          .face = UoELook::resultsFace, .label = UoELook::resultsLabel,
                          .tabOrder = 0, .onClick = [this] { BitBtn1Click(); }},
            TEditDesign{TCONTROL(Edit1), .rect = {72, 608, 121, 21}, .tabOrder = 1,
                        .description = QStringLiteral("Answer 1")},
            TEditDesign{TCONTROL(Edit2), .rect = {72, 632, 121, 21}, .tabOrder = 2,
                        .description = QStringLiteral("Answer 2")},
            TEditDesign{TCONTROL(Edit3), .rect = {72, 656, 121, 21}, .tabOrder = 3,
                        .description = QStringLiteral("Answer 3")},
            TEditDesign{TCONTROL(Edit4), .rect = {272, 608, 121, 21}, .tabOrder = 4,
                        .description = QStringLiteral("Answer 4")},
            TEditDesign{TCONTROL(Edit5), .rect = {272, 632, 121, 21}, .tabOrder = 5,
                        .description = QStringLiteral("Answer 5")},
            TEditDesign{TCONTROL(Edit6), .rect = {272, 656, 121, 21}, .tabOrder = 6,
                        .description = QStringLiteral("Answer 6")},
            TEditDesign{TCONTROL(Edit7), .rect = {472, 608, 121, 21}, .tabOrder = 7,
                        .description = QStringLiteral("Answer 7")},
            TEditDesign{TCONTROL(Edit8), .rect = {472, 632, 121, 21}, .tabOrder = 8,
                        .description = QStringLiteral("Answer 8")},
            TEditDesign{TCONTROL(Edit9), .rect = {472, 656, 121, 21}, .tabOrder = 9,
                        .description = QStringLiteral("Answer 9")},
            TEditDesign{TCONTROL(Edit10), .rect = {672, 608, 121, 21}, .tabOrder = 10,
                        .description = QStringLiteral("Answer 10")},
            TEditDesign{TCONTROL(Edit11), .rect = {672, 632, 121, 21}, .tabOrder = 11,
                        .description = QStringLiteral("Answer 11")},
        }};
}

void TFormUoE2::FormCreate()
{
    // The text is loaded once, as no handler of this form replaces it later.
    LoadMemoFromTextFile(Memo1, DataFiles::task2Exercise.path);
}

void TFormUoE2::BitBtn1Click()
{
    // FormResults1 is a global that starts out null, so that form has to be created before this
    // button can be clicked. The handler does not read the answer fields: the learner compares
    // them with the model answers by eye.
    FormResults1->Show();
}
