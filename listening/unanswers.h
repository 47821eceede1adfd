#pragma once

#include "toolkit/tform.h"

// The model answers to the comprehension questions.
class TFormAnswers : public TForm
{
    Q_OBJECT
public:
    TMemo *Memo1 = nullptr;

protected:
    TFormDesign design() override;
    void FormCreate() override;
};

extern TFormAnswers *FormAnswers;
