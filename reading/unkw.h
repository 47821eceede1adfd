#pragma once

#include "toolkit/tform.h"

// The key words window: English words of the reading texts with their Czech meanings.
class TFormKW : public TForm
{
    Q_OBJECT
public:
    TMemo *Memo1 = nullptr;

protected:
    TFormDesign design() override;
};

extern TFormKW *FormKW;
