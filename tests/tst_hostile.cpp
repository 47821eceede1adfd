// The program started in hostile data folders: files replaced by folders, pipes, broken and
// looping links, empty files, megabytes of noise and lines of megabytes, names in other letter
// cases, and recordings that are not one. Start-up shows the right messages in order, every
// window opens and every button can be pressed, and the program goes on.
#include "madesounds.h"
#include "app/unhlavni.h"
#include "app/unmenu.h"
#include "learner.h"
#include "listening/unanswers.h"
#include "listening/unexercise.h"
#include "listening/unlisten.h"
#include "testsupport.h"
#include "uoe/unresults1.h"
#include "uoe/unresults2.h"
#include "uoe/unuoe1.h"
#include "uoe/unuoe2.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>

#include <cerrno>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The files the windows read at start-up, in the order the windows are made.
const char *const startupFiles[] = {"texty/Listening/questions listening.txt",
                                    "texty/Listening/ANSWERS.txt",
                                    "texty/teorie.txt",
                                    "texty/cviceni jedna.txt",
                                    "texty/results2.txt",
                                    "texty/results3.txt"};

const QString noRecording = QStringLiteral("The recording poslech\\audio.mp3 was not found.");

// The panels those files fill, in the same order.
QList<TMemo *> startupPanels()
{
    return {FormExercise->Memo1, FormAnswers->Memo1,  FormUoE1->Memo1,
            FormUoE2->Memo1,     FormResults1->Memo1, FormResults2->Memo1};
}

// A short account of a panel's lines: "" when empty, the line itself when it is one short
// line, else how many lines and bytes it holds.
QString summary(const TStrings &lines)
{
    if (lines.isEmpty())
        return {};
    if (lines.count() == 1 && lines.line(0).size() <= 80)
        return QString::fromLatin1(lines.line(0).toByteArray());
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < lines.count(); ++i)
        bytes += lines.line(i).size();
    return QStringLiteral("%1 lines, %2 bytes").arg(lines.count()).arg(bytes);
}

// The same account of bytes written to a file that holds no Ctrl-Z: lines end at LF, CRs
// are dropped, and a last line without LF counts.
QString summary(const QByteArray &bytes)
{
    const qsizetype breaks = bytes.count('\n');
    const qsizetype lines = breaks + (bytes.isEmpty() || bytes.endsWith('\n') ? 0 : 1);
    const qsizetype text = bytes.size() - breaks - bytes.count('\r');
    if (lines == 0)
        return {};
    if (lines == 1 && text <= 80)
        return QString::fromLatin1(bytes).remove(u'\r').remove(u'\n');
    return QStringLiteral("%1 lines, %2 bytes").arg(lines).arg(text);
}

// Megabytes of noise with no Ctrl-Z, so the whole of it is text to the loader.
QByteArray noise(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(1017);
    random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    bytes.replace('\x1a', '\x1b');
    return bytes;
}

