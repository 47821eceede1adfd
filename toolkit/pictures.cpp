#include "toolkit/pictures.h"

#include <QCoreApplication>
#include <QHash>

namespace {

QHash<QString, QPixmap> &cache()
{
    static QHash<QString, QPixmap> pictures;
    static const bool cleanupRegistered = [] {
        // Pixmaps must be gone before the application object is.
        qAddPostRoutine([] { cache().clear(); });
        return true;
    }();
    Q_UNUSED(cleanupRegistered);
    return pictures;
}

} // namespace

namespace Pictures {

QPixmap get(const QString &name)
{
    if (name.isEmpty())
        return {};
    auto &pictures = cache();
    const auto found = pictures.constFind(name);
    if (found != pictures.constEnd())
        return *found;
    QPixmap picture(QStringLiteral(":/assets/") + name);
    pictures.insert(name, picture);
    return picture;
}

} // namespace Pictures
