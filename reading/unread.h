#pragma once

#include "toolkit/tform.h"

// The Reading window: five texts about the school system of the USA, each with its title picture.
class TFormRead : public TForm
{
    Q_OBJECT
public:
    TImage *Image1 = nullptr;

protected:
    TFormDesign design() override;
};

extern TFormRead *FormRead;
