// Picture generator of the module: draws every built-in picture and button
// face at its exact pixel size, and again at twice its width and height for
// screens of twice the density (NAME@2x.EXT), and writes them into the assets
// folder.
//
//   picgen --out <assets folder> [--sheet <contact sheet .png>] [--only <name>]
#include "assets/pictures.h"
#include "paint.h"
#include "pictures.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
// How a picture of the table of built-in pictures (assets/pictures.h) is drawn.
struct Drawing
{
    QString name;
    std::function<QImage(QSize)> draw;
};

// The part of a face that every button showing it shows: a button centres its face, with
// the offset of an odd difference rounded towards zero, and clips it.
QRect shownPart(QSize face, const std::vector<QSize> &buttons)
{
    QRect shown(QPoint(0, 0), face);
    for (const QSize &button : buttons) {
        const QPoint offset((button.width() - face.width()) / 2,
                            (button.height() - face.height()) / 2);
        shown &= QRect(-offset, button);
    }
    return shown;
}

// A face with its label, and the sizes of the buttons that show it.
auto face(const char *label, std::vector<QSize> buttons)
{
    return [text = QString::fromUtf8(label), buttons](QSize s) {
        return drawFace(s, shownPart(s, buttons), text);
    };
}

auto sectionTitle(const char *text, QPoint at)
{
    return [=](QSize s) { return drawSectionTitle(s, QString::fromUtf8(text), at, 57); };
}

auto scene(Scene which)
{
    return [=](QSize s) { return drawScene(s, which, QRect(QPoint(0, 0), s)); };
}

// A scene whose control shows only the part of the picture given.
auto sceneIn(Scene which, QRect shown)
{
    return [=](QSize s) { return drawScene(s, which, shown); };
}

// The Reading window shows one of five title pictures at one place; each is
// seen through its control, 57 rows tall and as wide as the narrower of the
// control and the picture.
const std::vector<TitleInSet> &readingTitles()
{
    static const std::vector<TitleInSet> titles{
        {"SORAVIN", 217},     {"KINDERGARTEN", 289},           {"ELEMENTARY SCHOOL", 397},
        {"HIGH SCHOOL", 257}, {"COLLAGE AND UNIVERSITY", 477},
    };
    return titles;
}

auto readingTitle(const char *text)
{
    return [=](QSize s) {
        return drawTitleFromSet(s, QString::fromUtf8(text), readingTitles(), QPoint(16, 8), 57);
    };
}

