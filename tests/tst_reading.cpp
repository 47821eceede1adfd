// The Reading window and the key words window, worked as a learner does: the five text
// buttons, their title pictures and texts, files that cannot be read, and the key words.
#include "app/unmenu.h"
#include "common/handlersteps.h"
#include "reading/unkw.h"
#include "reading/unread.h"
#include "testsupport.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

class TestReading : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startsWithNothingChosen();
    void textButtons_data();
    void textButtons();
    void failedLoadLeavesOtherButtonsWorking();
    void keepsItsStateWhenHidden();
    void keyWords();
    void keyboardWorksTheButtons();

private:
    void copySampleTexts();
    TBitBtn *textButton(int k) const;

    std::unique_ptr<DataFolder> m_folder;
    std::unique_ptr<StartedProgram> m_program;
};

namespace {

const char *const sampleTexts[] = {"SchoolSystem.txt", "Kinder.txt", "Elementary.txt",
                                   "HighSchool.txt", "Collage.txt"};

QStringList visibleTitles()
{
    QStringList visible;
    for (TImage *image :
         {FormRead->Image2, FormRead->Image3, FormRead->Image4, FormRead->Image5, FormRead->Image6})
        if (image->isVisible())
            visible << image->objectName();
    return visible;
}

} // namespace

void TestReading::init()
{
    m_folder = std::make_unique<DataFolder>();
    m_folder->writeStartupFiles();
    m_program = std::make_unique<StartedProgram>(m_folder->path());
    QVERIFY(m_program->messages.isEmpty());
    FormMenu->BitBtn2Click();
    QVERIFY(QTest::qWaitForWindowExposed(FormRead));
}

void TestReading::cleanup()
{
    m_program.reset();
    m_folder.reset();
}

void TestReading::copySampleTexts()
{
    for (const char *name : sampleTexts) {
        QFile sample(QStringLiteral(SORAVIN_SOURCE_DIR "/data/texty/reading/") +
                     QLatin1String(name));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        m_folder->write(QStringLiteral("texty/reading/") + QLatin1String(name), sample.readAll());
    }
}

TBitBtn *TestReading::textButton(int k) const
{
    return FormRead->findChild<TBitBtn *>(QStringLiteral("BitBtn%1").arg(k));
}

void TestReading::startsWithNothingChosen()
{
    // No file was read: the reading folder does not even exist, and nothing was reported.
    QVERIFY(!QDir(m_folder->path() + "/texty/reading").exists());
    QVERIFY(visibleTitles().isEmpty());
    QCOMPARE(FormRead->Memo1->lines().count(), 0);
    QCOMPARE(FormRead->Memo1->displayedText(), QString());
    QCOMPARE(FormRead->Memo1->editor()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(FormRead->Memo1->isReadOnly());
    QCOMPARE(FormRead->Memo1->font().pixelSize(), 27);
    QCOMPARE(FormRead->Memo1->font().weight(), QFont::Black);
    QCOMPARE(FormRead->Memo1->geometry(), QRect(16, 72, 675, 609));
    QVERIFY(!FormKW->isVisible());
}

void TestReading::textButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("setup"); // sample, missing, folder, no folder, bytes, locked
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("firstLine");
    QTest::addColumn<QByteArray>("lastLineStart");

    QTest::newRow("School system") << 1 << "School system"
                                   << "sample" << QByteArray() << "Image2"
                                   << "" << QByteArray("The School System of the USA")
                                   << QByteArray("The school year starts in August or early");
    QTest::newRow("Pre - Primary school")
        << 2 << "Pre - Primary school"
        << "sample" << QByteArray() << "Image3"
        << "" << QByteArray("Kindergarten")
        << QByteArray("At the end of the school year, many kindergartens");
    QTest::newRow("Primary school") << 3 << "Primary school"
                                    << "sample" << QByteArray() << "Image4"
                                    << "" << QByteArray("Elementary School")
                                    << QByteArray("After elementary school, children move on");
    QTest::newRow("Secondary school")
        << 4 << "Secondary school"
        << "sample" << QByteArray() << "Image5"
        << "" << QByteArray("High School") << QByteArray("The last two years are full of traditions.");
    QTest::newRow("Tertiary school") << 5 << "Tertiary school"
                                     << "sample" << QByteArray() << "Image6"
                                     << "" << QByteArray("College and University")
                                     << QByteArray("Many students at four-year colleges");

    QTest::newRow("missing file") << 2 << "Pre - Primary school"
                                  << "missing" << QByteArray() << "Image3"
                                  << "File not found." << QByteArray() << QByteArray();
    QTest::newRow("folder in its place") << 3 << "Primary school"
                                         << "folder" << QByteArray() << "Image4"
                                         << "File access denied." << QByteArray() << QByteArray();
    QTest::newRow("no reading folder") << 4 << "Secondary school"
                                       << "no folder" << QByteArray() << "Image5"
                                       << "Invalid filename." << QByteArray() << QByteArray();
#ifdef Q_OS_WIN
    // Another program holds the file open and shares nothing: Windows' own code.
    QTest::newRow("file held by another program") << 5 << "Tertiary school"
                                                  << "held" << QByteArray("text\r\n") << "Image6"
                                                  << "I/O error 32." << QByteArray() << QByteArray();
#else
    if (::geteuid() != 0) {
        QTest::newRow("unreadable file") << 5 << "Tertiary school"
                                         << "locked" << QByteArray("text\r\n") << "Image6"
                                         << "File access denied." << QByteArray() << QByteArray();
    }
#endif
    // Any bytes are shown as they come: byte 0, lone CR, high bytes, a Ctrl-Z ending the text.
    QTest::newRow("any bytes") << 5 << "Tertiary school"
                               << "bytes" << QByteArray("a\0b\r\n\xFF\x81\rz\n\x1A never", 17)
                               << "Image6"
                               << "" << QByteArray("a\0b", 3) << QByteArray("\xFF\x81z");
    QTest::newRow("empty file") << 1 << "School system"
                                << "bytes" << QByteArray() << "Image2"
                                << "" << QByteArray() << QByteArray();
}

