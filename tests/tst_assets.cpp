// Every built-in picture and button face: present in the resources, in its
// format, at its exact pixel size, and showing the colours the windows rely on;
// every face whole on every button that shows it.
#include "assets/pictures.h"
#include "common/look.h"
#include "testsupport.h"
#include "toolkit/controls.h"
#include "toolkit/pictures.h"
#include "toolkit/readypicture.h"
#include "toolkit/tform.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPoint>
#include <QResource>
#include <QSize>
#include <QtEndian>
#include <QtTest>

class TestAssets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void picture_data();
    void picture();
    void builtInAsTheTableSays();
    void twiceAsLarge_data();
    void twiceAsLarge();
    void fixedColour_data();
    void fixedColour();
    void readingTitlesShareLetterHeight();
    void faceWholeOnItsButtons_data();
    void faceWholeOnItsButtons();
    void titlePicturesReady_data();
    void titlePicturesReady();
    void readyPictureRefused_data();
    void readyPictureRefused();
    void readyPictureUnaligned();

private:
    std::unique_ptr<DataFolder> m_folder;
    std::unique_ptr<StartedProgram> m_program;
};

// Every window, for the buttons that show the faces.
void TestAssets::initTestCase()
{
    m_folder = std::make_unique<DataFolder>();
    m_folder->writeStartupFiles();
    m_program = std::make_unique<StartedProgram>(m_folder->path());
    QVERIFY(m_program->messages.isEmpty());
}

void TestAssets::picture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");

    for (const BuiltInPicture &picture : builtInPictures) {
        const QString name = QString::fromLatin1(picture.name);
        const QByteArray format = name.endsWith(".bmp") ? "bmp" : "jpeg";
        QTest::newRow(picture.name) << name << format << QSize(picture.width, picture.height);
    }
}

// The build builds in exactly the pictures of the table, each at its two densities, which it
// reads from the table's text.
void TestAssets::builtInAsTheTableSays()
{
    QStringList expected;
    for (const BuiltInPicture &picture : builtInPictures) {
        const QString name = QString::fromLatin1(picture.name);
        const qsizetype dot = name.lastIndexOf(u'.');
        expected << name << name.left(dot) + QStringLiteral("@2x") + name.mid(dot);
    }
    expected.sort();
    QCOMPARE(QDir(QStringLiteral(":/assets")).entryList(QDir::Files, QDir::Name), expected);

    QStringList ready;
    for (const BuiltInPicture &picture : builtInPictures) {
        if (picture.ready)
            ready << QString::fromLatin1(picture.name);
    }
    ready.sort();
    QVERIFY(!ready.isEmpty());
    QCOMPARE(QDir(QStringLiteral(":/ready")).entryList(QDir::Files, QDir::Name), ready);
}

void TestAssets::picture()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);

    QImageReader reader(":/assets/" + name);
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.size(), size);
    const QImage img = reader.read();
    QVERIFY2(!img.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(img.size(), size);
    if (format == "bmp") {
        // faces and word pictures are stored as uncompressed 24-bit bitmaps
        QFile file(":/assets/" + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray header = file.read(34);
        QCOMPARE(header.size(), 34);
        const auto le16 = [&](int at) { return quint8(header[at]) | quint8(header[at + 1]) << 8; };
        QCOMPARE(le16(28), 24); // bits per pixel
        QCOMPARE(le16(30), 0);  // no compression
    }
}

void TestAssets::twiceAsLarge_data()
{
    picture_data();
}

// Every picture is also built in drawn at twice its width and height, in the same format, for
// screens of twice the density.
void TestAssets::twiceAsLarge()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);

    const qsizetype dot = name.lastIndexOf(u'.');
    const QString larger = name.left(dot) + QStringLiteral("@2x") + name.mid(dot);
    QImageReader reader(":/assets/" + larger);
    QVERIFY2(reader.canRead(), qPrintable(larger + ": " + reader.errorString()));
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.size(), size * 2);
    const QImage img = reader.read();
    QCOMPARE(img.size(), size * 2);
    // Qt takes it for a picture of twice the density from its name, so it keeps the
    // logical size of the ordinary one.
    QCOMPARE(img.devicePixelRatio(), 2.0);
    QCOMPARE(img.deviceIndependentSize(), QSizeF(size));
}

