#include "common/textloader.h"

#include "toolkit/controls.h"

void LoadMemoFromTextFile(TMemo *memo, const QByteArray &path)
{
    // The panel is emptied before the open, so a missing file leaves it empty.
    memo->lines().clear();
    appendTextDocument(path, memo->lines());
}
