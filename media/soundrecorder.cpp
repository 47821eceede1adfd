#include "media/soundrecorder.h"

#include "media/recordingdevice.h"

namespace {

TSoundRecorder::Factory &factory()
{
    static TSoundRecorder::Factory made;
    return made;
}

} // namespace

QString TSoundRecorder::errorText(int code)
{
    switch (code) {
    case NoMicrophone:
        return QStringLiteral("No microphone was found on this computer.");
    case MicrophoneRefused:
        return QStringLiteral("The microphone cannot be used: access to it was refused.");
    case MicrophoneLost:
        return QStringLiteral(
            "The microphone was taken away while recording. What was recorded until then is kept.");
    case NoOutput:
        return QStringLiteral("No sound output was found on this computer.");
    case NoRecorder:
        return QStringLiteral("The program's recorder (" SORAVIN_PLUGIN_FILE ") is missing.");
    default:
        return QStringLiteral("Unknown error code");
    }
}

void TSoundRecorder::setFactory(Factory made)
{
    factory() = std::move(made);
}

std::unique_ptr<TSoundRecorder> TSoundRecorder::make()
{
    if (factory())
        return factory()();
    if (auto *make = reinterpret_cast<TMakeSoundRecorder *>(
            TRecordingDevice::pluginFunction(makeSoundRecorderSymbol)))
        return std::unique_ptr<TSoundRecorder>(make());
    return nullptr;
}
