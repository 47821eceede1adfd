#include "app/unmenu.h"

#include "listening/unlisten.h"
#include "reading/unread.h"
#include "speaking/unspeak.h"
#include "uoe/unuoeng.h"
#include "writing/unwrite.h"

TFormMenu *FormMenu = nullptr;

TFormDesign TFormMenu::design()
{
    return {.caption = QStringLiteral("Výukový modul"),
            .position = {265, 39},
            .clientSize = {473, 631},
            .controls = {
                TImageDesign{TCONTROL(Image1), .fillsWindow = true,
                             .picture = QStringLiteral("menu-background.jpg"),
                             .description = QStringLiteral(
                                 "Background: orange at the top, shading to light yellow")},
                TImageDesign{TCONTROL(Image2), .rect = {144, 8, 209, 73},
                             .picture = QStringLiteral("banner-menu.jpg"),
                             .description = QStringLiteral("MENU")},
                TBitBtnDesign{TCONTROL(BitBtn1), .rect = {104, 144, 257, 37},
                              .face = QStringLiteral("face-use-of-english.bmp"),
                              .label = QStringLiteral("Use of English"), .tabOrder = 0,
                              .onClick = [this] { BitBtn1Click(); }},
                TBitBtnDesign{TCONTROL(BitBtn2), .rect = {104, 232, 259, 37},
                              .face = QStringLiteral("face-reading.bmp"),
                              .label = QStringLiteral("Reading"), .tabOrder = 1,
                              .onClick = [this] { BitBtn2Click(); }},
                TBitBtnDesign{TCONTROL(BitBtn3), .rect = {104, 320, 256, 37},
                              .face = QStringLiteral("face-listening.bmp"),
                              .label = QStringLiteral("Listening"), .tabOrder = 2,
                              .onClick = [this] { BitBtn3Click(); }},
                TBitBtnDesign{TCONTROL(BitBtn4), .rect = {104, 408, 258, 37},
                              .face = QStringLiteral("face-writing.bmp"),
                              .label = QStringLiteral("Writing"), .tabOrder = 3,
                              .onClick = [this] { BitBtn4Click(); }},
                TBitBtnDesign{TCONTROL(BitBtn5), .rect = {104, 496, 259, 37},
                              .face = QStringLiteral("face-speaking.bmp"),
                              .label = QStringLiteral("Speaking"), .tabOrder = 4,
                              .onClick = [this] { BitBtn5Click(); }},
            }};
}

void TFormMenu::BitBtn1Click()
{
    FormUoE->Show();
}

void TFormMenu::BitBtn2Click()
{
    FormRead->Show();
}

void TFormMenu::BitBtn3Click()
{
    FormListen->Show();
}

void TFormMenu::BitBtn4Click()
{
    FormWrite->Show();
}

void TFormMenu::BitBtn5Click()
{
    FormSpeak->Show();
}
