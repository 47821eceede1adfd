#pragma once

#include "toolkit/tform.h"
#include "toolkit/trecorder.h"

// Speaking task 1: a prompt and six pictures to talk about, and a recorder for the
// learner's answer.
class TFormTask1 : public TForm
{
    Q_OBJECT
public:
    TImage *Image1 = nullptr;
    TImage *Image2 = nullptr;
    TImage *Image3 = nullptr;
    TImage *Image4 = nullptr;
    TImage *Image5 = nullptr;
    TImage *Image6 = nullptr;
    TImage *Image7 = nullptr;
    TMemo *Memo1 = nullptr;
    TRecorder *Recorder1 = nullptr;

protected:
    TFormDesign design() override;
};

extern TFormTask1 *FormTask1;
