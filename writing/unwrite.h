#pragma once

#include "toolkit/tform.h"

// The Writing window: the writing assignment and the way to its answer sheet.
class TFormWrite : public TForm
{
    Q_OBJECT
public:
    TImage *Image1 = nullptr;
    TLabel *Label1 = nullptr;
    TLabel *Label2 = nullptr;
    TImage *Image2 = nullptr;
    TBitBtn *BitBtn1 = nullptr;

    void BitBtn1Click();

protected:
    TFormDesign design() override;
};

extern TFormWrite *FormWrite;
