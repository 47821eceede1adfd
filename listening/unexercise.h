#pragma once

#include "toolkit/tform.h"

// The comprehension questions on the recording, with four answer fields and the button that
// shows the model answers.
class TFormExercise : public TForm
{
    Q_OBJECT
public:
    TImage *Image1 = nullptr;
    TLabel *Label1 = nullptr;
    TLabel *Label2 = nullptr;
    TLabel *Label3 = nullptr;
    TLabel *Label4 = nullptr;
    TLabel *Label5 = nullptr;
    TMemo *Memo1 = nullptr;
    TEdit *Edit1 = nullptr;
    TEdit *Edit2 = nullptr;
    TEdit *Edit3 = nullptr;
    TEdit *Edit4 = nullptr;
    TBitBtn *BitBtn1 = nullptr;

    void BitBtn1Click();

protected:
    TFormDesign design() override;
    void FormCreate() override;
};

extern TFormExercise *FormExercise;
