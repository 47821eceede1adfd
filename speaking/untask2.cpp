#include "speaking/untask2.h"

#include "common/look.h"
#include "speaking/taskpictures.h"
#include "speaking/taskrecorder.h"

TFormTask2 *FormTask2 = nullptr;

using namespace TaskPictures;

TFormDesign TFormTask2::design()
{
    return {.caption = QStringLiteral("Task2"),
            .position = {79, 96},
            .clientSize = {897, 553},
            .controls = {
                Look::background({TCONTROL(Image1)}),
                taskPicture({TCONTROL(Image2)}, {8, 168, 289, 161}, blackboard),
                taskPicture({TCONTROL(Image3)}, {304, 168, 289, 161}, classroomRows),
                taskPicture({TCONTROL(Image4)}, {600, 352, 289, 161}, computerClassroom),
                taskPicture({TCONTROL(Image5)}, {8, 352, 289, 161}, seminarRing),
                taskPicture({TCONTROL(Image6)}, {304, 352, 289, 161}, lectureRoom),
                taskPicture({TCONTROL(Image7)}, {600, 168, 289, 161}, slideTalk),
                promptPanel({TCONTROL(Memo1), .rect = {32, 48, 833, 81}},
                            "Discuse differents between USA and Czech school system. What would ",
                            "you like to prefere and why?"),
                taskRecorder({TCONTROL(Recorder1)}, 518),
            }};
}