// How each picture is drawn; its size is the table's.
const std::vector<Drawing> &drawings()
{
    static const std::vector<Drawing> all{
        // window backgrounds
        {"background.jpg", drawBackground},
        {"title-background.jpg", drawTitleBackground},
        {"menu-background.jpg", drawMenuBackground},
        {"speaking-background.jpg", drawSpeakingBackground},
        // lettering
        {"title-usa-school.jpg",
         [](QSize s) {
             return drawTitleLine(s, "THE USA - SCHOOL", QColor(0xE8, 0x2A, 0x08),
                                  QColor(0x1A, 0x08, 0x04), QPoint(104, 0), 89);
         }},
        {"title-system.jpg",
         [](QSize s) {
             return drawTitleLine(s, "SYSTEM", QColor(0xA8, 0x2C, 0x12), QColor(0x1A, 0x08, 0x04),
                                  QPoint(392, 88), 97);
         }},
        {"credit.jpg", drawCredit},
        {"banner-menu.jpg", drawMenuBanner},
        {"title-soravin.jpg", readingTitle("SORAVIN")},
        {"title-kindergarten.jpg", readingTitle("KINDERGARTEN")},
        {"title-elementary-school.jpg", readingTitle("ELEMENTARY SCHOOL")},
        {"title-high-school.jpg", readingTitle("HIGH SCHOOL")},
        {"title-collage-and-university.jpg", readingTitle("COLLAGE AND UNIVERSITY")},
        {"title-glossary.jpg", sectionTitle("GLOSSARY", QPoint(400, 24))},
        {"title-vocabulary.jpg", sectionTitle("VOCABULARY", QPoint(376, 24))},
        // button faces, with the sizes of the buttons that show them
        {"face-vyukovy-modul.bmp",
         [](QSize s) {
             return drawModuleFace(s, shownPart(s, {{349, 37}}));
         }},
        {"face-use-of-english.bmp", face("Use of English", {{257, 37}})},
        {"face-reading.bmp", face("Reading", {{259, 37}})},
        {"face-listening.bmp", face("Listening", {{256, 37}})},
        {"face-writing.bmp", face("Writing", {{258, 37}})},
        {"face-speaking.bmp", face("Speaking", {{259, 37}})},
        {"face-task-1.bmp", face("TASK 1", {{134, 33}, {134, 32}})},
        {"face-task-2.bmp", face("TASK 2", {{134, 33}, {134, 32}})},
        {"face-task-3.bmp", face("TASK 3", {{134, 33}, {132, 32}})},
        {"face-exercise.bmp", face("Exercise", {{193, 33}, {191, 32}})},
        {"face-theory.bmp", face("Theory", {{193, 33}})},
        {"face-results.bmp", face("RESULTS", {{149, 33}, {149, 31}})},
        {"face-hide.bmp", face("HIDE", {{149, 33}})},
        {"face-school-system.bmp", face("School system", {{300, 33}})},
        {"face-pre-primary-school.bmp", face("Pre - Primary school", {{302, 33}})},
        {"face-primary-school.bmp", face("Primary school", {{300, 33}})},
        {"face-secondary-school.bmp", face("Secondary school", {{302, 33}})},
        {"face-tertiary-school.bmp", face("Tertiary school", {{300, 33}})},
        {"face-key-words.bmp", face("Key words", {{138, 28}})},
        {"face-show-text.bmp", face("Show text", {{192, 32}})},
        {"face-hide-text.bmp", face("Hide text", {{191, 32}})},
        {"face-glossary.bmp", face("Glossary", {{193, 32}})},
        {"face-vocabulary.bmp", face("Vocabulary", {{192, 32}})},
        {"face-back.bmp", face("<<", {{75, 32}})},
        {"face-forward.bmp", face(">>", {{75, 32}})},
        {"face-layout.bmp", face("LAYOUT", {{150, 32}})},
        {"face-print.bmp", face("PRINT", {{120, 32}})},
        // plain pictures
        {"cover.jpg", drawCover},
        {"word-box.bmp", drawWordBox},
        {"word-table.bmp", drawWordTable},
        {"layout-sheet.jpg", drawLayoutSheet},
        // illustrations
        // the Writing window shows the photograph's left 561 columns
        {"photo-computer-classroom.jpg", sceneIn(Scene::ComputerClassroom, QRect(0, 0, 561, 335))},
        {"task-computer-classroom.jpg", scene(Scene::ComputerClassroom)},
        {"task-seminar-ring.jpg", scene(Scene::SeminarRing)},
        {"task-apron-demonstration.jpg", scene(Scene::ApronDemonstration)},
        {"task-woodwork.jpg", scene(Scene::Woodwork)},
        {"task-library-laptop.jpg", scene(Scene::LibraryLaptop)},
        {"task-lecture-room.jpg", scene(Scene::LectureRoom)},
        {"task-blackboard.jpg", scene(Scene::Blackboard)},
        {"task-classroom-rows.jpg", scene(Scene::ClassroomRows)},
        {"task-slide-talk.jpg", scene(Scene::SlideTalk)},
    };
    return all;
}

// The file of a picture drawn at a scale: name@2x.bmp beside name.bmp, as Qt names them.
QString fileNameAtScale(const QString &name, int scale)
{
    if (scale == 1)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    return name.left(dot) + QStringLiteral("@%1x").arg(scale) + name.mid(dot);
}

bool writePicture(const QImage &img, const QString &path)
{
    QImageWriter writer(path);
    if (path.endsWith(".bmp")) {
        // Button faces and word pictures are lossless 24-bit bitmaps.
        writer.setFormat("bmp");
        return writer.write(img.convertToFormat(QImage::Format_RGB888));
    }
    writer.setFormat("jpeg");
    writer.setQuality(96);
    writer.setOptimizedWrite(true);
    return writer.write(img.convertToFormat(QImage::Format_RGB32));
}

