#pragma once

// Whether this computer has a sound output to play a recording on: on Linux a sound server
// that answers on its socket (PulseAudio, or PipeWire), or an ALSA playback device; on
// Windows an output device of the multimedia system. A light look, a few system calls, that
// loads no multimedia library.
bool hasSoundOutput();
