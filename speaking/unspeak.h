#pragma once

#include "toolkit/tform.h"

// The Speaking menu: one button for each of the three picture tasks.
class TFormSpeak : public TForm
{
    Q_OBJECT
public:
    TImage *Image1 = nullptr;
    TBitBtn *BitBtn1 = nullptr;
    TBitBtn *BitBtn2 = nullptr;
    TBitBtn *BitBtn3 = nullptr;

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

protected:
    TFormDesign design() override;
};

extern TFormSpeak *FormSpeak;
