#pragma once

#include "text/exception.h"

// Raised by the audio player when its device cannot be opened.
class EMCIDeviceError : public Exception
{
public:
    using Exception::Exception;
};

// Raised by the window builder for a window description that contradicts itself.
class EDesignError : public Exception
{
public:
    using Exception::Exception;
};

// Raised by the recorder when the microphone or the sound output cannot be used.
class ERecorderError : public Exception
{
public:
    using Exception::Exception;
};
