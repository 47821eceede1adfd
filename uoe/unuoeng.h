#pragma once

#include "toolkit/tform.h"

// The Use of English menu: one button for each of the three tasks.
class TFormUoE : public TForm
{
    Q_OBJECT
public:
    TImage *Image1 = nullptr;

protected:
    TFormDesign design() override;
};

extern TFormUoE *FormUoE;
