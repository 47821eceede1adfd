#include "toolkit/pictures.h"

#include "toolkit/readypicture.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QResource>

namespace {

struct Cache
{
    QHash<QString, QPixmap> pictures;
    QStringList files;
};

Cache &cache()
{
    static Cache decoded;
    static const bool cleanupRegistered = [] {
        // Pixmaps must be gone before the application object is.
        qAddPostRoutine([] {
            cache().pictures.clear();
            cache().files.clear();
        });
        return true;
    }();
    Q_UNUSED(cleanupRegistered);
    return decoded;
}

const QString folder = QStringLiteral(":/assets/");
const QString readyFolder = QStringLiteral(":/ready/");

// The picture as built in ready to paint, shown from the program's own bytes; a null pixmap
// when it is not built in that way.
QPixmap readyPicture(const QString &file)
{
    const QResource ready(readyFolder + file);
    if (!ready.isValid())
        return {};
    if (ready.compressionAlgorithm() == QResource::NoCompression)
        return QPixmap::fromImage(ReadyPicture::view(ready.data(), ready.size()));
    const QByteArray bytes = ready.uncompressedData();
    return QPixmap::fromImage(
        ReadyPicture::view(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size())
            .copy());
}

// NAME@2x.EXT beside NAME.EXT, as Qt names pictures for screens of twice the density.
QString doubleSizeName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.left(dot) + QStringLiteral("@2x") + name.mid(dot);
}

} // namespace

namespace Pictures {

QPixmap get(const QString &name, qreal devicePixelRatio)
{
    if (name.isEmpty())
        return {};
    Cache &decoded = cache();
    QString file = name;
    if (devicePixelRatio > 1) {
        const QString larger = doubleSizeName(name);
        if (decoded.pictures.contains(larger) || QFile::exists(folder + larger))
            file = larger;
    }
    const auto found = decoded.pictures.constFind(file);
    if (found != decoded.pictures.constEnd())
        return *found;
    // The pictures that start-up shows are built in ready to paint as well. Qt reads the ratio
    // a picture is drawn for from the @2x in its name.
    QPixmap picture = readyPicture(file);
    if (picture.isNull())
        picture.load(folder + file);
    decoded.pictures.insert(file, picture);
    decoded.files.append(file);
    return picture;
}

QStringList decoded()
{
    return cache().files;
}

} // namespace Pictures
