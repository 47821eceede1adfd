/*
 * Builds the window that sets the writing assignment: two blocks of instructions, a photo, and a
 * button that opens the layout window. No text is entered here; the learner writes on the printed
 * sheet, and printing is left to the form that BitBtn1Click() shows.
 */
#include "writing/unwrite.h"

#include "common/look.h"
#include "writing/unlayout.h"

TFormWrite *FormWrite = nullptr;

// The blocks are stacked by fixed numbers: the first label ends at 8 + 57 = 65 and the second
// starts at 72 and ends at 161, the photo spans 224 to 569, and the button starts at 616. Longer
// wrapped text needs a taller rect, and what lies below may have to move down.
TFormDesign TFormWrite::design()
{
    return {
        .caption = QStringLiteral("Writing"),
        .position = {0, 2},
        .clientSize = {1009, 689},
        .controls = {
            Look::background({TCONTROL(Image1)}),
            TLabelDesign{TCONTROL(Label1), .rect = {48, 8, 833, 57},
                         .caption = QStringLiteral(
                             "Print out the Layout and write your recomandation on it. Watch "
                             "out for the number of words you can write."),
                         .font = Look::arialBold(24), .color = Look::lightYellow, .wordWrap = true},
            TLabelDesign{TCONTROL(Label2), .rect = {48, 72, 921, 89},
                         .caption = QStringLiteral(
                             "You are a student who is studying in the USA and you want to "
                             "recommend this scholarship to you friend. Write about the "
                             "advantages and disadvantages of studying in the USA."),
                         .font = Look::arialBold(24), .color = Look::lightYellow, .wordWrap = true,
                         .autoSize = false},
            TImageDesign{TCONTROL(Image2), .rect = {216, 224, 561, 345},
                         .picture = QStringLiteral("photo-computer-classroom.jpg"),
                         .description = QStringLiteral(
                             "A computer classroom: students at desks with flat-screen "
                             "computers, a picture projected on a screen at the front, and a "
                             "standing woman helping a seated man")},
            TBitBtnDesign{TCONTROL(BitBtn1), .rect = {408, 616, 150, 32},
                          .face = QStringLiteral("face-layout.bmp"),
                          .label = QStringLiteral("LAYOUT"), .tabOrder = 0,
                          .onClick = [this] { BitBtn1Click(); }},
        }};
}

// FormLayout must have been created by the time the button is clicked.
void TFormWrite::BitBtn1Click()
{
    FormLayout->Show();
}
