#pragma once

#include "toolkit/tform.h"

class TPrintDialog;

// The layout window: the answer sheet on which the writing task is done, and the button that
// prints it.
class TFormLayout : public TForm
{
    Q_OBJECT
public:
    TImage *Image1 = nullptr;
    TImage *Image2 = nullptr;
    TBitBtn *BitBtn1 = nullptr;
    TPrintDialog *PrintDialog1 = nullptr;

    // Asks where to print, then prints the answer sheet on one page.
    void BitBtn1Click();

protected:
    TFormDesign design() override;
};

extern TFormLayout *FormLayout;
