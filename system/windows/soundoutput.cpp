#include "system/soundoutput.h"

#include <windows.h>

#include <mmsystem.h>

bool hasSoundOutput()
{
    // The multimedia system lists each output device the sound service offers; it answers
    // at once, whatever the device is doing.
    return waveOutGetNumDevs() > 0;
}
