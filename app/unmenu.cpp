#include "app/unmenu.h"

#include "listening/unlisten.h"
#include "reading/unread.h"
#include "speaking/unspeak.h"
#include "uoe/unuoeng.h"
#include "writing/unwrite.h"

TFormMenu *FormMenu = nullptr;

TFormDesign TFormMenu::design()
{
    return {
        .caption = QStringLiteral("Výukový modul"),
        .position = {265, 39},
        .clientSize = {473, 631},
        .controls = {
            {TCONTROL(Image1), .rect = {0, 0, 473, 631},
             .picture = QStringLiteral("menu-background.jpg"),
             .description =
                 QStringLiteral("Background: orange at the top, shading to light yellow")},
            {TCONTROL(Image2), .rect = {144, 8, 209, 73},
             .picture = QStringLiteral("banner-menu.jpg"), .description = QStringLiteral("MENU")},
            {TCONTROL(BitBtn1), .rect = {104, 144, 257, 37},
             .picture = QStringLiteral("face-use-of-english.bmp"),
             .text = QStringLiteral("Use of English"), .tabOrder = 0,
             .onClick = [this] { BitBtn1Click(); }},
            {TCONTROL(BitBtn2), .rect = {104, 232, 259, 37},
             .picture = QStringLiteral("face-reading.bmp"), .text = QStringLiteral("Reading"),
             .tabOrder = 1, .onClick = [this] { BitBtn2Click(); }},
            {TCONTROL(BitBtn3), .rect = {104, 320, 256, 37},
             .picture = QStringLiteral("face-listening.bmp"), .text = QStringLiteral("Listening"),
             .tabOrder = 2, .onClick = [this] { BitBtn3Click(); }},
            {TCONTROL(BitBtn4), .rect = {104, 408, 258, 37},
             .picture = QStringLiteral("face-writing.bmp"), .text = QStringLiteral("Writing"),
             .tabOrder = 3, .onClick = [this] { BitBtn4Click(); }},
            {TCONTROL(BitBtn5), .rect = {104, 496, 259, 37},
             .picture = QStringLiteral("face-speaking.bmp"), .text = QStringLiteral("Speaking"),
             .tabOrder = 4, .onClick = [this] { BitBtn5Click(); }},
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