QByteArray sampleRecording()
{
    QFile file(QStringLiteral(SORAVIN_SOURCE_DIR "/data/poslech/audio.mp3"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

void removeEntry(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QVERIFY(QDir(path).removeRecursively());
    else
        QVERIFY(QFile::remove(path) || !QFileInfo::exists(path));
}

// Every file under folder, as full paths.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// Renames the entry at path, and every name under it, to upper or lower case.
void recase(const QString &path, bool upper)
{
    if (QFileInfo(path).isDir()) {
        for (const QString &name : QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            recase(path + u'/' + name, upper);
    }
    const QString name = path.section(u'/', -1);
    const QString renamed = upper ? name.toUpper() : name.toLower();
    if (renamed != name)
        QVERIFY2(QDir().rename(path, path.section(u'/', 0, -2) + u'/' + renamed), qPrintable(path));
}

// Beside the file or folder at path, the same names in other letter cases, each file holding
// its own path under root as its one line.
void addDecoys(const QString &root, const QString &path)
{
    const QString folder = path.section(u'/', 0, -2);
    const QString name = path.section(u'/', -1);
    const QString capitalised = name.left(1).toUpper() + name.mid(1).toLower();
    for (const QString &other : {name.toUpper(), name.toLower(), capitalised}) {
        if (other == name)
            continue;
        const QString decoy = folder + u'/' + other;
        if (QFileInfo(path).isDir()) {
            for (const QString &file : filesUnder(path)) {
                const QString copy = decoy + file.mid(path.size());
                writeFile(copy, copy.mid(root.size() + 1).toLatin1() + "\r\n");
            }
        } else {
            writeFile(decoy, decoy.mid(root.size() + 1).toLatin1() + "\r\n");
        }
    }
}

// Makes one entry of a data folder hostile. Kinds that stand for a file: missing, folder,
// pipe, dangling link, link loop, empty, noise, long line, text, truncated, wav, wav of
// frames; and kinds
// that act on names: upper, lower, decoys.
void spoil(const QString &root, const QString &kind, const QString &relative,
           QHash<QString, QString> &written)
{
    const QString path = root + u'/' + relative;
    [[maybe_unused]] const QByteArray local = QFile::encodeName(path);
    if (kind == "upper" || kind == "lower") {
        recase(path, kind == "upper");
        return;
    }
    if (kind == "decoys") {
        addDecoys(root, path);
        return;
    }
    removeEntry(path);
    QDir().mkpath(path.section(u'/', 0, -2));
    if (kind == "missing") {
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
#ifdef Q_OS_UNIX
    } else if (kind == "pipe") {
        QCOMPARE(::mkfifo(local.constData(), 0600), 0);
    } else if (kind == "dangling link") {
        QCOMPARE(::symlink("nowhere.txt", local.constData()), 0);
    } else if (kind == "link loop") {
        QCOMPARE(
            ::symlink(QFile::encodeName(relative.section(u'/', -1)).constData(), local.constData()),
            0);
#endif
    } else if (kind == "empty") {
        writeFile(path, {});
    } else if (kind == "noise") {
        const QByteArray bytes = noise(50 << 20);
        writeFile(path, bytes);
        written.insert(relative, summary(bytes));
    } else if (kind == "long line") {
        const QByteArray bytes = QByteArray("In the USA, school starts at six. ").repeated(600000);
        writeFile(path, bytes);
        written.insert(relative, summary(bytes));
    } else if (kind == "text") {
        writeFile(path, "This is not a recording.\r\n");
    } else if (kind == "truncated") {
        writeFile(path, sampleRecording().first(sampleRecording().size() / 3));
    } else if (kind == "wav of frames") {
        // A WAV file whose sound data happen to look like MP3 frames.
        writeFile(path, QByteArray("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0", 24) +
                            sampleRecording());
    } else if (kind == "wav") {
#ifdef Q_OS_WIN
        QVERIFY(copyMadeSound("tone-1s.wav", path));
#else
        QProcess sox;
        sox.start("sox",
                  {"-n", "-r", "22050", "-c", "1", "-t", "wav", path, "synth", "1", "sine", "440"});
        QVERIFY(sox.waitForFinished(20000) && sox.exitCode() == 0);
#endif
    } else {
        QFAIL(qPrintable("unknown kind " + kind));
    }
}

} // namespace

class TestHostile : public QObject
{
    Q_OBJECT
private slots:
    void startAndUse_data();
    void startAndUse();
};

void TestHostile::startAndUse_data()
{
    // Changes are "kind:path" with a path under the data folder, or "texts" for every text
    // file. Panels are the start-up panels
    // as summary() gives them, "=" where a change wrote them. A press message, if any, is the
    // one every failing button shows.
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("panels");
    QTest::addColumn<QString>("pressMessage");

    QStringList names;
    for (const char *file : startupFiles)
        names << QString::fromLatin1(file);
    const QStringList none(6, QString());

    QTest::newRow("every file missing")
        << QStringList{"missing:texty", "missing:poslech"}
        << QStringList{noRecording} + QStringList(6, "Invalid filename.") << none
        << "Invalid filename.";
    QTest::newRow("every file missing, the folders there")
        << QStringList{"missing:texts", "missing:poslech/audio.mp3"}
        << QStringList{noRecording} + QStringList(6, "File not found.") << none
        << "File not found.";
    const struct
    {
        const char *kind;
        QString message;
        QString recording;
    } everyFile[] = {
        {"folder", "File access denied.", "The recording cannot be read."},
        {"pipe", "File access denied.", "The recording cannot be read."},
        {"dangling link", "File not found.", noRecording},
        {"link loop", QStringLiteral("I/O error %1.").arg(ELOOP), "The recording cannot be read."},
    };
    for (const auto &row : everyFile) {
        const QString kind = QString::fromLatin1(row.kind);
        QTest::addRow("every file a %s", row.kind)
            << QStringList{kind + ":texts", kind + ":poslech/audio.mp3"}
            << QStringList{row.recording} + QStringList(6, row.message) << none << row.message;
    }
    QTest::newRow("every text empty") << QStringList{"empty:texts"} << QStringList{} << none << "";
    QTest::newRow("one of each kind, in creation order")
        << QStringList{"folder:" + names[0],    "pipe:" + names[1],  "dangling link:" + names[2],
                       "link loop:" + names[3], "empty:" + names[4], "missing:" + names[5]}
        << QStringList{"File access denied.", "File access denied.", "File not found.",
                       QStringLiteral("I/O error %1.").arg(ELOOP), "File not found."}
        << none << "";
    QTest::newRow("50 MB of noise")
        << QStringList{"noise:" + names[2]} << QStringList{}
        << QStringList{names[0], names[1], "=", names[3], names[4], names[5]} << "";
    QTest::newRow("one line of 20 MB")
        << QStringList{"long line:" + names[3]} << QStringList{}
        << QStringList{names[0], names[1], names[2], "=", names[4], names[5]} << "";
    QTest::newRow("every name in upper case")
        << QStringList{"upper:texty", "upper:poslech"} << QStringList{} << names << "";
    QTest::newRow("every name in lower case")
        << QStringList{"lower:texty", "lower:poslech"} << QStringList{} << names << "";
    QTest::newRow("names that differ only in case: the exact one wins")
        << QStringList{"decoys:texty/Listening", "decoys:texty/teorie.txt",
                       "decoys:texty/results3.txt", "decoys:poslech/audio.mp3"}
        << QStringList{} << names << "";
    QTest::newRow("only other cases: the first in byte order")
        << QStringList{"decoys:texty/teorie.txt", "missing:texty/teorie.txt"} << QStringList{}
        << QStringList{names[0], names[1], "texty/TEORIE.TXT", names[3], names[4], names[5]} << "";
    const struct
    {
        const char *kind;
        const char *message;
    } recordings[] = {
        {"missing", "The recording poslech\\audio.mp3 was not found."},
        {"empty", "The recording is an empty file."},
        {"truncated", "The recording is cut short: its file ends before the recording does."},
        {"text", "The recording is not an MP3 file."},
        {"wav", "The recording is not an MP3 file."},
        {"wav of frames", "The recording is not an MP3 file."},
        {"noise", "The recording is not an MP3 file."},
        {"folder", "The recording cannot be read."},
        {"pipe", "The recording cannot be read."},
    };
    // The timings beside the recording are read as every data file is: a pipe there is
    // refused, never waited on, and the transcript shows as it always has.
    QTest::newRow("timings: a pipe")
        << QStringList{"pipe:poslech/audio.vtt"} << QStringList{} << names << "";
    QTest::newRow("timings: a folder")
        << QStringList{"folder:poslech/audio.vtt"} << QStringList{} << names << "";
    for (const auto &row : recordings) {
        QTest::addRow("recording: %s", row.kind)
            << QStringList{QString::fromLatin1(row.kind) + ":poslech/audio.mp3"}
            << QStringList{QString::fromLatin1(row.message)} << names << "";
    }
}

void TestHostile::startAndUse()
{
    QFETCH(QStringList, changes);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, panels);
    QFETCH(QString, pressMessage);
#ifdef Q_OS_WIN
    for (const QString &change : changes) {
        const QString kind = change.section(u':', 0, 0);
        if (kind == "pipe")
            QSKIP("a named pipe among the files is a Linux case: Windows' pipes live apart");
        if (kind == "decoys")
            QSKIP("two names that differ only in case in one folder are a Linux case: Windows' file system matches names without regard to case itself");
        if (kind == "dangling link" || kind == "link loop")
            QSKIP("symbolic links among a data folder's files are a Linux case: on Windows "
                  "they need a privilege that a school PC's user lacks");
    }
#endif

    // The sample texts, with each start-up file holding its own name as its one line.
    DataFolder folder;
    folder.copySampleData();
    folder.writeStartupFiles();
    QHash<QString, QString> written;
    for (const QString &change : changes) {
        const QString kind = change.section(u':', 0, 0);
        const QString where = change.section(u':', 1);
        QStringList paths{where};
        if (where == "texts") {
            paths.clear();
            for (const QString &file : filesUnder(folder.path() + "/texty"))
                paths << file.mid(folder.path().size() + 1);
        }
        for (const QString &path : paths) {
            spoil(folder.path(), kind, path, written);
            if (QTest::currentTestFailed())
                return;
        }
    }

    StartedProgram program(folder.path());
    QCOMPARE(program.messages, messages);
    QCOMPARE(program.captions, QStringList(messages.size(), program.application().Title()));
    settle();
    const QList<TMemo *> memos = startupPanels();
    for (qsizetype i = 0; i < memos.size(); ++i) {
        const QString expected =
            panels[i] == "=" ? written.value(QString::fromLatin1(startupFiles[i])) : panels[i];
        QCOMPARE(summary(memos[i]->lines()), expected);
        // A panel shows no more of a line than it can lay out at once.
        for (QTextBlock block = memos[i]->editor()->document()->firstBlock(); block.isValid();
             block = block.next())
            QVERIFY2(block.length() - 1 <= TMemo::maxShownLineLength, startupFiles[i]);
    }

    // Every window opens and every button it offers can be pressed; a button that reads a
    // file it cannot read shows one message, and the program goes on.
    program.application().ShowMainForm();
    const int pressed = pressEveryButton();
    QVERIFY(pressed > 0);
    const QStringList pressMessages = program.messages.mid(messages.size());
    if (pressMessage.isEmpty()) {
        QCOMPARE(pressMessages, QStringList{});
    } else {
        QVERIFY(!pressMessages.isEmpty());
        QCOMPARE(pressMessages, QStringList(pressMessages.size(), pressMessage));
    }
    QVERIFY(!program.application().Terminated());
    QVERIFY(FormHlavni->isVisible());
    FormMenu->Close();
    FormHlavni->BitBtn1Click();
    QVERIFY(FormMenu->isVisible());
}

QTEST_MAIN(TestHostile)
#include "tst_hostile.moc"
