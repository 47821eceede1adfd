// The program's table of data files against its windows: each text shows in the panel that
// the table names, loaded at start-up or by the button it names, and no button of any window
// reads a file that the table leaves out.
#include "common/datafiles.h"
#include "learner.h"
#include "testsupport.h"
#include "toolkit/controls.h"

#include <QFile>
#include <QtTest>

class TestDataFiles : public QObject
{
    Q_OBJECT
private slots:
    void eachTextInItsPanel();
};

namespace {

TForm *windowNamed(TApplication &application, const char *name)
{
    for (TForm *form : application.Forms()) {
        if (QLatin1String(form->metaObject()->className()) == "T" + QLatin1String(name))
            return form;
    }
    return nullptr;
}

} // namespace

void TestDataFiles::eachTextInItsPanel()
{
    // Each text holds its own name, so a panel tells which file it was given.
    DataFolder folder;
    for (const DataText &text : DataFiles::texts)
        folder.write(QString::fromLatin1(text.path).replace(u'\\', u'/'),
                     QByteArray(text.path) + "\r\n");
    QFile recording(QStringLiteral(SORAVIN_SOURCE_DIR "/data/poslech/audio.mp3"));
    QVERIFY(recording.open(QIODevice::ReadOnly));
    folder.write(QString::fromLatin1(DataFiles::recording).replace(u'\\', u'/'),
                 recording.readAll());

    StartedProgram program(folder.path());
    QCOMPARE(program.messages, QStringList());
    // The texts read at start-up first, then those that a button reads.
    for (const bool byButton : {false, true}) {
        for (const DataText &text : DataFiles::texts) {
            if (bool(text.button) != byButton)
                continue;
            TForm *form = windowNamed(program.application(), text.window);
            QVERIFY2(form, text.window);
            auto *panel = form->findChild<TMemo *>(QLatin1String(text.panel));
            QVERIFY2(panel, text.panel);
            if (byButton) {
                auto *button = form->findChild<TBitBtn *>(QLatin1String(text.button));
                QVERIFY2(button, text.button);
                button->click();
            }
            QCOMPARE(panel->lines().count(), 1);
            QCOMPARE(panel->lines().line(0), QByteArrayView(text.path));
        }
    }

    // Only the table's files are there, so a button that read any other would show a message.
    QVERIFY(pressEveryButton() > 0);
    QCOMPARE(program.messages, QStringList());
}

QTEST_MAIN(TestDataFiles)
#include "tst_datafiles.moc"
