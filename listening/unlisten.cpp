#include "listening/unlisten.h"

#include "common/handlersteps.h"
#include "common/look.h"
#include "common/textloader.h"
#include "listening/unexercise.h"
#include "media/recordingdevice.h"
#include "system/files.h"
#include "text/datafiles.h"
#include "text/datapath.h"
#include "text/timingsfile.h"

#include <QFile>

TFormListen *FormListen = nullptr;

namespace {

// The recording's own name where the learner is told that it is missing; the device's words
// for every other failure.
QString recordingErrorText(int code)
{
    if (code == TRecordingDevice::Missing)
        return QStringLiteral("The recording %1 was not found")
            .arg(QLatin1String(DataFiles::recording));
    return {};
}

// The transcript panel and the two page panels: Arial 27 on pale yellow, wrapping.
TMemoDesign textPanel(TMemoDesign panel)
{
    panel.font = TFontDesign{.family = QStringLiteral("Arial"), .pixelHeight = 27};
    panel.color = Look::paleYellow;
    return panel;
}

} // namespace

TFormDesign TFormListen::design()
{
    return {
        .caption = QStringLiteral("Listening"),
        .position = {0, 0},
        .clientSize = {1009, 706},
        .controls = {
            Look::background({TCONTROL(Image1)}),
            TImageDesign{TCONTROL(Image2), .rect = {400, 24, 201, 73}, .visible = false,
                         .picture = QStringLiteral("title-glossary.jpg"),
                         .description = QStringLiteral("GLOSSARY")},
            TImageDesign{TCONTROL(Image3), .rect = {376, 24, 265, 65}, .visible = false,
                         .picture = QStringLiteral("title-vocabulary.jpg"),
                         .description = QStringLiteral("VOCABULARY")},
            TMediaPlayerDesign{TCONTROL(MediaPlayer1), .rect = {224, 46, 85, 30}, .tabOrder = 0,
                               .errorText = recordingErrorText},
            // Under the player, clear of the buttons and the title pictures: reached after it.
            TPositionBarDesign{TCONTROL(PositionBar1), .rect = {212, 80, 162, 26}, .tabOrder = 0},
            TBitBtnDesign{TCONTROL(BitBtn1), .rect = {16, 24, 192, 32},
                          .face = QStringLiteral("face-show-text.bmp"),
                          .label = QStringLiteral("Show text"), .tabOrder = 1,
                          .onClick = [this] { BitBtn1Click(); }},
            TBitBtnDesign{TCONTROL(BitBtn2), .rect = {16, 24, 191, 32}, .visible = false,
                          .face = QStringLiteral("face-hide-text.bmp"),
                          .label = QStringLiteral("Hide text"), .tabOrder = 2,
                          .onClick = [this] { BitBtn2Click(); }},
            TBitBtnDesign{TCONTROL(BitBtn3), .rect = {16, 70, 191, 32},
                          .face = QStringLiteral("face-exercise.bmp"),
                          .label = QStringLiteral("Exercise"), .tabOrder = 3,
                          .onClick = [this] { BitBtn3Click(); }},
            TBitBtnDesign{TCONTROL(BitBtn4), .rect = {808, 24, 193, 32},
                          .face = QStringLiteral("face-glossary.bmp"),
                          .label = QStringLiteral("Glossary"), .tabOrder = 4,
                          .onClick = [this] { BitBtn4Click(); }},
            TBitBtnDesign{TCONTROL(BitBtn5), .rect = {808, 72, 192, 32},
                          .face = QStringLiteral("face-vocabulary.bmp"),
                          .label = QStringLiteral("Vocabulary"), .tabOrder = 5,
                          .onClick = [this] { BitBtn5Click(); }},
            textPanel({TCONTROL(Memo1), .rect = {16, 112, 985, 585},
                       .scrollBars = TScrollBars::Vertical,
                       .description = QStringLiteral("Transcript of the recording")}),
            textPanel({TCONTROL(Memo2), .rect = {24, 116, 361, 574}, .visible = false,
                       .border = TBorder::None, .description = QStringLiteral("Left page")}),
            textPanel({TCONTROL(Memo3), .rect = {376, 116, 620, 574}, .visible = false,
                       .border = TBorder::None, .description = QStringLiteral("Right page")}),
            TBitBtnDesign{TCONTROL(BitBtn6), .rect = {712, 48, 75, 32}, .visible = false,
                          .face = QStringLiteral("face-back.bmp"), .label = QStringLiteral("<<"),
                          .tabOrder = 6, .onClick = [this] { BitBtn6Click(); }},
            TBitBtnDesign{TCONTROL(BitBtn7), .rect = {712, 48, 75, 32}, .visible = false,
                          .face = QStringLiteral("face-forward.bmp"), .label = QStringLiteral(">>"),
                          .tabOrder = 7, .onClick = [this] { BitBtn7Click(); }},
            TBitBtnDesign{TCONTROL(BitBtn8), .rect = {712, 48, 75, 32}, .visible = false,
                          .face = QStringLiteral("face-back.bmp"), .label = QStringLiteral("<<"),
                          .tabOrder = 8, .onClick = [this] { BitBtn8Click(); }},
            TBitBtnDesign{TCONTROL(BitBtn9), .rect = {712, 48, 75, 32}, .visible = false,
                          .face = QStringLiteral("face-forward.bmp"), .label = QStringLiteral(">>"),
                          .tabOrder = 9, .onClick = [this] { BitBtn9Click(); }},
        }};
}

