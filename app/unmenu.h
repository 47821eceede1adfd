#pragma once

#include "toolkit/tform.h"

// The module menu: the "MENU" banner and one button for each of the five sections.
class TFormMenu : public TForm
{
    Q_OBJECT
public:
    TImage *Image1 = nullptr;
    TImage *Image2 = nullptr;
    TBitBtn *BitBtn1 = nullptr;
    TBitBtn *BitBtn2 = nullptr;
    TBitBtn *BitBtn3 = nullptr;
    TBitBtn *BitBtn4 = nullptr;
    TBitBtn *BitBtn5 = nullptr;

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();

protected:
    TFormDesign design() override;
};

extern TFormMenu *FormMenu;
