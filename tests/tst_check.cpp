// soravin-check run as a teacher runs it: in data folders with one fault each, in the sample
// folder, with --fix, and on a folder that cannot be read.
#include "common/datafiles.h"
#include "testsupport.h"
#include "text/codepage.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <sys/stat.h>

namespace {

struct CheckRun
{
    int status = -1;
    QStringList lines;
    QString errors;
};

// Runs the built soravin-check with arguments in folder; a run that does not end within a
// minute fails the test.
CheckRun runCheck(const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(SORAVIN_CHECK), arguments);
    CheckRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QByteArray sampleBytes(const QString &relativePath)
{
    QFile file(QStringLiteral(SORAVIN_SOURCE_DIR "/data/") + relativePath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString localName(const char *programPath)
{
    return QString::fromLatin1(programPath).replace(u'\\', u'/');
}

// Every file the program reads, each text one short line, and the sample recording.
void writeSoundFolder(DataFolder &folder)
{
    for (const DataText &text : DataFiles::texts)
        folder.write(localName(text.path), "A line.\r\n");
    folder.write(localName(DataFiles::recording), sampleBytes("poslech/audio.mp3"));
}

const QString allShow = QStringLiteral("All 20 files the program reads will show as meant.");

} // namespace

class TestCheck : public QObject
{
    Q_OBJECT
private slots:
    void oneFault_data();
    void oneFault();
    void sampleFolderPasses();
    void fixGivesBackWindows1250();
    void fixLeavesLettersWindows1250Lacks();
    void unreadableFolder_data();
    void unreadableFolder();
};

void TestCheck::oneFault_data()
{
    QTest::addColumn<QString>("file");
    // What becomes of the file: "write" these bytes, "remove" it, make it a "folder" or a
    // "pipe", or "twin": write the bytes under this other name beside it.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QByteArray>("bytes");
    // The line the check prints, as a pattern; empty when the folder passes.
    QTest::addColumn<QString>("line");
    // How many lines need the teacher: one for each file the fault touches.
    QTest::addColumn<int>("problems");
    QTest::addColumn<int>("status");

    const auto exactly = [](const QString &line) { return QRegularExpression::escape(line); };
    const QString startUpPanel =
        QStringLiteral("the panel \"Model answers of task 2\" of the window \"Results\"");

    QTest::newRow("missing text read at start")
        << "texty/results2.txt"
        << "remove" << QByteArray()
        << exactly("texty/results2.txt: missing: at every start the program shows \"File not "
                   "found.\" and " +
                   startUpPanel + " stays empty. Copy it from the program's sample data folder.")
        << 1 << 1;
    QTest::newRow("missing glossary page")
        << "texty/Listening/Glossary3.txt"
        << "remove" << QByteArray()
        << exactly("texty/Listening/Glossary3.txt: missing: when the learner presses \">>\" in "
                   "the window \"Listening\", the program shows \"File not found.\" in the middle "
                   "of the lesson. Copy it from the program's sample data folder.")
        << 1 << 1;
    QTest::newRow("missing folder")
        << "texty/reading"
        << "remove" << QByteArray()
        << exactly("texty/reading/Kinder.txt: missing, and so is the folder texty/reading: "
                   "when the learner presses \"Pre - Primary school\" in the window "
                   "\"Reading\", the program shows \"Invalid filename.\" in the middle of the "
                   "lesson. Copy the folder from the program's sample data folder.")
        << 5 << 1;
    QTest::newRow("folder in place of a text")
        << "texty/teorie.txt"
        << "folder" << QByteArray()
        << exactly("texty/teorie.txt: a folder, not a file: at every start the program shows "
                   "\"File access denied.\" and the panel \"Theory or exercise text\" of the "
                   "window \"UoE task 1\" stays empty. Put the file itself in its place.")
        << 1 << 1;
    QTest::newRow("named pipe in place of a text")
        << "texty/Listening/ANSWERS.txt"
        << "pipe" << QByteArray()
        << exactly("texty/Listening/ANSWERS.txt: not a regular file (a named pipe or a "
                   "device): at every start the program shows \"File access denied.\" and the "
                   "panel \"Model answers\" of the window \"Results\" stays empty. Put the file "
                   "itself in its place.")
        << 1 << 1;
    QTest::newRow("a text under two letter cases")
        << "texty/Teorie.txt"
        << "twin" << QByteArray("Another line.\r\n")
        << exactly("texty/teorie.txt: another file, texty/Teorie.txt, has the same name in "
                   "other letter case. The program reads only texty/teorie.txt. Delete or "
                   "rename the one you do not mean.")
        << 1 << 1;
    QTest::newRow("a folder under two letter cases")
        << "TEXTY/teorie.txt"
        << "twin" << QByteArray("Another line.\r\n")
        << exactly("texty: the folder TEXTY has the same name in other letter case. The "
                   "program reads only the files in texty, so the learner never sees those in "
                   "the other. Move what you mean into texty and delete the other folder.")
        << 1 << 1;
    QTest::newRow("saved as UTF-8")
        << "texty/teorie.txt"
        << "write" << QByteArray("Spr\xC3\xA1vn\xC4\x9B\r\n")
        << exactly("texty/teorie.txt: saved as UTF-8: the learner sees \"Ăˇ\" in place of "
                   "\"á\", and every Czech letter as two odd characters. Save it as "
                   "Windows-1250 (Central European), or run soravin-check --fix.")
        << 1 << 1;
    QTest::newRow("UTF-8 byte order mark")
        << "texty/results3.txt"
        << "write" << QByteArray("\xEF\xBB\xBFResults\r\n")
        << exactly("texty/results3.txt: saved as UTF-8: its first line starts with \"ď»ż\". "
                   "Save it as Windows-1250 (Central European), or run soravin-check --fix.")
        << 1 << 1;
    QTest::newRow("byte order mark before Windows-1250")
        << "texty/results3.txt"
        << "write" << QByteArray("\xEF\xBB\xBFP\xF8\xEDli\r\n")
        << exactly("texty/results3.txt: starts with a UTF-8 byte order mark, though the rest is "
                   "no UTF-8: its first line starts with \"ď»ż\". Delete those three "
                   "characters.")
        << 1 << 1;
    QTest::newRow("UTF-8 letter that Windows-1250 lacks")
        << "texty/teorie.txt"
        << "write" << QByteArray("Line\r\nA\xC3\xB1o\r\n")
        << exactly("texty/teorie.txt: saved as UTF-8: the learner sees \"Ă±\" in place of "
                   "\"ñ\", and every Czech letter as two odd characters. Windows-1250 has no "
                   "\"ñ\" (line 2); replace it, then save the file as Windows-1250 (Central "
                   "European).")
        << 1 << 1;
    QTest::newRow("byte that Windows-1250 does not define")
        << "texty/teorie.txt"
        << "write" << QByteArray("First\r\nA\x81 and \x98\r\n")
        << exactly("texty/teorie.txt: line 2 holds the byte 0x81, which is no character in "
                   "Windows-1250: the learner sees no letter there (2 such bytes in the file). "
                   "The file may be in another encoding: save it as Windows-1250 (Central "
                   "European).")
        << 1 << 1;
    QTest::newRow("Czech letters in Windows-1250")
        << "texty/teorie.txt"
        << "write" << QByteArray("P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD\r\n") << QString() << 0
        << 0;
    QTest::newRow("end-of-text mark before the end")
        << "texty/teorie.txt"
        << "write" << QByteArray("One\r\nTwo\x1a\r\nThree\r\n")
        << exactly("texty/teorie.txt: an end-of-text mark (Ctrl-Z) on line 2: the learner sees "
                   "nothing after it. Delete the mark.")
        << 1 << 1;
    QTest::newRow("end-of-text mark at the end")
        << "texty/teorie.txt"
        << "write" << QByteArray("One\r\nTwo\r\n\x1a") << QString() << 0 << 0;
    QTest::newRow("line longer than a panel shows")
        << "texty/reading/Kinder.txt"
        << "write" << QByteArray("Title\r\n") + QByteArray(70000, 'a') + "\r\n"
        << exactly("texty/reading/Kinder.txt: line 2 has 70,000 characters, and a panel shows "
                   "only the first 65,536 of a line. Break it into shorter paragraphs.")
        << 1 << 1;
    QTest::newRow("byte 0 in a line")
        << "texty/reading/Kinder.txt"
        << "write" << QByteArray("Seen\0hidden\r\n", 13)
        << exactly("texty/reading/Kinder.txt: line 1 holds a byte 0, and the panel shows "
                   "nothing after it on that line. Delete it.")
        << 1 << 1;
    QTest::newRow("text longer than its panel without a scroll bar")
        << "texty/results2.txt"
        << "write" << QByteArray("Answer\r\n").repeated(40)
        << exactly("texty/results2.txt: longer than " + startUpPanel +
                   ", which has no scroll bar: only its first ") +
               "[1-9][0-9]?" +
               exactly(" of 40 lines show. Shorten the text or its lines until it fits.")
        << 1 << 1;
    QTest::newRow("long text in a panel with a scroll bar")
        << "texty/reading/Kinder.txt"
        << "write" << QByteArray("Paragraph\r\n").repeated(400) << QString() << 0 << 0;
    QTest::newRow("missing recording")
        << "poslech/audio.mp3"
        << "remove" << QByteArray()
        << exactly("poslech/audio.mp3: missing: at every start the program shows \"The "
                   "recording poslech\\audio.mp3 was not found.\" and the player's buttons "
                   "stay grey. Copy it from the program's sample data folder.")
        << 1 << 1;
    QTest::newRow("empty recording")
        << "poslech/audio.mp3"
        << "write" << QByteArray()
        << exactly("poslech/audio.mp3: an empty file: at every start the program shows \"The "
                   "recording is an empty file.\" and the player's buttons stay grey. Copy the "
                   "recording again.")
        << 1 << 1;
    QTest::newRow("recording in another format")
        << "poslech/audio.mp3"
        << "write" << QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16) + QByteArray(4000, 'x')
        << exactly("poslech/audio.mp3: not an MP3 recording: at every start the program shows "
                   "\"The recording is not an MP3 file.\" and the player's buttons stay grey. "
                   "Save the recording in MP3 format under this name.")
        << 1 << 1;
    QTest::newRow("recording with a stray byte after its tag")
        << "poslech/audio.mp3"
        << "write" << sampleBytes("poslech/audio.mp3") + "X" << QString() << 0 << 0;
    QTest::newRow("recording cut short")
        << "poslech/audio.mp3"
        << "write" << sampleBytes("poslech/audio.mp3").chopped(1000)
        << exactly("poslech/audio.mp3: cut short, its file ends before the recording does: at "
                   "every start the program shows \"The recording is cut short: its file ends "
                   "before the recording does.\" and the player's buttons stay grey. Copy the "
                   "recording again in full.")
        << 1 << 1;
}

void TestCheck::oneFault()
{
    QFETCH(QString, file);
    QFETCH(QString, change);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, line);
    QFETCH(int, problems);
    QFETCH(int, status);