void TFormListen::FormCreate()
{
    PositionBar1->follow(MediaPlayer1);
    // The timings are read with the recording; a file that is not right lights nothing, and
    // only the teacher's check reports it: the learner can do nothing about it.
    Follower1 = new TTranscriptFollower(Memo1, MediaPlayer1, this);
    if (const TimingsFile timings = readTimingsFile(); timings.readable)
        Follower1->setCues(timings.reading.cues);
    MediaPlayer1->FileName = pathText(resolveDataPath(DataFiles::recording).localPath);
    MediaPlayer1->Open();
}

void TFormListen::showPager(TBitBtn *pager)
{
    showOneOf(pager, {BitBtn6, BitBtn7, BitBtn8, BitBtn9});
}

// "Show text"
void TFormListen::BitBtn1Click()
{
    Image2->hide();
    Image3->hide();
    Memo2->hide();
    Memo3->hide();
    BitBtn2->show();
    BitBtn1->hide();
    showPager(nullptr);
    Follower1->attach();
    LoadMemoFromTextFile(Memo1, DataFiles::transcript.path);
}

// "Hide text"
void TFormListen::BitBtn2Click()
{
    BitBtn1->show();
    BitBtn2->hide();
    Memo1->lines().clear();
}

// "Exercise"
void TFormListen::BitBtn3Click()
{
    FormExercise->Show();
}

// "Glossary": page 1, and the transcript is emptied.
void TFormListen::BitBtn4Click()
{
    Image2->show();
    Image3->hide();
    Memo1->lines().clear();
    Memo2->show();
    Memo3->show();
    BitBtn1->show();
    BitBtn2->hide();
    showPager(BitBtn7);
    loadFacingPages(Memo2, DataFiles::glossary1.path, Memo3, DataFiles::glossary2.path);
}

// "Vocabulary": page 1; a transcript that is shown stays beneath the pages.
void TFormListen::BitBtn5Click()
{
    Image3->show();
    Image2->hide();
    showPager(BitBtn9);
    Memo2->show();
    Memo3->show();
    loadFacingPages(Memo2, DataFiles::glossary1.path, Memo3, DataFiles::vocabulary1.path);
}

// Glossary "<<"
void TFormListen::BitBtn6Click()
{
    showPager(BitBtn7);
    loadFacingPages(Memo2, DataFiles::glossary1.path, Memo3, DataFiles::glossary2.path);
}

// Glossary ">>"
void TFormListen::BitBtn7Click()
{
    showPager(BitBtn6);
    loadFacingPages(Memo2, DataFiles::glossary3.path, Memo3, DataFiles::glossary4.path);
}

// Vocabulary "<<"
void TFormListen::BitBtn8Click()
{
    showPager(BitBtn9);
    loadFacingPages(Memo2, DataFiles::glossary1.path, Memo3, DataFiles::vocabulary1.path);
}

// Vocabulary ">>"
void TFormListen::BitBtn9Click()
{
    showPager(BitBtn8);
    loadFacingPages(Memo2, DataFiles::glossary3.path, Memo3, DataFiles::vocabulary2.path);
}