void TestReading::textButtons()
{
    QFETCH(int, button);
    QFETCH(QString, face);
    QFETCH(QString, setup);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QByteArray, firstLine);
    QFETCH(QByteArray, lastLineStart);

    const QString file = QStringLiteral("texty/reading/") + QLatin1String(sampleTexts[button - 1]);
    if (setup != "no folder")
        copySampleTexts();
    if (setup == "missing")
        QVERIFY(QFile::remove(m_folder->path() + "/" + file));
    if (setup == "folder") {
        QVERIFY(QFile::remove(m_folder->path() + "/" + file));
        m_folder->makeFolder(file);
    }
    if (setup == "bytes" || setup == "locked" || setup == "held")
        m_folder->write(file, bytes);
#ifdef Q_OS_WIN
    HANDLE held = INVALID_HANDLE_VALUE;
    if (setup == "held") {
        held = CreateFileW(reinterpret_cast<const wchar_t *>(
                               QDir::toNativeSeparators(m_folder->path() + "/" + file).utf16()),
                           GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        QVERIFY(held != INVALID_HANDLE_VALUE);
    }
    const auto release = qScopeGuard([held] {
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
    });
#endif
    if (setup == "locked")
        QVERIFY(QFile::setPermissions(m_folder->path() + "/" + file, {}));

    // Another text was shown before: the button replaces it and its title picture.
    FormRead->Memo1->lines().add("shown before");
    showOneOf(FormRead->Image6, {FormRead->Image2, FormRead->Image6});
    TBitBtn *pressed = textButton(button);
    QVERIFY(pressed);
    QCOMPARE(pressed->faceLabel(), face);
    QCOMPARE(pressed->accessibleName(), face);
    QTest::mouseClick(pressed, Qt::LeftButton);
    settle();

    QCOMPARE(visibleTitles(), QStringList{title});
    QCOMPARE(m_program->messages, message.isEmpty() ? QStringList() : QStringList{message});
    const TStrings &lines = FormRead->Memo1->lines();
    if (firstLine.isEmpty() && lastLineStart.isEmpty()) {
        QCOMPARE(lines.count(), 0);
        QCOMPARE(FormRead->Memo1->displayedText(), QString());
        return;
    }
    QVERIFY(lines.count() >= 2);
    QCOMPARE(lines.line(0), QByteArrayView(firstLine));
    QVERIFY2(lines.line(lines.count() - 1).startsWith(lastLineStart),
             lines.line(lines.count() - 1).toByteArray().constData());
    // Pressed again: the file is read again and shown once, not twice.
    const qsizetype count = lines.count();
    QTest::mouseClick(pressed, Qt::LeftButton);
    QCOMPARE(lines.count(), count);
    // The panel shows the lines decoded, and the part after a byte 0 is not shown.
    const QString shown = FormRead->Memo1->displayedText();
    QVERIFY(shown.startsWith(QString::fromLatin1(firstLine.left(firstLine.indexOf('\0')))));
    QVERIFY(FormRead->Memo1->editor()->verticalScrollBar()->maximum() > 0 || count < 5);
    // The text opens at its beginning: its first line stands at the top of the panel.
    QCOMPARE(FormRead->Memo1->editor()->cursorForPosition(QPoint(8, 8)).blockNumber(), 0);
}

