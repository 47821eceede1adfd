#pragma once

#include "toolkit/tform.h"

// Use of English task 1: a theory text and an exercise on each and every. The exercise has
// five answer fields and an answer key that the learner uncovers and covers again.
class TFormUoE1 : public TForm
{
    Q_OBJECT
public:
    TImage *Image1 = nullptr;
    TLabel *Label1 = nullptr;
    TLabel *Label2 = nullptr;
    TLabel *Label3 = nullptr;
    TLabel *Label4 = nullptr;
    TLabel *Label5 = nullptr;
    TImage *Image2 = nullptr;
    TLabel *Label6 = nullptr;
    TLabel *Label7 = nullptr;
    TLabel *Label8 = nullptr;
    TImage *Image3 = nullptr;
    TBitBtn *BitBtn1 = nullptr;
    TBitBtn *BitBtn2 = nullptr;
    TMemo *Memo1 = nullptr;
    TBitBtn *BitBtn3 = nullptr;
    TEdit *Edit1 = nullptr;
    TEdit *Edit2 = nullptr;
    TEdit *Edit3 = nullptr;
    TEdit *Edit4 = nullptr;
    TEdit *Edit5 = nullptr;
    TBitBtn *BitBtn4 = nullptr;

    // "Exercise": to the exercise, with the answer key covered.
    void BitBtn1Click();
    // "RESULTS": uncovers the answer key.
    void BitBtn2Click();
    // "Theory": back to the theory.
    void BitBtn3Click();
    // "HIDE": covers the answer key again.
    void BitBtn4Click();

protected:
    TFormDesign design() override;
    void FormCreate() override;
};

extern TFormUoE1 *FormUoE1;
