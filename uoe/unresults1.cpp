/*
 * Shows one read-only-sized window: design() gives it a single memo over the whole client area,
 * and FormCreate fills that memo from the task 2 results file.
 */
#include "uoe/unresults1.h"

#include "common/look.h"
#include "common/textloader.h"
#include "text/datafiles.h"

TFormResults1 *FormResults1 = nullptr;

TFormDesign TFormResults1::design()
{
    return {.caption = QStringLiteral("Results"),
            .position = {47, 262},
            .clientSize = {273, 297},
            .controls = {
                TMemoDesign{TCONTROL(Memo1), .rect = {0, 0, 273, 297}, .font = Look::arialBold(21),
                            .color = Look::yellow, .wordWrap = true,
                            .description = QStringLiteral("Model answers of task 2")},
            }};
}

void TFormResults1::FormCreate()
{
    // Memo1 starts null, so the control must exist before this runs.
    LoadMemoFromTextFile(Memo1, DataFiles::task2Results.path);
}
