#include "speaking/taskrecorder.h"

#include "listening/unlisten.h"
#include "toolkit/tmediaplayer.h"

namespace {

void pauseListening()
{
    if (FormListen && FormListen->MediaPlayer1 &&
        FormListen->MediaPlayer1->device().mode() == TMediaDevice::Mode::Playing)
        FormListen->MediaPlayer1->Pause();
}

} // namespace

TRecorderDesign taskRecorder(TRecorderDesign recorder, int top)
{
    recorder.rect = {8, top, 560, 30};
    // The pictures are not reached by Tab, so the recorder's buttons are the window's first
    // tab stops.
    recorder.tabOrder = 0;
    recorder.onRecord = pauseListening;
    return recorder;
}
