#pragma once

#include "toolkit/tform.h"

// Speaking task 3: a prompt and six pictures to talk about.
class TFormTask3 : public TForm
{
    Q_OBJECT
public:
    TImage *Image1 = nullptr;

protected:
    TFormDesign design() override;
};

extern TFormTask3 *FormTask3;
