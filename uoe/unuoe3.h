#pragma once

#include "toolkit/tform.h"

// Use of English task 3: expressions to sort into the Czech, British and American systems.
class TFormUoE3 : public TForm
{
    Q_OBJECT
public:
    TImage *Image1 = nullptr;
    TLabel *Label1 = nullptr;
    TLabel *Label2 = nullptr;
    TLabel *Label3 = nullptr;
    TImage *Image2 = nullptr;
    TLabel *Label4 = nullptr;
    TBitBtn *BitBtn1 = nullptr;
    TMemo *Memo1 = nullptr;
    TMemo *Memo2 = nullptr;
    TMemo *Memo3 = nullptr;

    // "RESULTS": shows the model answers.
    void BitBtn1Click();

protected:
    TFormDesign design() override;
};

extern TFormUoE3 *FormUoE3;