void TestAssets::fixedColour_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("tolerance");

    // The program's own colours: the pictures must match the windows they lie in.
    const QColor lightYellow = Look::lightYellow, orange = Look::orange, white(Qt::white);
    const QColor midGrey(0x80, 0x80, 0x80);
    const int jpeg = 6; // a JPEG keeps a flat colour to within a few steps

    for (const char *bg : {"background.jpg", "title-background.jpg"}) {
        for (int x : {10, 520, 1030}) {
            QTest::addRow("%s top x%d", bg, x) << bg << QPoint(x, 4) << lightYellow << jpeg;
            QTest::addRow("%s bottom x%d", bg, x) << bg << QPoint(x, 760) << orange << jpeg;
        }
    }
    QTest::newRow("background row 150")
        << "background.jpg" << QPoint(500, 150) << lightYellow << jpeg;
    QTest::newRow("background row 620") << "background.jpg" << QPoint(500, 620) << orange << jpeg;
    QTest::newRow("menu background top")
        << "menu-background.jpg" << QPoint(230, 10) << orange << jpeg;
    QTest::newRow("menu background bottom")
        << "menu-background.jpg" << QPoint(230, 600) << lightYellow << jpeg;
    QTest::newRow("cover centre") << "cover.jpg" << QPoint(419, 138) << orange << jpeg;
    QTest::newRow("cover corner") << "cover.jpg" << QPoint(837, 276) << orange << jpeg;
    // lettering lies on the ground of the picture beneath it
    QTest::newRow("title line ground")
        << "title-usa-school.jpg" << QPoint(2, 2) << lightYellow << jpeg;
    QTest::newRow("system ground") << "title-system.jpg" << QPoint(370, 2) << lightYellow << jpeg;
    QTest::newRow("reading title ground")
        << "title-soravin.jpg" << QPoint(2, 2) << lightYellow << jpeg;
    QTest::newRow("glossary ground")
        << "title-glossary.jpg" << QPoint(2, 60) << lightYellow << jpeg;
    QTest::newRow("menu banner ground") << "banner-menu.jpg" << QPoint(2, 2) << orange << jpeg;
    QTest::newRow("credit ground") << "credit.jpg" << QPoint(2, 44) << orange << jpeg;

    // word box and word table: frame and rules are exactly orange, cells white
    struct Framed
    {
        const char *name;
        int w;
        int h;
        std::initializer_list<int> rules;
    };
    for (const Framed &f : {Framed{"word-box.bmp", 624, 71, {156, 157, 301, 302, 464, 465}},
                            Framed{"word-table.bmp", 654, 107, {188, 189, 430, 431}}}) {
        for (int x : {0, 1, f.w - 2, f.w - 1})
            QTest::addRow("%s frame column %d", f.name, x)
                << f.name << QPoint(x, f.h / 2) << orange << 0;
        for (int y : {0, 1, f.h - 2, f.h - 1})
            QTest::addRow("%s frame row %d", f.name, y)
                << f.name << QPoint(f.w / 3, y) << orange << 0;
        for (int x : f.rules) {
            for (int y : {2, f.h / 2, f.h - 3})
                QTest::addRow("%s rule %d row %d", f.name, x, y)
                    << f.name << QPoint(x, y) << orange << 0;
        }
        QTest::addRow("%s cell bottom", f.name)
            << f.name << QPoint(f.w / 2 + 3, f.h - 4) << white << 0;
    }

    // layout sheet: twenty grey rules 24 pixels apart, white between them
    for (int i = 0; i < 20; ++i) {
        const int y = 70 + 24 * i;
        QTest::addRow("layout rule %d", i + 1)
            << "layout-sheet.jpg" << QPoint(200, y) << midGrey << 28;
        QTest::addRow("layout gap %d", i + 1)
            << "layout-sheet.jpg" << QPoint(200, y + 12) << white << 10;
    }
    QTest::newRow("layout top band") << "layout-sheet.jpg" << QPoint(200, 47) << white << 10;
}

void TestAssets::fixedColour()
{
    QFETCH(QString, name);
    QFETCH(QPoint, pixel);
    QFETCH(QColor, colour);
    QFETCH(int, tolerance);

    const QImage img(":/assets/" + name);
    QVERIFY(!img.isNull());
    const QColor seen = img.pixelColor(pixel);
    const int diff =
        std::max({std::abs(seen.red() - colour.red()), std::abs(seen.green() - colour.green()),
                  std::abs(seen.blue() - colour.blue())});
    QVERIFY2(diff <= tolerance, qPrintable(QStringLiteral("%1 at (%2, %3) is %4, expected %5")
                                               .arg(name)
                                               .arg(pixel.x())
                                               .arg(pixel.y())
                                               .arg(seen.name(), colour.name())));
}

