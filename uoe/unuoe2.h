#pragma once

#include "toolkit/tform.h"

// Use of English task 2: a text with eleven gaps to fill from the word box.
class TFormUoE2 : public TForm
{
    Q_OBJECT
public:
    TImage *Image1 = nullptr;
    TLabel *Label1 = nullptr;
    TImage *Image2 = nullptr;
    TLabel *Label2 = nullptr;
    TLabel *Label3 = nullptr;
    TLabel *Label4 = nullptr;
    TLabel *Label5 = nullptr;
    TMemo *Memo1 = nullptr;
    TBitBtn *BitBtn1 = nullptr;
    TEdit *Edit1 = nullptr;
    TEdit *Edit2 = nullptr;
    TEdit *Edit3 = nullptr;
    TEdit *Edit4 = nullptr;
    TEdit *Edit5 = nullptr;
    TEdit *Edit6 = nullptr;
    TEdit *Edit7 = nullptr;
    TEdit *Edit8 = nullptr;
    TEdit *Edit9 = nullptr;
    TEdit *Edit10 = nullptr;
    TEdit *Edit11 = nullptr;

    // "RESULTS": shows the model answers.
    void BitBtn1Click();

protected:
    TFormDesign design() override;
    void FormCreate() override;
};

extern TFormUoE2 *FormUoE2;
