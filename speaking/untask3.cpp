#include "speaking/untask3.h"

#include "common/look.h"
#include "speaking/taskpictures.h"
#include "speaking/taskrecorder.h"

TFormTask3 *FormTask3 = nullptr;

using namespace TaskPictures;

TFormDesign TFormTask3::design()
{
    return {.caption = QStringLiteral("Task3"),
            .position = {77, 127},
            .clientSize = {897, 513},
            .controls = {
                Look::background({TCONTROL(Image1)}),
                taskPicture({TCONTROL(Image2)}, {8, 128, 289, 161}, computerClassroom),
                taskPicture({TCONTROL(Image3)}, {304, 128, 289, 161}, seminarRing),
                taskPicture({TCONTROL(Image4)}, {600, 128, 289, 161}, apronDemonstration),
                taskPicture({TCONTROL(Image5)}, {8, 304, 289, 161}, woodwork),
                taskPicture({TCONTROL(Image6)}, {304, 304, 289, 161}, libraryLaptop),
                taskPicture({TCONTROL(Image7)}, {600, 304, 289, 161}, lectureRoom),
                promptPanel({TCONTROL(Memo1), .rect = {56, 32, 801, 73}},
                            "Which two are typical features of studying in the USA?",
                            "(To deal with the second, you have to discuss and reach a decision.)"),
                taskRecorder({TCONTROL(Recorder1)}, 478),
            }};
}
