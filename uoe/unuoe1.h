#pragma once

#include "toolkit/tform.h"

// Use of English task 1: a theory text and an exercise on each and every.
class TFormUoE1 : public TForm
{
    Q_OBJECT
public:
    TImage *Image1 = nullptr;
    TMemo *Memo1 = nullptr;

protected:
    TFormDesign design() override;
    void FormCreate() override;
};

extern TFormUoE1 *FormUoE1;
