#pragma once

#include "toolkit/tform.h"

// The Writing window: the writing assignment and the way to its answer sheet.
class TFormWrite : public TForm
{
    Q_OBJECT
public:
    TImage *Image1 = nullptr;

protected:
    TFormDesign design() override;
};

extern TFormWrite *FormWrite;