void TestReading::failedLoadLeavesOtherButtonsWorking()
{
    copySampleTexts();
    QVERIFY(QFile::remove(m_folder->path() + "/texty/reading/Kinder.txt"));
    FormRead->BitBtn1Click();
    QVERIFY(FormRead->Memo1->lines().count() > 0);

    QTest::mouseClick(FormRead->BitBtn2, Qt::LeftButton);
    QCOMPARE(m_program->messages, QStringList{"File not found."});
    QCOMPARE(visibleTitles(), QStringList{"Image3"});
    QCOMPARE(FormRead->Memo1->lines().count(), 0);
    QVERIFY(FormRead->isVisible());

    QTest::mouseClick(FormRead->BitBtn3, Qt::LeftButton);
    QCOMPARE(visibleTitles(), QStringList{"Image4"});
    QCOMPARE(FormRead->Memo1->lines().line(0), QByteArrayView("Elementary School"));
    QTest::mouseClick(FormRead->BitBtn6, Qt::LeftButton);
    QVERIFY(FormKW->isVisible());
    QCOMPARE(m_program->messages.size(), 1);
}

void TestReading::keepsItsStateWhenHidden()
{
    copySampleTexts();
    FormRead->BitBtn4Click();
    FormRead->BitBtn6Click();
    const QByteArray shown = FormRead->Memo1->lines().joined("\n");
    // Closing the Reading window leaves the key words open, and the other way round.
    FormRead->Close();
    QVERIFY(!FormRead->isVisible());
    QVERIFY(FormKW->isVisible());
    // Shown again from the menu: the same title and text, without reading the file again.
    QVERIFY(QDir(m_folder->path() + "/texty/reading").removeRecursively());
    FormMenu->BitBtn2Click();
    QVERIFY(FormRead->isVisible());
    QCOMPARE(visibleTitles(), QStringList{"Image5"});
    QCOMPARE(FormRead->Memo1->lines().joined("\n"), shown);
    FormKW->Close();
    QVERIFY(FormRead->isVisible());
    QVERIFY(m_program->messages.isEmpty());
}

void TestReading::keyWords()
{
    const int windows = QApplication::topLevelWidgets().size();
    QTest::mouseClick(FormRead->BitBtn6, Qt::LeftButton);
    QTest::mouseClick(FormRead->BitBtn6, Qt::LeftButton);
    QVERIFY(FormKW->isVisible());
    QVERIFY(FormRead->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), FormKW);
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);

    // The nine lines, byte for byte in Windows-1250, spaces counted.
    auto line = [](const char *word, int spaces, const char *meaning) {
        return QByteArray(word) + QByteArray(spaces, ' ') + QByteArray(meaning);
    };
    const QByteArray expected[] = {
        line("compulsory", 21, "povinn\xFD"),
        line("curriculum", 23, "osnova"),
        line("district", 29, "oblast, kraj"),
        line("rather", 31,
             "spi\x9A"
             "e"),
        line("includes", 27, "zahrnuje"),
        line("vocational", 23, "odborny"),
        line("extracurricular", 16, "mimo\x9Akoln\xED"),
        line("graduation", 22,
             "dokon\xE8"
             "en\xED studia, maturita"),
        line("gown", 32, "roucho"),
    };
    const TStrings &lines = FormKW->Memo1->lines();
    QCOMPARE(lines.count(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < lines.count(); ++i)
        QCOMPARE(lines.line(i), QByteArrayView(expected[i]));
    // Shown as Czech letters, and read out as such by a screen reader.
    const QString shown = FormKW->Memo1->displayedText();
    for (const char *word : {"povinný", "spiše", "mimoškolní", "dokončení studia, maturita"})
        QVERIFY2(shown.contains(QString::fromUtf8(word)), word);
    QAccessibleInterface *panel = QAccessible::queryAccessibleInterface(FormKW->Memo1->editor());
    QVERIFY(panel);
    QCOMPARE(panel->text(QAccessible::Value), shown);
    QCOMPARE(FormKW->Memo1->editor()->focusPolicy(), Qt::ClickFocus);
    QVERIFY(FormKW->Memo1->isReadOnly());
}

void TestReading::keyboardWorksTheButtons()
{
    copySampleTexts();
    QTRY_COMPARE(QApplication::activeWindow(), FormRead);
    QTRY_COMPARE(QApplication::focusWidget(), FormRead->BitBtn1);
    // Tab goes down the five text buttons to "Key words", past the panel, and round again.
    const QList<QWidget *> order = {FormRead->BitBtn2, FormRead->BitBtn3, FormRead->BitBtn4,
                                    FormRead->BitBtn5, FormRead->BitBtn6, FormRead->BitBtn1};
    for (QWidget *next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    QTest::keyClick(FormRead->BitBtn1, Qt::Key_Tab);
    QTest::keyClick(FormRead->BitBtn2, Qt::Key_Space);
    QCOMPARE(visibleTitles(), QStringList{"Image3"});
    QCOMPARE(FormRead->Memo1->lines().line(0), QByteArrayView("Kindergarten"));
    QTest::keyClick(FormRead->BitBtn2, Qt::Key_Return);
    QCOMPARE(FormRead->Memo1->lines().line(0), QByteArrayView("Kindergarten"));
}

QTEST_MAIN(TestReading)
#include "tst_reading.moc"