    DataFolder folder;
    writeSoundFolder(folder);
    const QString path = folder.path() + u'/' + file;
    if (change == "write" || change == "twin") {
        folder.write(file, bytes);
    } else if (change == "remove") {
        QVERIFY(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path));
    } else if (change == "folder") {
        QVERIFY(QFile::remove(path));
        folder.makeFolder(file);
    } else if (change == "pipe") {
        QVERIFY(QFile::remove(path));
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    }

    const CheckRun run = runCheck({}, folder.path());
    QCOMPARE(run.status, status);
    QVERIFY2(!run.lines.isEmpty(), qPrintable(run.errors));
    // The recording's length, then the summary, need nothing done.
    QStringList found = run.lines;
    found.removeLast();
    found.removeIf([](const QString &text) {
        return text.startsWith(QStringLiteral("poslech/audio.mp3: an MP3 recording of "));
    });
    QCOMPARE(found.size(), problems);
    if (line.isEmpty()) {
        QCOMPARE(run.lines.last(), allShow);
        return;
    }
    const QRegularExpression expected(QStringLiteral("\\A") + line + QStringLiteral("\\z"));
    QVERIFY2(std::any_of(found.begin(), found.end(),
                         [&](const QString &text) { return expected.match(text).hasMatch(); }),
             qPrintable(found.join(u'\n')));
    QCOMPARE(run.lines.last(), QStringLiteral("%1 of the lines above %2 your attention (20 files "
                                              "checked).")
                                   .arg(problems)
                                   .arg(problems == 1 ? "needs" : "need"));
}

