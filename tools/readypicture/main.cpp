// readypicture IN OUT: decodes a picture file as the program would and writes it ready to
// paint (toolkit/readypicture.h), in the format the screen's pixmaps hold: 32-bit RGB for an
// opaque picture, premultiplied ARGB for one with transparency.
#include "toolkit/readypicture.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: readypicture IN OUT\n");
        return 2;
    }
    QImageReader reader(QFile::decodeName(argv[1]));
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "readypicture: %s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                            : QImage::Format_RGB32);
    QSaveFile out(QFile::decodeName(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(ReadyPicture::encode(image)) < 0 ||
        !out.commit()) {
        std::fprintf(stderr, "readypicture: %s: %s\n", argv[2], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
