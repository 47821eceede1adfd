#pragma once

#include "common/look.h"
#include "toolkit/designs.h"

// The photographs of the speaking tasks, each 284 x 157, shown whole at the top left of its
// control and described for a learner who cannot see them.
namespace TaskPictures {

struct Picture
{
    const char *file;
    const char *description;
};

inline constexpr Picture computerClassroom{
    "task-computer-classroom.jpg",
    "A computer classroom: students sit at desks with flat-screen computers, a landscape is "
    "projected on a screen at the front, and a standing woman teacher helps a seated student"};
inline constexpr Picture seminarRing{
    "task-seminar-ring.jpg",
    "A seminar: a man in a dark suit stands in the middle of a ring of students in desk-chairs "
    "and gestures as he talks"};
inline constexpr Picture apronDemonstration{
    "task-apron-demonstration.jpg",
    "A man in a white shirt and a dark apron shows something at a counter to a crowd of "
    "students; lit display cases with jars and bottles hang on the wall behind him"};
inline constexpr Picture woodwork{
    "task-woodwork.jpg",
    "Two young men build a wooden frame on the grass outdoors, one kneeling with a cordless "
    "drill, the other carrying a plank; a painted backdrop of a farm stands behind them"};
inline constexpr Picture libraryLaptop{
    "task-library-laptop.jpg",
    "A student in a T-shirt works at a laptop at a long library table with green table lamps; "
    "other readers sit around him, and tall bookshelves stand behind"};
inline constexpr Picture lectureRoom{
    "task-lecture-room.jpg",
    "Students seated in rows in a lecture room, seen from behind; at the front, beside a "
    "whiteboard, a young woman stands holding papers"};
inline constexpr Picture blackboard{
    "task-blackboard.jpg",
    "A girl writes letters in chalk into a grid of boxes on a blackboard, spelling I LIKE MY "
    "SCHOOL, while a woman teacher holding a book looks on"};
inline constexpr Picture classroomRows{
    "task-classroom-rows.jpg",
    "Teenage students sit at grey desks in rows with books and papers; a notice board hangs on "
    "the wall behind them"};
inline constexpr Picture slideTalk{
    "task-slide-talk.jpg",
    "A lecture in a plain room: a man in a light jacket points to a projected slide with a bar "
    "chart and a pie chart; another man stands further back by a table with a laptop"};

// A picture control of a task window at the given place and size.
inline TImageDesign taskPicture(TImageDesign image, const QRect &rect, const Picture &picture)
{
    image.rect = rect;
    image.picture = QString::fromLatin1(picture.file);
    image.description = QString::fromLatin1(picture.description);
    return image;
}

// The prompt panel of a task window: its two lines on the light yellow of the backdrop.
inline TMemoDesign promptPanel(TMemoDesign memo, const char *first, const char *second)
{
    memo.lines = {QString::fromLatin1(first), QString::fromLatin1(second)};
    memo.font = Look::arialBold(24);
    memo.color = Look::lightYellow;
    memo.border = TBorder::None;
    memo.description = QStringLiteral("Speaking task");
    return memo;
}

} // namespace TaskPictures
