#include "app/unhlavni.h"

#include "app/unmenu.h"

TFormHlavni *FormHlavni = nullptr;

TFormDesign TFormHlavni::design()
{
    return {.caption = QStringLiteral("Soravin"),
            .position = {1, 0},
            .clientSize = {1017, 702},
            .controls = {
                TImageDesign{TCONTROL(Image1), .fillsWindow = true,
                             .picture = QStringLiteral("title-background.jpg"),
                             .description = QStringLiteral(
                                 "The flag of the USA on its pole, and a graduation cap on a pile "
                                 "of blue books with a diploma tied with a red ribbon")},
                TImageDesign{TCONTROL(Image2), .rect = {104, 0, 801, 89},
                             .picture = QStringLiteral("title-usa-school.jpg"),
                             .description = QStringLiteral("THE USA - SCHOOL")},
                TImageDesign{TCONTROL(Image3), .rect = {392, 88, 401, 97},
                             .picture = QStringLiteral("title-system.jpg"),
                             .description = QStringLiteral("SYSTEM")},
                TImageDesign{TCONTROL(Image4), .rect = {128, 592, 225, 41},
                             .picture = QStringLiteral("credit.jpg"),
                             .description = QStringLiteral("Soravin English Studio")},
                TBitBtnDesign{TCONTROL(BitBtn1), .rect = {296, 352, 349, 37},
                              .face = QStringLiteral("face-vyukovy-modul.bmp"),
                              .label = QStringLiteral("Výukový modul"), .tabOrder = 0,
                              .onClick = [this] { BitBtn1Click(); }},
            }};
}

void TFormHlavni::BitBtn1Click()
{
    FormMenu->Show();
}
