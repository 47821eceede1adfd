/*
 * Builds the menu from which the learner opens one of the three tasks. design() lays out the
 * buttons, and each click handler does nothing but show its task's form, so the menu keeps no
 * record of what was opened.
 */
#include "uoe/unuoeng.h"

#include "common/look.h"
#include "uoe/unuoe1.h"
#include "uoe/unuoe2.h"
#include "uoe/unuoe3.h"

TFormUoE *FormUoE = nullptr;

// The buttons are 33 high with tops 72 apart (64, 136, 208); a fourth at that step would span 280
// to 313, which is exactly the client height.
TFormDesign TFormUoE::design()
{
    return {.caption = QStringLiteral("Use of English"),
            .position = {333, 211},
            .clientSize = {337, 313},
            .font = Look::arialBold(32),
            .controls = {
                Look::background({TCONTROL(Image1)}),
                TBitBtnDesign{TCONTROL(BitBtn1), .rect = {104, 64, 134, 33},
                              .face = QStringLiteral("face-task-1.bmp"),
                              .label = QStringLiteral("TASK 1"), .tabOrder = 0,
                              .onClick = [this] { BitBtn1Click(); }},
                TBitBtnDesign{TCONTROL(BitBtn2), .rect = {104, 136, 134, 33},
                              .face = QStringLiteral("face-task-2.bmp"),
                              .label = QStringLiteral("TASK 2"), .tabOrder = 1,
                              .onClick = [this] { BitBtn2Click(); }},
                TBitBtnDesign{TCONTROL(BitBtn3), .rect = {104, 208, 134, 33},
                              .face = QStringLiteral("face-task-3.bmp"),
                              .label = QStringLiteral("TASK 3"), .tabOrder = 2,
                              .onClick = [this] { BitBtn3Click(); }},
            }};
}

// The task forms must exist before their buttons are clicked.
void TFormUoE::BitBtn1Click()
{
    FormUoE1->Show();
}

void TFormUoE::BitBtn2Click()
{
    FormUoE2->Show();
}

void TFormUoE::BitBtn3Click()
{
    FormUoE3->Show();
}
