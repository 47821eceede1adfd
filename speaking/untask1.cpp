#include "speaking/untask1.h"

#include "common/look.h"
#include "speaking/taskpictures.h"
#include "speaking/taskrecorder.h"

TFormTask1 *FormTask1 = nullptr;

using namespace TaskPictures;

TFormDesign TFormTask1::design()
{
    return {.caption = QStringLiteral("Task1"),
            .position = {75, 128},
            .clientSize = {897, 513},
            .controls = {
                Look::background({TCONTROL(Image1)}),
                taskPicture({TCONTROL(Image2)}, {8, 128, 289, 161}, computerClassroom),
                taskPicture({TCONTROL(Image3)}, {304, 128, 289, 161}, seminarRing),
                taskPicture({TCONTROL(Image4)}, {600, 128, 289, 161}, apronDemonstration),
                taskPicture({TCONTROL(Image5)}, {8, 304, 305, 169}, woodwork),
                taskPicture({TCONTROL(Image6)}, {304, 304, 289, 161}, libraryLaptop),
                taskPicture({TCONTROL(Image7)}, {600, 304, 289, 169}, lectureRoom),
                promptPanel({TCONTROL(Memo1), .rect = {48, 32, 793, 73}},
                            "How specific is the studying in the USA?",
                            "(to deal with the question,you have to discuss each of the pictures)"),
                taskRecorder({TCONTROL(Recorder1)}, 478),
            }};
}
