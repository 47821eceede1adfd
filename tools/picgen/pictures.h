// Every picture of the module is drawn by one of these functions at the
// exact pixel size it is given.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

// Grounds: the window backgrounds.
QImage drawBackground(QSize size);
QImage drawTitleBackground(QSize size);
QImage drawMenuBackground(QSize size);
QImage drawSpeakingBackground(QSize size);
// Flat colour of the background picture at a row.
QColor backgroundRow(int y);

// Lettering pictures.
QImage drawTitleLine(QSize size, const QString &text, const QColor &from, const QColor &to,
                     QPoint placeOnTitle, int visibleRows);
QImage drawCredit(QSize size);
QImage drawMenuBanner(QSize size);
QImage drawSectionTitle(QSize size, const QString &text, QPoint placeOnBackground, int visibleRows);
// Title pictures that take turns at one place share one letter size: the
// largest that fits every title of the set into the width its control shows.
struct TitleInSet
{
    QString text;
    int visibleWidth;
};
QImage drawTitleFromSet(QSize size, const QString &text, const std::vector<TitleInSet> &set,
                        QPoint placeOnBackground, int visibleRows);

// Button faces, drawn whole inside the part that their buttons show (shown, in the face's
// own pixels).
QImage drawFace(QSize size, const QRect &shown, const QString &label);
QImage drawModuleFace(QSize size, const QRect &shown);

// Sheets and plain pictures.
QImage drawCover(QSize size);
QImage drawWordBox(QSize size);
QImage drawWordTable(QSize size);
QImage drawLayoutSheet(QSize size);

// Illustrated scenes.
enum class Scene {
    ComputerClassroom,
    SeminarRing,
    ApronDemonstration,
    Woodwork,
    LibraryLaptop,
    LectureRoom,
    Blackboard,
    ClassroomRows,
    SlideTalk,
};
// A scene composed for the part of the picture that its control shows (shown); the rest of
// the picture repeats the part's edges.
QImage drawScene(QSize size, Scene scene, const QRect &shown);
