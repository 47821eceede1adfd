#pragma once

#include "toolkit/tform.h"

// Use of English task 3: expressions to sort into the Czech, British and American systems.
class TFormUoE3 : public TForm
{
    Q_OBJECT
public:
    TImage *Image1 = nullptr;

protected:
    TFormDesign design() override;
};

extern TFormUoE3 *FormUoE3;