void TestCheck::sampleFolderPasses()
{
    const CheckRun run = runCheck({}, QStringLiteral(SORAVIN_SOURCE_DIR "/data"));
    QCOMPARE(run.status, 0);
    QCOMPARE(run.lines.size(), 2);
    QVERIFY2(QRegularExpression(QStringLiteral("\\Aposlech/audio\\.mp3: an MP3 recording of "
                                               "[1-9][0-9]* min [0-9]+ s\\.\\z"))
                 .match(run.lines.first())
                 .hasMatch(),
             qPrintable(run.lines.first()));
    QCOMPARE(run.lines.last(), allShow);
}

void TestCheck::fixGivesBackWindows1250()
{
    // The sample folder, with every text saved again as UTF-8 as an editor would.
    DataFolder folder;
    folder.copySampleData();
    // Texts in plain English read the same in both.
    QHash<QString, QByteArray> utf8;
    for (const DataText &text : DataFiles::texts) {
        const QString name = localName(text.path);
        const QByteArray saved = decodeCp1250(sampleBytes(name)).toUtf8();
        if (saved != sampleBytes(name)) {
            utf8[name] = saved;
            folder.write(name, saved);
        }
    }
    QVERIFY(!utf8.isEmpty());

    const CheckRun before = runCheck({}, folder.path());
    QCOMPARE(before.status, 1);
    QCOMPARE(before.lines.last(),
             QStringLiteral("%1 of the lines above need your attention (20 files checked).")
                 .arg(utf8.size()));

    const CheckRun fixed = runCheck({QStringLiteral("--fix"), folder.path()}, QDir::tempPath());
    QCOMPARE(fixed.status, 0);
    QCOMPARE(fixed.lines.last(), allShow);
    for (const QString &name : utf8.keys()) {
        QFile rewritten(folder.path() + u'/' + name);
        QVERIFY(rewritten.open(QIODevice::ReadOnly));
        QCOMPARE(rewritten.readAll(), sampleBytes(name));
        QFile kept(folder.path() + u'/' + name + QStringLiteral(".utf-8"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), utf8[name]);
        QVERIFY(fixed.lines.contains(name +
                                     QStringLiteral(": was saved as UTF-8; now rewritten in "
                                                    "Windows-1250, and the original is "
                                                    "kept as ") +
                                     name + QStringLiteral(".utf-8.")));
    }
    // Nothing else was written.
    QStringList files;
    QDirIterator it(folder.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    QCOMPARE(files.size(), 19 + utf8.size() + 1);

    // A second run finds nothing to do.
    const CheckRun again = runCheck({QStringLiteral("--fix")}, folder.path());
    QCOMPARE(again.status, 0);
    QCOMPARE(again.lines.size(), 2);
}

void TestCheck::fixLeavesLettersWindows1250Lacks()
{
    DataFolder folder;
    writeSoundFolder(folder);
    const QByteArray bytes("Se\xC3\xB1or \xC4\x8D\r\n");
    folder.write("texty/results3.txt", bytes);

    const CheckRun run = runCheck({QStringLiteral("--fix")}, folder.path());
    QCOMPARE(run.status, 1);
    QVERIFY(run.lines.contains(
        QStringLiteral("texty/results3.txt: saved as UTF-8: the learner sees \"Ă±\" in place of "
                       "\"ñ\", and every Czech letter as two odd characters. It was not "
                       "rewritten: Windows-1250 has no \"ñ\" (line 1); replace it, then save "
                       "the file as Windows-1250 (Central European).")));
    QFile file(folder.path() + QStringLiteral("/texty/results3.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
    QVERIFY(!QFile::exists(folder.path() + QStringLiteral("/texty/results3.txt.utf-8")));
}

void TestCheck::unreadableFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("no such folder") << "nothing-here";
    QTest::newRow("a file, not a folder") << "texty/teorie.txt";
}

void TestCheck::unreadableFolder()
{
    QFETCH(QString, name);
    DataFolder folder;
    writeSoundFolder(folder);
    const CheckRun run = runCheck({name}, folder.path());
    QCOMPARE(run.status, 2);
    QCOMPARE(run.lines, QStringList());
    QVERIFY2(run.errors.startsWith(QStringLiteral("soravin-check: cannot read the folder ") + name +
                                   QStringLiteral(": ")),
             qPrintable(run.errors));
}

QTEST_MAIN(TestCheck)
#include "tst_check.moc"
