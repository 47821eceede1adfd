/*
 * Shows the answer sheet as a ready-made picture and prints it by drawing it afresh. The two come
 * from different sources, so a change to the drawing code alters the printout but not the picture
 * on screen.
 */
#include "writing/unlayout.h"

#include "common/look.h"
#include "toolkit/tprintdialog.h"
#include "writing/layoutsheet.h"

TFormLayout *FormLayout = nullptr;

TFormDesign TFormLayout::design()
{
    return {.caption = QStringLiteral("Layout"),
            .position = {192, 21},
            .clientSize = {601, 665},
            .controls = {
                Look::background({TCONTROL(Image1)}),
                TImageDesign{TCONTROL(Image2), .rect = {40, 64, 521, 569},
                             .picture = QStringLiteral("layout-sheet.jpg"),
                             .description = layoutSheetDescription()},
                TBitBtnDesign{TCONTROL(BitBtn1), .rect = {56, 18, 120, 32},
                              .face = QStringLiteral("face-print.bmp"),
                              .label = QStringLiteral("PRINT"), .tabOrder = 0,
                              .onClick = [this] { BitBtn1Click(); }},
                TPrintDialogDesign{TCONTROL(PrintDialog1)},
            }};
}

// Cancelling the dialog prints nothing. PrintPage is handed the drawing function itself, which
// takes the painter and the area to fill.
void TFormLayout::BitBtn1Click()
{
    if (PrintDialog1->Execute())
        PrintDialog1->PrintPage(drawLayoutSheet);
}
