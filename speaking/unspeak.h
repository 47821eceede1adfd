#pragma once

#include "toolkit/tform.h"

// The Speaking menu: one button for each of the three picture tasks.
class TFormSpeak : public TForm
{
    Q_OBJECT
public:
    TImage *Image1 = nullptr;

protected:
    TFormDesign design() override;
};

extern TFormSpeak *FormSpeak;
