/*
 * Builds the window of the sorting task: three headed columns under a picture of the word table,
 * and a button that leads to the model answers. design() lists the controls and ties the button to
 * BitBtn1Click(), while two helpers complete partly filled designs so that the headings share one
 * look and the columns another. What the learner types stays in the memos; nothing here compares
 * it with the answers.
 */
#include "uoe/unuoe3.h"

#include "uoe/unresults2.h"
#include "uoe/uoelook.h"

TFormUoE3 *FormUoE3 = nullptr;

namespace {

// Headings and the instruction: black bold letters on yellow.
TLabelDesign heading(TLabelDesign label)
{
    // The label arrives by value with its place and caption set. Its font and colour are replaced
    // here, so values the caller gave for those two would be lost.
    TFontDesign font = Look::arialBold(21);
    font.color = Qt::black;
    label.font = font;
    label.color = Look::yellow;
    return label;
}

// A column the learner writes expressions into, one a line; the program never reads it.
TMemoDesign answerColumn(TMemoDesign column)
{
    column.font = Look::arialBold(19);
    column.readOnly = false;
    column.wordWrap = true;
    return column;
}

} // namespace

// Rects read left, top, width, height, and the rows must not run into each other: the table ends
// at 64 + 113 = 177, the headings span 184 to 208, the columns 232 to 609, and the button starts
// at 624.
TFormDesign TFormUoE3::design()
{
    return {
        .caption = QStringLiteral("UoE Task 3"),
        .position = {2, 1},
        .clientSize = {1009, 689},
        .controls = {
            Look::background({TCONTROL(Image1)}),
            heading({TCONTROL(Label1), .rect = {16, 184, 216, 24},
                     .caption = QStringLiteral("Czech school system")}),
            heading({TCONTROL(Label2), .rect = {384, 184, 218, 24},
                     .caption = QStringLiteral("British school system")}),
            heading({TCONTROL(Label3), .rect = {712, 184, 249, 24},
                     .caption = QStringLiteral("American school system")}),
            TImageDesign{
                TCONTROL(Image2), .rect = {168, 64, 665, 113},
                .picture = QStringLiteral("word-table.bmp"),
                .description = QStringLiteral(
                    "Word table: junior high school, sixth form, sixth grade, GCSE, Harrow, "
                    "senior high school, most soravin for free, entrance exams, prefects, "
                    "A-level exams, very broad soravin, private schools")},
            heading(
                {TCONTROL(Label4), .rect = {248, 32, 504, 24},
                 .caption = QStringLiteral("Přiřaď slova z tabulky do jednoho či více sloupců:")}),
            TBitBtnDesign{TCONTROL(BitBtn1), .rect = {424, 624, 149, 33},
                          .face = UoELook::resultsFace, .label = UoELook::resultsLabel,
                          .tabOrder = 0, .onClick = [this] { BitBtn1Click(); }},
            answerColumn({TCONTROL(Memo1), .rect = {24, 232, 249, 377}, .tabOrder = 1,
                          .description = QStringLiteral("Answers: Czech school system column")}),
            answerColumn({TCONTROL(Memo2), .rect = {392, 232, 249, 377}, .tabOrder = 2,
                          .description = QStringLiteral("Answers: British school system column")}),
            answerColumn({TCONTROL(Memo3), .rect = {736, 232, 249, 377}, .tabOrder = 3,
                          .description = QStringLiteral("Answers: American school system column")}),
        }};
}

// FormResults2 must point to a created form before the click comes.
void TFormUoE3::BitBtn1Click()
{
    FormResults2->Show();
}
