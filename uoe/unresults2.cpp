/*
 * Builds a window with one memo in design() and fills it from the task 3 results file in
 * FormCreate.
 */
#include "uoe/unresults2.h"

#include "common/look.h"
#include "common/textloader.h"
#include "text/datafiles.h"

TFormResults2 *FormResults2 = nullptr;

TFormDesign TFormResults2::design()
{
    // The memo's rect repeats clientSize, so change both together or the text stops filling the
    // window.
    return {.caption = QStringLiteral("Results"),
            .position = {51, 106},
            .clientSize = {417, 497},
            .controls = {
                TMemoDesign{TCONTROL(Memo1), .rect = {0, 0, 417, 497}, .font = Look::arialBold(21),
                            .color = Look::lightYellow, .wordWrap = true,
                            .description = QStringLiteral("Model answers of task 3")},
            }};
}

void TFormResults2::FormCreate()
{
    LoadMemoFromTextFile(Memo1, DataFiles::task3Results.path);
}
