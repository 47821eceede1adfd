#pragma once

#include "toolkit/designs.h"

// The recorder of a speaking task window: the learner records their answer and plays it back,
// in the band under the pictures. Starting to record pauses the listening recording, so the
// microphone does not take it in.
TRecorderDesign taskRecorder(TRecorderDesign recorder, int top);
