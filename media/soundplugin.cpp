#include "media/soundplugin.h"

#include "media/soundengine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString &pathOverride()
{
    // Never destroyed, like the factory.
    static auto *path = new QString;
    return *path;
}

} // namespace

SoundPlugin::BackendFactory &SoundPlugin::factory()
{
    static auto *factory = new BackendFactory;
    return *factory;
}

void SoundPlugin::setPath(const QString &path)
{
    pathOverride() = path;
}

QString SoundPlugin::path()
{
    // Beside the program in the build folder; in the library folder when installed, found
    // from the program's own folder so that an unpacked package finds its own.
    QStringList candidates;
    if (!pathOverride().isEmpty())
        candidates << pathOverride();
    const QString programFolder = QCoreApplication::applicationDirPath();
    candidates << programFolder + QStringLiteral("/" SORAVIN_PLUGIN_FILE)
               << QDir::cleanPath(programFolder + QStringLiteral("/" SORAVIN_PLUGIN_FROM_PROGRAM
                                                                 "/" SORAVIN_PLUGIN_FILE));
    for (const QString &candidate : candidates) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

TSoundBackend *SoundPlugin::backend()
{
    if (m_tried)
        return m_backend.get();
    m_tried = true;
    if (factory()) {
        m_backend = factory()();
        return m_backend.get();
    }
    const QString file = path();
    m_library.setFileName(file);
    // The library stays loaded to the end: SDL's threads may still run in it.
    m_library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!file.isEmpty() && m_library.load()) {
        if (auto *make = reinterpret_cast<TMakeSoundBackend *>(
                m_library.resolve(makeSoundBackendSymbol)))
            m_backend.reset(make());
    }
    return m_backend.get();
}

std::unique_ptr<TSoundStream> SoundPlugin::openOutput(const TSoundFormat &format,
                                                      const CommandDeadline &deadline, int *failure)
{
    TSoundBackend *backend = this->backend();
    TSoundBackend::Error error = TSoundBackend::NoOutput;
    std::unique_ptr<TSoundStream> output = backend ? backend->openOutput(format, &error) : nullptr;
    *failure = deadline.hasExpired() ? TSoundReport::NoAnswer
               : !backend            ? TSoundReport::NoSoundLibrary
               : !output             ? TSoundReport::NoOutput
                                     : TSoundReport::NoError;
    if (*failure != TSoundReport::NoError)
        output.reset();
    return output;
}
