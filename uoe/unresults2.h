#pragma once

#include "toolkit/tform.h"

// The model answers of Use of English task 3.
class TFormResults2 : public TForm
{
    Q_OBJECT
public:
    TMemo *Memo1 = nullptr;

protected:
    TFormDesign design() override;
    void FormCreate() override;
};

extern TFormResults2 *FormResults2;