namespace {
// Rows from the first to the last that hold lettering: pixels far redder than
// they are green, which neither the yellow ground nor the grey-brown shadow is.
std::pair<int, int> letteringRows(const QImage &img, int visibleWidth, int visibleRows)
{
    int first = -1, last = -1;
    for (int y = 0; y < visibleRows; ++y) {
        for (int x = 0; x < visibleWidth; ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() - c.green() > 60) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}
} // namespace

// Switching texts in the Reading window swaps one title picture for another at
// the same place; the lettering keeps its height and its rows while it does.
void TestAssets::readingTitlesShareLetterHeight()
{
    struct Title
    {
        const char *name;
        int visibleWidth;
    };
    const Title titles[] = {{"title-soravin.jpg", 217},
                            {"title-kindergarten.jpg", 289},
                            {"title-elementary-school.jpg", 397},
                            {"title-high-school.jpg", 257},
                            {"title-collage-and-university.jpg", 477}};
    const int visibleRows = 57;
    std::pair<int, int> reference{-1, -1};
    for (const Title &t : titles) {
        const QImage img(QStringLiteral(":/assets/") + t.name);
        QVERIFY(!img.isNull());
        const auto [first, last] = letteringRows(img, t.visibleWidth, visibleRows);
        QVERIFY2(first > 0 && last < visibleRows - 1, t.name);
        QVERIFY2(last - first >= 15, t.name);
        if (reference.first < 0)
            reference = {first, last};
        QVERIFY2(
            std::abs(first - reference.first) <= 1 && std::abs(last - reference.second) <= 1,
            qPrintable(QStringLiteral("%1: lettering on rows %2 to %3, the first title on %4 to %5")
                           .arg(t.name)
                           .arg(first)
                           .arg(last)
                           .arg(reference.first)
                           .arg(reference.second)));
    }
}

using Buttons = QList<TBitBtn *>;
Q_DECLARE_METATYPE(Buttons)

// One row for each face, with every button of every window that shows it.
void TestAssets::faceWholeOnItsButtons_data()
{
    QTest::addColumn<Buttons>("buttons");
    QList<qint64> faces;
    QList<Buttons> showing;
    for (TForm *form : m_program->application().Forms()) {
        for (TBitBtn *button : form->findChildren<TBitBtn *>()) {
            const qint64 face = button->face().cacheKey();
            if (!faces.contains(face)) {
                faces.append(face);
                showing.append(Buttons());
            }
            showing[faces.indexOf(face)].append(button);
        }
    }
    for (const Buttons &buttons : showing)
        QTest::addRow("%s", qPrintable(buttons.first()->faceLabel())) << buttons;
}

namespace {
// The face's raised frame: light at the top and left, dark at the right and bottom.
bool light(QColor c)
{
    return c.lightness() > 170;
}
bool dark(QColor c)
{
    return c.lightness() < 90;
}
// The face's yellow lettering, which neither the frame nor the red-orange ground is.
bool lettering(QColor c)
{
    return c.red() > 230 && c.green() > 200 && c.blue() < 150;
}

// Where a button shows its face: centred, the offset of an odd difference rounded towards
// zero, and clipped by the button; in the face's own pixels.
QRect shownPart(const TBitBtn *button)
{
    const QSize face = button->face().size();
    const QPoint offset((button->width() - face.width()) / 2,
                        (button->height() - face.height()) / 2);
    return QRect(-offset, button->size()) & QRect(QPoint(0, 0), face);
}
} // namespace

// A face is a little larger than its buttons, which centre it and clip it. Every button that
// shows it shows its whole two-pixel frame, lying in the part that all of them show and
// running along that part's edges, and the lettering inside the frame, centred from left to
// right.
void TestAssets::faceWholeOnItsButtons()
{
    QFETCH(Buttons, buttons);

    QRect frame = QRect(QPoint(0, 0), buttons.first()->face().size());
    for (const TBitBtn *button : buttons)
        frame &= shownPart(button);
    for (TBitBtn *button : buttons) {
        const QImage shown = button->grab().toImage();
        QCOMPARE(shown.size(), button->size());
        // The frame in the button's pixels.
        const QRect f = frame.translated(-shownPart(button).topLeft());
        const auto where = [&](const char *what, int x, int y) {
            return qPrintable(
                QStringLiteral("%1 %2 at %3, %4")
                    .arg(button->parentWidget()->metaObject()->className(), QLatin1String(what))
                    .arg(x)
                    .arg(y));
        };
        for (int ring = 0; ring < 2; ++ring) {
            const QRect r = f.adjusted(ring, ring, -ring, -ring);
            for (int x = r.left(); x < r.right(); ++x) {
                QVERIFY2(light(shown.pixelColor(x, r.top())), where("top edge", x, r.top()));
                QVERIFY2(dark(shown.pixelColor(x + 1, r.bottom())),
                         where("bottom edge", x + 1, r.bottom()));
            }
            for (int y = r.top(); y < r.bottom(); ++y) {
                QVERIFY2(light(shown.pixelColor(r.left(), y)), where("left edge", r.left(), y));
                QVERIFY2(dark(shown.pixelColor(r.right(), y + 1)),
                         where("right edge", r.right(), y + 1));
            }
        }
        int left = shown.width(), right = -1;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (!lettering(shown.pixelColor(x, y)))
                    continue;
                QVERIFY2(f.adjusted(2, 2, -2, -2).contains(x, y), where("lettering", x, y));
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        QVERIFY2(right > left, where("no lettering", 0, 0));
        const int leftGap = left - f.left(), rightGap = f.right() - right;
        QVERIFY2(std::abs(leftGap - rightGap) <= 2,
                 qPrintable(QStringLiteral("lettering %1 pixels from the frame's left, %2 from its "
                                           "right")
                                .arg(leftGap)
                                .arg(rightGap)));
    }
}

void TestAssets::titlePicturesReady_data()
{
    QTest::addColumn<QString>("name");
    for (const BuiltInPicture &picture : builtInPictures) {
        if (picture.ready)
            QTest::newRow(picture.name) << QString::fromLatin1(picture.name);
    }
}

// The title window's pictures are built in ready to paint: pixel for pixel what decoding their
// files gives, shown from the program's own bytes without a copy.
void TestAssets::titlePicturesReady()
{
    QFETCH(QString, name);
    const QResource ready(":/ready/" + name);
    QVERIFY2(ready.isValid(), "not built in ready to paint");
    QCOMPARE(ready.compressionAlgorithm(), QResource::NoCompression);

    const QPixmap shown = Pictures::get(name);
    const QImage image = shown.toImage();
    QImage decoded(":/assets/" + name);
    QVERIFY(!decoded.isNull());
    decoded.convertTo(image.format());
    QCOMPARE(image.size(), decoded.size());
    QVERIFY2(image == decoded, "differs from the decoded picture");
    QCOMPARE(static_cast<const void *>(image.constBits()),
             static_cast<const void *>(ready.data() + ReadyPicture::headerSize));
}

namespace {

QByteArray readyBytes(quint32 width, quint32 height, quint32 bytesPerLine, quint32 format,
                      qsizetype lines)
{
    QByteArray bytes(ReadyPicture::headerSize + lines, '\x55');
    std::memcpy(bytes.data(), ReadyPicture::magic, sizeof ReadyPicture::magic);
    qToLittleEndian(width, bytes.data() + 8);
    qToLittleEndian(height, bytes.data() + 12);
    qToLittleEndian(bytesPerLine, bytes.data() + 16);
    qToLittleEndian(format, bytes.data() + 20);
    return bytes;
}

} // namespace

void TestAssets::readyPictureRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const quint32 rgb32 = QImage::Format_RGB32;
    QTest::newRow("fine") << readyBytes(4, 2, 16, rgb32, 32);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("header only, cut short") << readyBytes(4, 2, 16, rgb32, 0).left(20);
    QByteArray foreign = readyBytes(4, 2, 16, rgb32, 32);
    foreign[0] = 'X';
    QTest::newRow("foreign magic") << foreign;
    QTest::newRow("lines cut short") << readyBytes(4, 2, 16, rgb32, 31);
    QTest::newRow("no width") << readyBytes(0, 2, 16, rgb32, 32);
    QTest::newRow("no height") << readyBytes(4, 0, 16, rgb32, 32);
    QTest::newRow("lines narrower than the width") << readyBytes(4, 2, 12, rgb32, 32);
    QTest::newRow("huge") << readyBytes(1u << 31, 1u << 31, 4, rgb32, 32);
    QTest::newRow("no format") << readyBytes(4, 2, 16, 0, 32);
    QTest::newRow("unknown format") << readyBytes(4, 2, 16, 999, 32);
    QTest::newRow("one bit a pixel") << readyBytes(4, 2, 16, QImage::Format_Mono, 32);
}

