#pragma once

#include <QString>

#include <array>

// Every way the sound can fail: what the player's open finds of a recording, and what the sound
// engine reports of the computer's sound. Their numbers are the player's error codes (see
// TMediaDevice::errorCode), which a window's own words are chosen by; they never change.
enum class TSoundError {
    NoError = 0,
    RecordingMissing = 1,    // the recording was not found
    RecordingUnreadable = 2, // the recording cannot be read
    RecordingEmpty = 3,      // the recording is an empty file
    NotMp3 = 4,              // the recording is not an MP3 file
    Truncated = 5,           // the recording's file ends before the recording does
    NoOutput = 6,            // no sound output opens
    NoSoundLibrary = 7,      // the sound plugin cannot be loaded
    OutputLost = 8,          // the sound output went away while playing
    NoAnswer = 9,            // the sound system did not answer in time
    NoMicrophone = 10,       // no input to record from
    MicrophoneRefused = 11,  // the input refused the program
    MicrophoneLost = 12,     // the input went away (or was silent for too long) while recording
    Undecodable = 13,        // the recording cannot be decoded
};

// Every error but NoError.
inline constexpr std::array allSoundErrors{
    TSoundError::RecordingMissing, TSoundError::RecordingUnreadable, TSoundError::RecordingEmpty,
    TSoundError::NotMp3,           TSoundError::Truncated,           TSoundError::NoOutput,
    TSoundError::NoSoundLibrary,   TSoundError::OutputLost,          TSoundError::NoAnswer,
    TSoundError::NoMicrophone,     TSoundError::MicrophoneRefused,   TSoundError::MicrophoneLost,
    TSoundError::Undecodable,
};

// The program's words for an error, wherever it is shown; empty for NoError.
QString soundErrorText(TSoundError error);
