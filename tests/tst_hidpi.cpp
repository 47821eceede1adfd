// The windows on a screen of a higher density (run with QT_SCALE_FACTOR set): each control
// paints the picture drawn for that density, in the same logical place, and a screen between
// the densities gets the larger picture scaled down smoothly.
#include "testsupport.h"
#include "toolkit/controls.h"
#include "toolkit/pictures.h"
#include "toolkit/tform.h"

#include <QPainter>
#include <QTest>

#include <cmath>

using Buttons = QList<TBitBtn *>;

class TestHiDpi : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void faceDrawnForTheDensity_data();
    void faceDrawnForTheDensity();
    void pictureDrawnForTheDensity_data();
    void pictureDrawnForTheDensity();
    void onlyLargerPicturesDecoded();

private:
    std::unique_ptr<DataFolder> m_folder;
    std::unique_ptr<StartedProgram> m_program;
    qreal m_ratio = 1;
};

namespace {

// The face's yellow lettering, which neither its frame nor its red-orange ground is.
bool lettering(QColor c)
{
    return c.red() > 230 && c.green() > 200 && c.blue() < 150;
}

int difference(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

// A built-in picture's file read as it is, without the picture cache.
QImage builtIn(const QString &file)
{
    return QImage(QStringLiteral(":/assets/") + file)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QString doubleSizeName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return name.left(dot) + QStringLiteral("@2x") + name.mid(dot);
}

// What the control paints, in the screen's own pixels.
QImage painted(QWidget *control)
{
    QImage pixels = control->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    pixels.setDevicePixelRatio(1);
    return pixels;
}

// How far, on average, one image lies from another of the same size.
double meanDifference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += difference(a.pixelColor(x, y), b.pixelColor(x, y));
    return sum / (a.width() * a.height());
}

// A picture as a screen of the given density would show it in a logical place, scaled
// smoothly, on black.
QImage onScreen(const QImage &picture, QSize screenSize, qreal ratio, const QRectF &place)
{
    QImage screen(screenSize, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::black);
    QPainter painter(&screen);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(ratio, ratio);
    painter.drawImage(place, picture);
    return screen;
}

} // namespace

void TestHiDpi::initTestCase()
{
    m_folder = std::make_unique<DataFolder>();
    m_folder->writeStartupFiles();
    m_program = std::make_unique<StartedProgram>(m_folder->path());
    QVERIFY(m_program->messages.isEmpty());
    TForm *title = m_program->application().Forms().front();
    title->Show();
    QVERIFY(QTest::qWaitForWindowExposed(title));
    m_ratio = title->devicePixelRatioF();
    QVERIFY2(m_ratio > 1, "run with QT_SCALE_FACTOR above 1");
}

void TestHiDpi::cleanupTestCase()
{
    m_program.reset();
    m_folder.reset();
}

void TestHiDpi::faceDrawnForTheDensity_data()
{
    QTest::addColumn<TBitBtn *>("button");
    for (TForm *form : m_program->application().Forms()) {
        const QString window = QString::fromLatin1(form->metaObject()->className()).mid(1);
        for (TBitBtn *button : form->findChildren<TBitBtn *>())
            QTest::addRow("%s %s \"%s\"", qPrintable(window), qPrintable(button->objectName()),
                          qPrintable(button->faceLabel()))
                << button;
    }
}

