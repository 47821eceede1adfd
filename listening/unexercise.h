#pragma once

#include "toolkit/tform.h"

// The comprehension questions on the recording, with four answer fields.
class TFormExercise : public TForm
{
    Q_OBJECT
public:
    TImage *Image1 = nullptr;
    TMemo *Memo1 = nullptr;

protected:
    TFormDesign design() override;
    void FormCreate() override;
};

extern TFormExercise *FormExercise;
