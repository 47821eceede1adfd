#include "media/soundrecorder.h"

#include "media/recordingdevice.h"

#include <QLibrary>

namespace {

TSoundRecorder::Factory &factory()
{
    static TSoundRecorder::Factory made;
    return made;
}

// The plugin's function, loaded at the first Record and kept for the whole run; null when the
// plugin cannot be loaded. Loading it again is harmless: the library is the one playback uses.
TMakeSoundRecorder *pluginMaker()
{
    static QLibrary library;
    static TMakeSoundRecorder *const maker = [] {
        const QString path = TRecordingDevice::pluginPath();
        if (path.isEmpty())
            return static_cast<TMakeSoundRecorder *>(nullptr);
        library.setFileName(path);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        return reinterpret_cast<TMakeSoundRecorder *>(library.resolve(makeSoundRecorderSymbol));
    }();
    return maker;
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
    if (TMakeSoundRecorder *make = pluginMaker())
        return std::unique_ptr<TSoundRecorder>(make());
    return nullptr;
}
