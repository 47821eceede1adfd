#include "media/sounderror.h"

QString soundErrorText(TSoundError error)
{
    switch (error) {
    case TSoundError::NoError:
        return {};
    case TSoundError::RecordingMissing:
        return QStringLiteral("The recording was not found");
    case TSoundError::RecordingUnreadable:
        return QStringLiteral("The recording cannot be read");
    case TSoundError::RecordingEmpty:
        return QStringLiteral("The recording is an empty file");
    case TSoundError::NotMp3:
        return QStringLiteral("The recording is not an MP3 file");
    case TSoundError::Truncated:
        return QStringLiteral(
            "The recording is cut short: its file ends before the recording does");
    case TSoundError::NoOutput:
        return QStringLiteral("No sound output was found on this computer");
    case TSoundError::NoSoundLibrary:
        return QStringLiteral("The program's sound library (" SORAVIN_PLUGIN_FILE
                              ") cannot be loaded.");
    case TSoundError::OutputLost:
        return QStringLiteral("The sound output went away while playing. Press the button "
                              "again once the computer's sound is back.");
    case TSoundError::NoAnswer:
        return QStringLiteral("The sound output does not answer. Check the computer's sound, "
                              "then try again.");
    case TSoundError::NoMicrophone:
        return QStringLiteral("No microphone was found on this computer.");
    case TSoundError::MicrophoneRefused:
        return QStringLiteral("The microphone cannot be used: access to it was refused.");
    case TSoundError::MicrophoneLost:
        return QStringLiteral(
            "The microphone was taken away while recording. What was recorded until then is kept.");
    case TSoundError::Undecodable:
        return QStringLiteral("The recording cannot be decoded.");
    }
    return {};
}
