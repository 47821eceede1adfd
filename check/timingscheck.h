#pragma once

#include "check/report.h"

#include <optional>

// The teacher's check of the recording's timings (poslech/audio.vtt), read as the Listening
// window reads them when it opens the recording and matched to the transcript as the window
// shows it. A missing file is no finding: the transcript then shows as it always has. Each
// fault is one line saying that the learner sees the sentences not lit, and what to do.
void checkTimings(const DataCheckOptions &options, DataCheckReport &report);

// The transcript's text as the Listening window's panel shows it, or none when it cannot be
// read (the check of the text says why).
std::optional<QString> transcriptAsShown();
