#pragma once

#include "toolkit/tform.h"

// The model answers of Use of English task 2.
class TFormResults1 : public TForm
{
    Q_OBJECT
public:
    TMemo *Memo1 = nullptr;

protected:
    TFormDesign design() override;
    void FormCreate() override;
};

extern TFormResults1 *FormResults1;