// The lettering a button paints is that of the face drawn at twice the size, not the face of
// the ordinary size stretched: exactly, on a screen of twice the density, and nearer to it
// than to the stretched one between the densities.
void TestHiDpi::faceDrawnForTheDensity()
{
    QFETCH(TBitBtn *, button);

    const QImage shown = painted(button);
    QCOMPARE(shown.size(), button->size() * m_ratio);
    const QImage face = builtIn(button->faceName());
    const QImage larger = builtIn(doubleSizeName(button->faceName()));
    QCOMPARE(larger.size(), face.size() * 2);
    // Both faces as the screen would show them if it took them, placed as the button centres
    // its face.
    const QPoint offset((button->width() - face.width()) / 2,
                        (button->height() - face.height()) / 2);
    const QRectF place(offset, face.size());
    const QImage fromLarger = onScreen(larger, shown.size(), m_ratio, place);
    const QImage stretched = onScreen(face, shown.size(), m_ratio, place);
    int letteringPixels = 0, telling = 0, nearerLarger = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor expected = fromLarger.pixelColor(x, y);
            if (!lettering(expected))
                continue;
            ++letteringPixels;
            const QColor seen = shown.pixelColor(x, y), other = stretched.pixelColor(x, y);
            if (difference(expected, other) <= 24)
                continue;
            // A pixel where the two faces differ tells which one the button painted.
            ++telling;
            nearerLarger += difference(seen, expected) < difference(seen, other);
            if (m_ratio == 2)
                QCOMPARE(seen, expected);
        }
    }
    QVERIFY2(letteringPixels > 20, "no lettering");
    QVERIFY2(telling > letteringPixels / 20,
             qPrintable(QStringLiteral("only %1 of %2 lettering pixels tell the faces apart")
                            .arg(telling)
                            .arg(letteringPixels)));
    QVERIFY2(nearerLarger > telling * 9 / 10,
             qPrintable(QStringLiteral("%1 of %2 telling pixels nearer the larger face")
                            .arg(nearerLarger)
                            .arg(telling)));
}

void TestHiDpi::pictureDrawnForTheDensity_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("image");
    QTest::newRow("classroom photograph") << "TFormWrite"
                                          << "Image2";
    QTest::newRow("seminar ring") << "TFormTask1"
                                  << "Image3";
    QTest::newRow("title line") << "TFormHlavni"
                                << "Image2";
    QTest::newRow("cover of Task 1") << "TFormUoE1"
                                     << "Image2";
    QTest::newRow("layout sheet") << "TFormLayout"
                                  << "Image2";
}

// A picture fills the same logical place with the picture drawn for the density: exactly on
// a screen of twice the density, and between the densities that picture scaled down
// smoothly, nearer to it than to the ordinary one stretched.
void TestHiDpi::pictureDrawnForTheDensity()
{
    QFETCH(QString, window);
    QFETCH(QString, image);

    TForm *form = nullptr;
    for (TForm *candidate : m_program->application().Forms())
        if (QLatin1String(candidate->metaObject()->className()) == window)
            form = candidate;
    QVERIFY(form);
    auto *control = form->findChild<TImage *>(image);
    QVERIFY(control);
    const QImage shown = painted(control);
    QCOMPARE(shown.size(), control->size() * m_ratio);
    const QImage ordinary = builtIn(control->pictureName());
    const QImage larger = builtIn(doubleSizeName(control->pictureName()));
    QCOMPARE(larger.size(), ordinary.size() * 2);
    // The part of the control the picture covers, clear of its last row and column, which a
    // screen between the densities shares with what lies beside it.
    const QSize covered = control->size().boundedTo(ordinary.size()) * m_ratio;
    const QRect inside(0, 0, covered.width() - 1, covered.height() - 1);
    const QImage seen = shown.copy(inside);
    const QRectF place(QPointF(0, 0), ordinary.size());
    const QImage fromLarger = onScreen(larger, shown.size(), m_ratio, place).copy(inside);
    const QImage stretched = onScreen(ordinary, shown.size(), m_ratio, place).copy(inside);
    if (m_ratio == 2) {
        QCOMPARE(seen, fromLarger);
        return;
    }
    const double toLarger = meanDifference(seen, fromLarger);
    const double toStretched = meanDifference(seen, stretched);
    QVERIFY2(toLarger < 1.0,
             qPrintable(QStringLiteral("%1 from the larger picture").arg(toLarger)));
    // Where the two pictures differ at all, the one painted is the larger.
    if (meanDifference(fromLarger, stretched) > 0.5)
        QVERIFY2(toLarger < toStretched / 2,
                 qPrintable(QStringLiteral("%1 from the larger picture, %2 from the stretched one")
                                .arg(toLarger)
                                .arg(toStretched)));
}

// Every window painted on this screen decoded only pictures drawn for its density.
void TestHiDpi::onlyLargerPicturesDecoded()
{
    for (TForm *form : m_program->application().Forms()) {
        form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        painted(form);
    }
    const QStringList decoded = Pictures::decoded();
    QVERIFY(decoded.size() > 40);
    for (const QString &file : decoded)
        QVERIFY2(file.contains(QStringLiteral("@2x.")), qPrintable(file));
}

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
