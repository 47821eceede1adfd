#pragma once

#include "toolkit/tform.h"

// The Reading window: five texts about the school system of the USA, each with its title
// picture, chosen by the buttons down the right-hand side.
class TFormRead : public TForm
{
    Q_OBJECT
public:
    TImage *Image1 = nullptr;
    TImage *Image2 = nullptr;
    TImage *Image3 = nullptr;
    TImage *Image4 = nullptr;
    TImage *Image5 = nullptr;
    TImage *Image6 = nullptr;
    TBitBtn *BitBtn1 = nullptr;
    TBitBtn *BitBtn2 = nullptr;
    TBitBtn *BitBtn3 = nullptr;
    TBitBtn *BitBtn4 = nullptr;
    TBitBtn *BitBtn5 = nullptr;
    TMemo *Memo1 = nullptr;
    TBitBtn *BitBtn6 = nullptr;

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();

protected:
    TFormDesign design() override;
};

extern TFormRead *FormRead;
