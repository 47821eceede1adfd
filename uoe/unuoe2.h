#pragma once

#include "toolkit/tform.h"

// Use of English task 2: a text with eleven gaps to fill from the word box.
class TFormUoE2 : public TForm
{
    Q_OBJECT
public:
    TImage *Image1 = nullptr;
    TMemo *Memo1 = nullptr;

protected:
    TFormDesign design() override;
    void FormCreate() override;
};

extern TFormUoE2 *FormUoE2;
