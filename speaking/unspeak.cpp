#include "speaking/unspeak.h"

#include "common/look.h"
#include "speaking/untask1.h"
#include "speaking/untask2.h"
#include "speaking/untask3.h"

TFormSpeak *FormSpeak = nullptr;

TFormDesign TFormSpeak::design()
{
    return {.caption = QStringLiteral("Speaking"),
            .position = {292, 108},
            .clientSize = {377, 545},
            .controls = {
                TImageDesign{
                    TCONTROL(Image1), .fillsWindow = true,
                    .picture = QStringLiteral("speaking-background.jpg"),
                    .description = QStringLiteral(
                        "A desktop computer with a glowing yellow screen, a keyboard and a mouse")},
                TBitBtnDesign{TCONTROL(BitBtn1), .rect = {128, 80, 134, 32},
                              .face = QStringLiteral("face-task-1.bmp"),
                              .label = QStringLiteral("TASK 1"), .tabOrder = 0,
                              .onClick = [this] { BitBtn1Click(); }},
                TBitBtnDesign{TCONTROL(BitBtn2), .rect = {128, 152, 134, 32},
                              .face = QStringLiteral("face-task-2.bmp"),
                              .label = QStringLiteral("TASK 2"), .tabOrder = 1,
                              .onClick = [this] { BitBtn2Click(); }},
                TBitBtnDesign{TCONTROL(BitBtn3), .rect = {128, 232, 132, 32},
                              .face = QStringLiteral("face-task-3.bmp"),
                              .label = QStringLiteral("TASK 3"), .tabOrder = 2,
                              .onClick = [this] { BitBtn3Click(); }},
            }};
}

void TFormSpeak::BitBtn1Click()
{
    FormTask1->Show();
}

void TFormSpeak::BitBtn2Click()
{
    FormTask2->Show();
}

void TFormSpeak::BitBtn3Click()
{
    FormTask3->Show();
}
