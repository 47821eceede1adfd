#pragma once

// Every picture and button face built into the program: its file in this folder and its size
// in pixels. Each is also drawn at twice its width and height (NAME@2x.EXT) for screens of
// twice the density. The pictures of the title window are also built in ready to paint
// (toolkit/readypicture.h), so start-up decodes none of them.
//
// This one table is read by the picture generator (tools/picgen), which draws each picture at
// its size, by the build (CMakeLists.txt), which builds each file in, and by tst_assets, which
// checks the files. The build reads the rows as text: keep one row to a line, as below.

struct BuiltInPicture
{
    const char *name;
    int width;
    int height;
    // Built in ready to paint as well.
    bool ready = false;
};

inline constexpr bool Ready = true;

inline constexpr BuiltInPicture builtInPictures[] = {
    {"background.jpg", 1046, 785},
    {"title-background.jpg", 1046, 785, Ready},
    {"menu-background.jpg", 1046, 633},
    {"speaking-background.jpg", 590, 613},
    {"title-usa-school.jpg", 786, 103, Ready},
    {"title-system.jpg", 374, 103, Ready},
    {"credit.jpg", 218, 47, Ready},
    {"banner-menu.jpg", 203, 79},
    {"title-soravin.jpg", 218, 64},
    {"title-kindergarten.jpg", 289, 64},
    {"title-elementary-school.jpg", 397, 64},
    {"title-high-school.jpg", 257, 64},
    {"title-collage-and-university.jpg", 477, 64},
    {"title-glossary.jpg", 201, 64},
    {"title-vocabulary.jpg", 248, 64},
    {"face-vyukovy-modul.bmp", 350, 38, Ready},
    {"face-use-of-english.bmp", 258, 38},
    {"face-reading.bmp", 260, 38},
    {"face-listening.bmp", 257, 38},
    {"face-writing.bmp", 259, 38},
    {"face-speaking.bmp", 260, 38},
    {"face-task-1.bmp", 135, 34},
    {"face-task-2.bmp", 135, 34},
    {"face-task-3.bmp", 135, 34},
    {"face-exercise.bmp", 194, 34},
    {"face-theory.bmp", 194, 34},
    {"face-results.bmp", 150, 34},
    {"face-hide.bmp", 150, 34},
    {"face-school-system.bmp", 303, 34},
    {"face-pre-primary-school.bmp", 306, 34},
    {"face-primary-school.bmp", 302, 34},
    {"face-secondary-school.bmp", 305, 34},
    {"face-tertiary-school.bmp", 301, 34},
    {"face-key-words.bmp", 139, 30},
    {"face-show-text.bmp", 196, 34},
    {"face-hide-text.bmp", 192, 34},
    {"face-glossary.bmp", 197, 34},
    {"face-vocabulary.bmp", 194, 34},
    {"face-back.bmp", 78, 34},
    {"face-forward.bmp", 78, 34},
    {"face-layout.bmp", 151, 34},
    {"face-print.bmp", 121, 34},
    {"cover.jpg", 838, 277},
    {"word-box.bmp", 624, 71},
    {"word-table.bmp", 654, 107},
    {"layout-sheet.jpg", 522, 566},
    {"photo-computer-classroom.jpg", 598, 335},
    {"task-computer-classroom.jpg", 284, 157},
    {"task-seminar-ring.jpg", 284, 157},
    {"task-apron-demonstration.jpg", 284, 157},
    {"task-woodwork.jpg", 284, 157},
    {"task-library-laptop.jpg", 284, 157},
    {"task-lecture-room.jpg", 284, 157},
    {"task-blackboard.jpg", 284, 157},
    {"task-classroom-rows.jpg", 284, 157},
    {"task-slide-talk.jpg", 284, 157},
};
