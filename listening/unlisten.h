#pragma once

#include "toolkit/tform.h"

// The Listening window: the recording, its transcript, and the glossary and vocabulary pages.
class TFormListen : public TForm
{
    Q_OBJECT
public:
    TImage *Image1 = nullptr;

protected:
    TFormDesign design() override;
};

extern TFormListen *FormListen;
