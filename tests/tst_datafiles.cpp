// The program's table of where each data file shows against its windows: each text shows in
// the panel of each of its places, loaded at start-up or by the button the place names, and
// what every button of every window loads, and start-up too, is exactly what the table says.
#include "app/dataplaces.h"
#include "learner.h"
#include "testsupport.h"
#include "text/datafiles.h"
#include "toolkit/controls.h"

#include <QFile>
#include <QtTest>

#include <set>
#include <utility>

class TestDataFiles : public QObject
{
    Q_OBJECT
private slots:
    void eachTextInItsPanel();
    void eachLoadInTheTable();
};

namespace {

// Each text holds its own name, so a panel tells which file it was given.
void writeNamedTexts(DataFolder &folder)
{
    for (const DataText &text : DataFiles::texts)
        folder.write(QString::fromLatin1(text.path).replace(u'\\', u'/'),
                     QByteArray(text.path) + "\r\n");
    QFile recording(QStringLiteral(SORAVIN_SOURCE_DIR "/data/poslech/audio.mp3"));
    QVERIFY(recording.open(QIODevice::ReadOnly));
    folder.write(QString::fromLatin1(DataPlaces::recording.path).replace(u'\\', u'/'),
                 recording.readAll());
}

// A panel and the text it shows.
using Shown = std::set<std::pair<const TMemo *, QByteArray>>;

// What the panels of every window show of the data texts now.
Shown shownNow()
{
    Shown shown;
    for (TForm *form : Application->Forms()) {
        for (const TMemo *panel : form->findChildren<TMemo *>()) {
            for (const DataText &text : DataFiles::texts) {
                if (panel->lines().count() == 1 && panel->lines().line(0) == text.path)
                    shown.insert({panel, QByteArray(text.path)});
            }
        }
    }
    return shown;
}

// What the table says a press of button, or start-up (nullptr), loads.
Shown shownByTable(const TBitBtn *button)
{
    Shown shown;
    for (const DataPlace &place : DataPlaces::texts) {
        if ((place.button ? place.button() : nullptr) == button)
            shown.insert({place.panel(), QByteArray(place.text->path)});
    }
    return shown;
}

QString described(const Shown &shown)
{
    QStringList lines;
    for (const auto &[panel, path] : shown)
        lines << panel->window()->windowTitle() + u'/' + panel->description() + u' ' +
                     QString::fromLatin1(path);
    return lines.join(QStringLiteral("; "));
}

} // namespace

void TestDataFiles::eachTextInItsPanel()
{
    DataFolder folder;
    writeNamedTexts(folder);
    StartedProgram program(folder.path());
    QCOMPARE(program.messages, QStringList());
    QVERIFY(DataPlaces::recording.player()->isOpen());
    QCOMPARE(DataPlaces::recording.window(), static_cast<TForm *>(FormListen));

    // The texts read at start-up first, then those that a button reads.
    for (const bool byButton : {false, true}) {
        for (const DataPlace &place : DataPlaces::texts) {
            if (bool(place.button) != byButton)
                continue;
            TMemo *panel = place.panel();
            QVERIFY(panel);
            QCOMPARE(panel->window(), place.window());
            if (byButton) {
                panel->lines().clear();
                TBitBtn *button = place.button();
                QVERIFY(button);
                QCOMPARE(button->window(), place.window());
                button->click();
            }
            QCOMPARE(panel->lines().count(), 1);
            QCOMPARE(panel->lines().line(0), QByteArrayView(place.text->path));
        }
    }

    // Only the table's files are there, so a button that read any other would show a message.
    QVERIFY(pressEveryButton() > 0);
    QCOMPARE(program.messages, QStringList());
}

// Every panel that start-up or a press fills with a data text is in the table with that text,
// and nothing of the table is left out: a load the table does not know, or a place it names
// that no handler fills, fails here.
void TestDataFiles::eachLoadInTheTable()
{
    DataFolder folder;
    writeNamedTexts(folder);
    StartedProgram program(folder.path());
    QCOMPARE(program.messages, QStringList());
    QVERIFY2(shownNow() == shownByTable(nullptr), qPrintable(described(shownNow())));

    int loads = 0;
    for (TForm *form : program.application().Forms()) {
        for (TBitBtn *button : form->findChildren<TBitBtn *>()) {
            if (isPrintButton(button))
                continue;
            for (TForm *other : program.application().Forms()) {
                for (TMemo *panel : other->findChildren<TMemo *>())
                    panel->lines().clear();
            }
            button->click();
            settle();
            const Shown shown = shownNow();
            QVERIFY2(shown == shownByTable(button),
                     qPrintable(form->windowTitle() + u' ' + button->faceLabel() + u':' + u' ' +
                                described(shown)));
            loads += int(shown.size());
        }
    }
    QCOMPARE(loads + int(shownByTable(nullptr).size()), int(DataPlaces::texts.size()));
    QCOMPARE(program.messages, QStringList());
}

QTEST_MAIN(TestDataFiles)
#include "tst_datafiles.moc"