// One review sheet of all pictures: big ones halved, the rest at full size.
QImage contactSheet(const std::vector<std::pair<QString, QImage>> &drawn)
{
    const int sheetWidth = 1700, gap = 14, labelHeight = 18;
    struct Placed
    {
        QPoint at;
        QImage img;
        QString name;
    };
    std::vector<Placed> placed;
    int x = gap, y = gap, rowHeight = 0;
    for (const auto &[name, full] : drawn) {
        QImage img = full.width() > 700
                         ? full.scaledToWidth(full.width() / 2, Qt::SmoothTransformation)
                         : full;
        if (x + img.width() > sheetWidth - gap) {
            x = gap;
            y += rowHeight + labelHeight + gap;
            rowHeight = 0;
        }
        placed.push_back({QPoint(x, y), img, name});
        x += img.width() + gap;
        rowHeight = std::max(rowHeight, img.height());
    }
    QImage sheet =
        canvas(QSize(sheetWidth, y + rowHeight + labelHeight + gap), QColor(0x9A, 0xA0, 0xA8));
    QPainter p(&sheet);
    p.setFont(pixelFont("Liberation Sans", 12));
    for (const Placed &pl : placed) {
        p.drawImage(pl.at, pl.img);
        p.setPen(Qt::black);
        p.drawText(pl.at + QPoint(0, pl.img.height() + 13), pl.name);
    }
    return sheet;
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"out", "Folder the pictures are written into.", "folder"});
    parser.addOption({"sheet", "Also write a contact sheet of all pictures (PNG).", "file"});
    parser.addOption({"only", "Draw only the pictures whose names contain this.", "text"});
    parser.process(app);
    if (!parser.isSet("out") && !parser.isSet("sheet")) {
        std::fprintf(stderr, "picgen: give --out and/or --sheet\n");
        return 2;
    }
    const QString out = parser.value("out");
    if (!out.isEmpty())
        QDir().mkpath(out);

    // Every picture of the table is drawn, and nothing else.
    for (const Drawing &drawing : drawings()) {
        if (std::none_of(
                std::begin(builtInPictures), std::end(builtInPictures),
                [&drawing](const BuiltInPicture &pic) { return drawing.name == pic.name; })) {
            std::fprintf(stderr, "picgen: %s is drawn but not built in\n",
                         qPrintable(drawing.name));
            return 1;
        }
    }
    std::vector<std::pair<QString, QImage>> drawn;
    for (const BuiltInPicture &pic : builtInPictures) {
        const QString picName = QString::fromLatin1(pic.name);
        if (parser.isSet("only") && !picName.contains(parser.value("only")))
            continue;
        const auto drawing =
            std::find_if(drawings().begin(), drawings().end(),
                         [&picName](const Drawing &d) { return d.name == picName; });
        if (drawing == drawings().end()) {
            std::fprintf(stderr, "picgen: no drawing for %s\n", pic.name);
            return 1;
        }
        const QSize size(pic.width, pic.height);
        for (int scale : {1, 2}) {
            setDrawingScale(scale);
            const QImage img = drawing->draw(size);
            const QString name = fileNameAtScale(picName, scale);
            if (img.size() != size * scale) {
                std::fprintf(stderr, "picgen: %s drawn at the wrong size\n", qPrintable(name));
                return 1;
            }
            if (!out.isEmpty() && !writePicture(img, QDir(out).filePath(name))) {
                std::fprintf(stderr, "picgen: cannot write %s\n", qPrintable(name));
                return 1;
            }
            if (scale == 1)
                drawn.emplace_back(picName, img);
        }
    }
    setDrawingScale(1);
    if (parser.isSet("sheet")) {
        const QString sheet = parser.value("sheet");
        if (!out.isEmpty() && QFileInfo(sheet).absolutePath() == QDir(out).absolutePath()) {
            std::fprintf(stderr,
                         "picgen: the contact sheet does not belong in the assets folder\n");
            return 2;
        }
        if (!contactSheet(drawn).save(sheet, "PNG")) {
            std::fprintf(stderr, "picgen: cannot write %s\n", qPrintable(sheet));
            return 1;
        }
    }
    return 0;
}
