#pragma once

#include "toolkit/tform.h"

// The layout window: the answer sheet on which the writing task is done.
class TFormLayout : public TForm
{
    Q_OBJECT
public:
    TImage *Image1 = nullptr;

protected:
    TFormDesign design() override;
};

extern TFormLayout *FormLayout;
