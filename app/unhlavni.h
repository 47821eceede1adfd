#pragma once

#include "toolkit/tform.h"

// The title window: the module's title on a picture with the flag of the USA and a
// graduation cap, and the button that opens the module menu. It is the main window.
class TFormHlavni : public TForm
{
    Q_OBJECT
public:
    TImage *Image1 = nullptr;
    TImage *Image2 = nullptr;
    TImage *Image3 = nullptr;
    TImage *Image4 = nullptr;
    TBitBtn *BitBtn1 = nullptr;

    void BitBtn1Click();

protected:
    TFormDesign design() override;
};

extern TFormHlavni *FormHlavni;
