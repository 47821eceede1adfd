#pragma once

#include "toolkit/tform.h"

// Speaking task 2: a prompt and six pictures to talk about.
class TFormTask2 : public TForm
{
    Q_OBJECT
public:
    TImage *Image1 = nullptr;

protected:
    TFormDesign design() override;
};

extern TFormTask2 *FormTask2;
