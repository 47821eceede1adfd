#include "media/soundplugin.h"

#include "media/soundreport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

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
    if (file.isEmpty()) {
        m_failure = QStringLiteral("no " SORAVIN_PLUGIN_FILE
                                   " beside the program or in its library folder");
    } else if (!m_library.load()) {
        // QLibrary says why: the plugin's own file, or a library it needs (SDL) not found or
        // not one for this machine.
        m_failure = m_library.errorString();
    } else if (auto *make = reinterpret_cast<TMakeSoundBackend *>(
                   m_library.resolve(makeSoundBackendSymbol))) {
        m_backend.reset(make());
    } else {
        m_failure = m_library.errorString();
    }
    if (!m_backend) {
        if (m_failure.isEmpty())
            m_failure = QStringLiteral("its back end could not be made");
        std::fprintf(stderr, "The sound plugin %s cannot be loaded: %s\n",
                     qPrintable(file.isEmpty() ? QStringLiteral(SORAVIN_PLUGIN_FILE) : file),
                     qPrintable(m_failure));
    }
    return m_backend.get();
}

std::unique_ptr<TSoundStream> SoundPlugin::openOutput(const TSoundFormat &format,
                                                      const CommandDeadline &deadline,
                                                      TSoundError *failure)
{
    TSoundBackend *backend = this->backend();
    TSoundError error = TSoundError::NoOutput;
    std::unique_ptr<TSoundStream> output = backend ? backend->openOutput(format, &error) : nullptr;
    *failure = deadline.hasExpired() ? TSoundError::NoAnswer
               : !backend            ? TSoundError::NoSoundLibrary
               : !output             ? TSoundError::NoOutput
                                     : TSoundError::NoError;
    if (*failure != TSoundError::NoError)
        output.reset();
    return output;
}
