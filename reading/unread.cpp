#include "reading/unread.h"

#include "common/handlersteps.h"
#include "common/look.h"
#include "common/textloader.h"
#include "reading/unkw.h"
#include "text/datafiles.h"

TFormRead *FormRead = nullptr;

namespace {

// A title picture: hidden until its text is chosen, at the top left above the panel.
TImageDesign titlePicture(TImageDesign image, int width, const char *picture, const char *title)
{
    image.rect = {16, 8, width, 57};
    image.visible = false;
    image.picture = QString::fromLatin1(picture);
    image.description = QString::fromLatin1(title);
    return image;
}

} // namespace

TFormDesign TFormRead::design()
{
    return {.caption = QStringLiteral("Reading"),
            .position = {1, 0},
            .clientSize = {1014, 700},
            .controls = {
                Look::background({TCONTROL(Image1)}),
                titlePicture({TCONTROL(Image2)}, 217, "title-soravin.jpg", "SORAVIN"),
                titlePicture({TCONTROL(Image3)}, 289, "title-kindergarten.jpg", "KINDERGARTEN"),
                titlePicture({TCONTROL(Image4)}, 417, "title-elementary-school.jpg",
                             "ELEMENTARY SCHOOL"),
                titlePicture({TCONTROL(Image5)}, 265, "title-high-school.jpg", "HIGH SCHOOL"),
                titlePicture({TCONTROL(Image6)}, 481, "title-collage-and-university.jpg",
                             "COLLAGE AND UNIVERSITY"),
                TBitBtnDesign{TCONTROL(BitBtn1), .rect = {704, 72, 300, 33},
                              .face = QStringLiteral("face-school-system.bmp"),
                              .label = QStringLiteral("School system"), .tabOrder = 0,
                              .onClick = [this] { BitBtn1Click(); }},
                TBitBtnDesign{TCONTROL(BitBtn2), .rect = {704, 176, 302, 33},
                              .face = QStringLiteral("face-pre-primary-school.bmp"),
                              .label = QStringLiteral("Pre - Primary school"), .tabOrder = 1,
                              .onClick = [this] { BitBtn2Click(); }},
                TBitBtnDesign{TCONTROL(BitBtn3), .rect = {704, 272, 300, 33},
                              .face = QStringLiteral("face-primary-school.bmp"),
                              .label = QStringLiteral("Primary school"), .tabOrder = 2,
                              .onClick = [this] { BitBtn3Click(); }},
                TBitBtnDesign{TCONTROL(BitBtn4), .rect = {704, 376, 302, 33},
                              .face = QStringLiteral("face-secondary-school.bmp"),
                              .label = QStringLiteral("Secondary school"), .tabOrder = 3,
                              .onClick = [this] { BitBtn4Click(); }},
                TBitBtnDesign{TCONTROL(BitBtn5), .rect = {704, 472, 300, 33},
                              .face = QStringLiteral("face-tertiary-school.bmp"),
                              .label = QStringLiteral("Tertiary school"), .tabOrder = 4,
                              .onClick = [this] { BitBtn5Click(); }},
                TMemoDesign{
                    TCONTROL(Memo1), .rect = {16, 72, 675, 609},
                    .font = TFontDesign{.family = QStringLiteral("Arial Black"), .pixelHeight = 27},
                    .color = Look::paleYellow, .scrollBars = TScrollBars::Vertical,
                    .description = QStringLiteral("Reading text")},
                TBitBtnDesign{TCONTROL(BitBtn6), .rect = {792, 608, 138, 28},
                              .face = QStringLiteral("face-key-words.bmp"),
                              .label = QStringLiteral("Key words"), .tabOrder = 5,
                              .onClick = [this] { BitBtn6Click(); }},
            }};
}

void TFormRead::BitBtn1Click()
{
    showOneOf(Image2, {Image2, Image3, Image4, Image5, Image6});
    LoadMemoFromTextFile(Memo1, DataFiles::schoolSystem.path);
}

void TFormRead::BitBtn2Click()
{
    showOneOf(Image3, {Image2, Image3, Image4, Image5, Image6});
    LoadMemoFromTextFile(Memo1, DataFiles::kindergarten.path);
}

void TFormRead::BitBtn3Click()
{
    showOneOf(Image4, {Image2, Image3, Image4, Image5, Image6});
    LoadMemoFromTextFile(Memo1, DataFiles::elementary.path);
}

void TFormRead::BitBtn4Click()
{
    showOneOf(Image5, {Image2, Image3, Image4, Image5, Image6});
    LoadMemoFromTextFile(Memo1, DataFiles::highSchool.path);
}

void TFormRead::BitBtn5Click()
{
    showOneOf(Image6, {Image2, Image3, Image4, Image5, Image6});
    LoadMemoFromTextFile(Memo1, DataFiles::college.path);
}

void TFormRead::BitBtn6Click()
{
    FormKW->Show();
}
