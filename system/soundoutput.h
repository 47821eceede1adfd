#pragma once

// Whether this computer has a sound output to play a recording on: a sound server that
// answers on its socket (PulseAudio, or PipeWire), or an ALSA playback device.
// A light look, a few system calls, that loads no multimedia library.
bool hasSoundOutput();
