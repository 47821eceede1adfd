#include "app/windowset.h"

#include "app/unhlavni.h"
#include "app/unmenu.h"
#include "listening/unanswers.h"
#include "listening/unexercise.h"
#include "listening/unlisten.h"
#include "reading/unkw.h"
#include "reading/unread.h"
#include "speaking/unspeak.h"
#include "speaking/untask1.h"
#include "speaking/untask2.h"
#include "speaking/untask3.h"
#include "toolkit/tapplication.h"
#include "uoe/unresults1.h"
#include "uoe/unresults2.h"
#include "uoe/unuoe1.h"
#include "uoe/unuoe2.h"
#include "uoe/unuoe3.h"
#include "uoe/unuoeng.h"
#include "writing/unlayout.h"
#include "writing/unwrite.h"

void createWindowSet()
{
    Application->CreateForm(FormHlavni);
    Application->CreateForm(FormMenu);
    Application->CreateForm(FormUoE);
    Application->CreateForm(FormRead);
    Application->CreateForm(FormListen);
    Application->CreateForm(FormWrite);
    Application->CreateForm(FormSpeak);
    Application->CreateForm(FormKW);
    Application->CreateForm(FormLayout);
    Application->CreateForm(FormTask1);
    Application->CreateForm(FormTask3);
    Application->CreateForm(FormTask2);
    Application->CreateForm(FormExercise);
    Application->CreateForm(FormAnswers);
    Application->CreateForm(FormUoE1);
    Application->CreateForm(FormUoE2);
    Application->CreateForm(FormUoE3);
    Application->CreateForm(FormResults1);
    Application->CreateForm(FormResults2);
}