// Bytes that are not a whole ready picture give no picture, never a read past their end.
void TestAssets::readyPictureRefused()
{
    QFETCH(QByteArray, bytes);
    const QImage image =
        ReadyPicture::view(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size());
    if (QByteArray(QTest::currentDataTag()) == "fine") {
        QCOMPARE(image.size(), QSize(4, 2));
        QCOMPARE(image.pixel(3, 1), 0xff555555u);
        return;
    }
    QVERIFY(image.isNull());
}

// A picture whose lines do not start on a whole pixel is read from a copy of them.
void TestAssets::readyPictureUnaligned()
{
    const QByteArray fine = readyBytes(4, 2, 16, QImage::Format_RGB32, 32);
    QByteArray shifted(fine.size() + 1, '\0');
    std::memcpy(shifted.data() + 1, fine.constData(), size_t(fine.size()));
    const auto *at = reinterpret_cast<const uchar *>(shifted.constData()) + 1;
    const QImage image = ReadyPicture::view(at, fine.size());
    QCOMPARE(image.size(), QSize(4, 2));
    QVERIFY(image.constBits() != at + ReadyPicture::headerSize);
    QCOMPARE(image.pixel(0, 0), 0xff555555u);
}

QTEST_MAIN(TestAssets)
#include "tst_assets.moc"
