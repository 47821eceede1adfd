// soravin-check run as a teacher runs it: in data folders with one fault each, in the sample
// folder, with --fix, and on a folder that cannot be read.
#include "check/aligner.h"
#include "check/languagemodel.h"
#include "check/timingsmaker.h"
#include "check/wording.h"
#include "encodingcorpus.h"
#include "system/files.h"
#include "system/systemerror.h"
#include "testsupport.h"
#include "text/codepage.h"
#include "text/datafiles.h"
#include "text/timings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QtTest>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utime.h>
#endif

namespace {

struct CheckRun
{
    int status = -1;
    QStringList lines;
    QString errors;
};

// The soravin-check under test: the one built with the test, or another build named by
// SORAVIN_CHECK_PROGRAM (to see which rows an older build fails).
QString checkProgram()
{
    return qEnvironmentVariable("SORAVIN_CHECK_PROGRAM", QStringLiteral(SORAVIN_CHECK));
}

// Runs soravin-check with arguments in folder; a run that does not end within a minute fails
// the test.
CheckRun runCheck(const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(checkProgram(), arguments);
    CheckRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
#ifdef Q_OS_WIN
    // A Windows program's lines end with CR LF.
    run.lines = QString::fromUtf8(process.readAllStandardOutput())
                    .remove(u'\r')
                    .split(u'\n', Qt::SkipEmptyParts);
#else
    run.lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
#endif
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A file of the sample folder; one that cannot be read stops the test.
QByteArray sampleBytes(const QString &relativePath)
{
    QFile file(QStringLiteral(SORAVIN_SOURCE_DIR "/data/") + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        fixtureFailed(file.fileName() + QStringLiteral(": ") + file.errorString());
    return file.readAll();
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

// The summary of a folder in which every file shows as meant: the texts and the recording, and
// the recording's timings where the folder has them (the sample folder has).
const QString allShow = QStringLiteral("All 20 files the program reads will show as meant.");
const QString allShowWithTimings =
    QStringLiteral("All 21 files the program reads will show as meant.");

// Where the check tells the teacher to copy a file or folder from, when the program is not
// installed.
QString sampleOf(const QString &path)
{
    return QStringLiteral("the program's sample data folder (" SORAVIN_INSTALLED_SAMPLE_DATA
                          "/%1 once the program is installed)")
        .arg(path);
}

#ifdef Q_OS_UNIX
// A socket of this process at path, as a program leaves one behind.
bool makeSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}
#endif

// The names of every file and link under a folder, relative to it.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// The sample transcript read by espeak-ng, faster than the sample's voices: a voice of its own
// for each speaker (in the order they first speak; the title by the first), each sentence a
// part of its own with a pause after it and a longer one after a turn, joined and made an MP3
// file by sox. The exact cues come from the lengths of the parts as they are joined. Empty
// where espeak-ng or sox cannot make it.
struct MadeRecording
{
    QByteArray mp3;
    QList<TCue> cues;
};

MadeRecording espeakRecording(const QStringList &voices, int wordsPerMinute)
{
    constexpr int rate = 22050; // espeak-ng's
    const auto silence = [](double seconds) {
        return QByteArray(qsizetype(seconds * rate) * 2, '\0');
    };
    static const QRegularExpression turn(QStringLiteral("^([A-Z][A-Z ]*[A-Z]):"));
    QHash<QString, QString> voiceOf;
    QByteArray samples = silence(0.4);
    MadeRecording made;
    const QString transcript =
        decodeCp1250(sampleBytes(QStringLiteral("texty/Listening/ListeningText.txt")));
    for (const QString &line : transcript.split(u'\n')) {
        const QRegularExpressionMatch speaker = turn.match(line.trimmed());
        QString voice = voices.front();
        if (speaker.hasMatch()) {
            if (!voiceOf.contains(speaker.captured(1)))
                voiceOf.insert(speaker.captured(1), voices[voiceOf.size() % voices.size()]);
            voice = voiceOf.value(speaker.captured(1));
        }
        const QStringList sentences = transcriptSentences(line);
        for (qsizetype i = 0; i < sentences.size(); ++i) {
            QProcess speak;
            speak.start(QStringLiteral("espeak-ng"),
                        {QStringLiteral("-v"), voice, QStringLiteral("-s"),
                         QString::number(wordsPerMinute), QStringLiteral("--stdout"),
                         sentences[i]});
            if (!speak.waitForFinished(60000) || speak.exitCode() != 0)
                return {};
            const QByteArray wave = speak.readAllStandardOutput();
            const qsizetype data = wave.indexOf("data");
            if (data < 0)
                return {};
            QByteArray speech = wave.mid(data + 8);
            speech.truncate(speech.size() / 2 * 2);
            const qint64 start = samples.size() / 2 * 1000 / rate;
            samples += speech;
            made.cues += TCue{start, samples.size() / 2 * 1000 / rate, sentences[i]};
            samples += silence(i + 1 < sentences.size() ? 0.25 : 0.8);
        }
    }
    QTemporaryDir work;
    const QString wavePath = work.filePath(QStringLiteral("all.wav"));
    const QString mp3Path = work.filePath(QStringLiteral("all.mp3"));
    QFile wave(wavePath);
    if (!wave.open(QIODevice::WriteOnly))
        return {};
    QByteArray header = "RIFF";
    const auto put = [&header](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            header += char(value >> (8 * i) & 0xFF);
    };
    put(quint32(36 + samples.size()), 4);
    header += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    header += "data";
    put(quint32(samples.size()), 4);
    wave.write(header + samples);
    wave.close();
    QProcess encode;
    encode.start(QStringLiteral("sox"), {wavePath, mp3Path});
    if (!encode.waitForFinished(120000) || encode.exitCode() != 0)
        return {};
    made.mp3 = fileBytes(mp3Path);
    return made;
}

// The heard words of a row: "word start end" in ms, separated by commas.
QList<THeardWord> heardWords(const QString &row)
{
    QList<THeardWord> heard;
    for (const QString &word : row.split(u',', Qt::SkipEmptyParts)) {
        const QStringList parts = word.split(u' ', Qt::SkipEmptyParts);
        heard += THeardWord{parts[0], parts[1].toLongLong(), parts[2].toLongLong()};
    }
    return heard;
}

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
    void fixConvertsUnicode_data();
    void fixConvertsUnicode();
    void fixKeepsModeAndDates();
    void fixLeavesAWebPage();
    void fixWritesOnlyInTheFolder_data();
    void fixWritesOnlyInTheFolder();
    void fixThatFailsLeavesNothing_data();
    void fixThatFailsLeavesNothing();
    void commandLine_data();
    void commandLine();
    void unreadableFolder_data();
    void unreadableFolder();
    void encodingCorpus_data();
    void encodingCorpus();
    void fixReportsTheFolderAsItLeavesIt();
    void fixOfferedOnlyWhereItActs();
    void reportThatCannotBeWritten_data();
    void reportThatCannotBeWritten();
    void writesNothingOutsideTheFolder();
    void suggestedCommandsPasteIntoAShell();
    void notADataFolder_data();
    void notADataFolder();
    void timings_data();
    void timings();
    void sentencesTimedByWhatWasHeard_data();
    void sentencesTimedByWhatWasHeard();
    void alignmentGround_data();
    void alignmentGround();
    void timingsRefused_data();
    void timingsRefused();
    void timingsInterrupted_data();
    void timingsInterrupted();
    void transcriptModelIsAProbability_data();
    void transcriptModelIsAProbability();
    void timingsFromTheRecording_data();
    void timingsFromTheRecording();
};

void TestCheck::oneFault_data()
{
    QTest::addColumn<QString>("file");
    // What becomes of the file: "write" these bytes, "remove" it, make it a "folder", a
    // "pipe", a "socket", a "link" to the path in bytes, a "file" where a folder was, or an
    // "unreadable" file of these bytes, a "closed folder", "rename" it to the path in bytes;
    // or "twin": write the bytes under this other name
    // beside it, "twins": under this name and under it in capitals.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QByteArray>("bytes");
    // The line the check prints, as a pattern in which {folder} stands for the data folder;
    // empty when the folder passes.
    QTest::addColumn<QString>("line");
    // How many lines need the teacher: one for each finding of each file the fault touches.
    QTest::addColumn<int>("problems");
    QTest::addColumn<int>("status");

    const auto exactly = [](const QString &line) { return QRegularExpression::escape(line); };
    const QString startUpPanel =
        QStringLiteral("the panel \"Model answers of task 2\" of the window \"Results\"");
    const QString theoryAtStart =
        QStringLiteral("at every start the program shows \"%1\" and the panel \"Theory or "
                       "exercise text\" of the window \"UoE task 1\" stays empty");
    const QString seenAsUtf8 =
        QStringLiteral("the learner sees \"Ăˇ\" in place of \"á\", and odd characters in place "
                       "of every other letter with an accent");
    const QString orFix = QStringLiteral("save it as Windows-1250 (Central European), or run "
                                         "soravin-check --fix {typedfolder}.");

    // Files that are not there, or not files.
    QTest::newRow("missing text read at start")
        << "texty/results2.txt"
        << "remove" << QByteArray()
        << exactly("texty/results2.txt: the file is missing, so at every start the program "
                   "shows \"File not found.\" and " +
                   startUpPanel + " stays empty; copy it from " + sampleOf("texty/results2.txt") +
                   ".")
        << 1 << 1;
    QTest::newRow("missing glossary page")
        << "texty/Listening/Glossary3.txt"
        << "remove" << QByteArray()
        << exactly("texty/Listening/Glossary3.txt: the file is missing, so when the learner "
                   "presses \">>\" in the window \"Listening\", the program shows \"File not "
                   "found.\" in the middle of the lesson; copy it from " +
                   sampleOf("texty/Listening/Glossary3.txt") + ".")
        << 1 << 1;
    QTest::newRow("missing folder")
        << "texty/reading"
        << "remove" << QByteArray()
        << exactly("texty/reading/SchoolSystem.txt: the file is missing because the folder "
                   "texty/reading is missing, so when the learner presses \"School system\" in "
                   "the window \"Reading\", the program shows \"Invalid filename.\" in the "
                   "middle of the lesson; copy that folder from " +
                   sampleOf("texty/reading") + ".")
        << 1 << 1;
    QTest::newRow("file in place of the folder of the texts")
        << "texty"
        << "file" << QByteArray("A line.\r\n")
        << exactly("texty/teorie.txt: the file is missing because texty is a file where the "
                   "folder texty should be, so " +
                   theoryAtStart.arg("Invalid filename.") + "; put the folder texty from " +
                   sampleOf("texty") + " in its place.")
        << 1 << 1;
    QTest::newRow("folder in place of a text")
        << "texty/teorie.txt"
        << "folder" << QByteArray()
        << exactly("texty/teorie.txt: a folder stands where the file should be, so " +
                   theoryAtStart.arg("File access denied.") + "; put the file itself there.")
        << 1 << 1;
    QTest::newRow("named pipe in place of a text")
        << "texty/Listening/ANSWERS.txt"
        << "pipe" << QByteArray()
        << exactly("texty/Listening/ANSWERS.txt: a named pipe stands where the file should be, "
                   "so at every start the program shows \"File access denied.\" and the panel "
                   "\"Model answers\" of the window \"Results\" stays empty; put the file itself "
                   "there.")
        << 1 << 1;
    QTest::newRow("socket in place of a text")
        << "texty/teorie.txt"
        << "socket" << QByteArray()
        << exactly("texty/teorie.txt: a socket stands where the file should be, so " +
                   theoryAtStart.arg(QStringLiteral("I/O error %1.").arg(ENXIO)) +
                   "; put the file itself there.")
        << 1 << 1;
    QTest::newRow("link to nothing in place of a text")
        << "texty/teorie.txt"
        << "link" << QByteArray("gone.txt")
        << exactly("texty/teorie.txt: a link to gone.txt, which does not exist, stands where "
                   "the file should be, so " +
                   theoryAtStart.arg("File not found.") + "; put the file itself there.")
        << 1 << 1;
    QTest::newRow("link to itself in place of a text")
        << "texty/teorie.txt"
        << "link" << QByteArray("teorie.txt")
        << exactly("texty/teorie.txt: a link that leads round in a circle of links stands "
                   "where the file should be, so " +
                   theoryAtStart.arg(QStringLiteral("I/O error %1.").arg(ELOOP)) +
                   "; put the file itself there.")
        << 1 << 1;
    QTest::newRow("text the program may not read")
        << "texty/teorie.txt"
        << "unreadable" << QByteArray("A line.\r\n")
        << exactly("texty/teorie.txt: the program may not read it (Permission denied), so " +
                   theoryAtStart.arg("File access denied.") +
                   "; make it readable for everyone, for example with chmod a+r "
                   "{folder}/texty/teorie.txt.")
               .replace("\\{folder\\}", "{folder}")
               .replace("\\{typedfolder\\}", "{typedfolder}")
        << 1 << 1;
    QTest::newRow("folder the program may not open")
        << "texty/reading"
        << "closed folder" << QByteArray()
        << exactly("texty/reading/SchoolSystem.txt: the program may not open the folder "
                   "texty/reading (Permission denied), so when the learner presses \"School "
                   "system\" in the window \"Reading\", the program shows \"File access denied.\" "
                   "in the middle of the lesson; make the folder readable for everyone, for "
                   "example with chmod a+rx {folder}/texty/reading.")
               .replace("\\{folder\\}", "{folder}")
               .replace("\\{typedfolder\\}", "{typedfolder}")
        << 1 << 1;
    // A name close to the program's, which the teacher's own text most likely has.
    QTest::newRow("name with its extension typed twice")
        << "texty/teorie.txt"
        << "rename" << QByteArray("texty/teorie.txt.txt")
        << exactly("texty/teorie.txt: the file is missing, but \"texty/teorie.txt.txt\" is "
                   "there, a name close to it, so " +
                   theoryAtStart.arg("File not found.") +
                   "; rename \"texty/teorie.txt.txt\" to \"teorie.txt\".")
        << 1 << 1;
    QTest::newRow("name with a blank at its end")
        << "texty/results2.txt"
        << "rename" << QByteArray("texty/results2.txt ")
        << exactly("texty/results2.txt: the file is missing, but \"texty/results2.txt \" is "
                   "there, a name close to it, so at every start the program shows \"File not "
                   "found.\" and " +
                   startUpPanel +
                   " stays empty; rename \"texty/results2.txt \" to "
                   "\"results2.txt\".")
        << 1 << 1;
    QTest::newRow("name with accents")
        << "texty/cviceni dve.txt"
        << "rename"
        << QByteArray("texty/cvi\xC4\x8D"
                      "en\xC3\xAD dve.txt")
        << exactly("texty/cviceni dve.txt: the file is missing, but \"texty/cvičení dve.txt\" "
                   "is there, a name close to it, so when the learner presses \"Exercise\" in "
                   "the window \"UoE task 1\", the program shows \"File not found.\" in the "
                   "middle of the lesson; rename \"texty/cvičení dve.txt\" to \"cviceni "
                   "dve.txt\".")
        << 1 << 1;
    // Blanks, underscores and case as editors and copies change them.
    for (const auto &[program, teachers] :
         {std::pair{"texty/teorie.txt", "texty/teorie .txt"},
          std::pair{"texty/cviceni dve.txt", "texty/cviceni_dve.txt"},
          std::pair{"texty/Listening/Glossary2.txt", "texty/Listening/Glossary 2.txt"},
          std::pair{"texty/Listening/questions listening.txt",
                    "texty/Listening/Questions_Listening.txt"}}) {
        QTest::addRow("name near: %s", teachers)
            << program << "rename" << QByteArray(teachers)
            << QRegularExpression::escape(QString::fromLatin1(program)) +
                   ": the file is missing, but " +
                   QRegularExpression::escape(QStringLiteral("\"%1\" is there, a name close to "
                                                             "it, so ")
                                                  .arg(QString::fromLatin1(teachers))) +
                   ".*" +
                   QRegularExpression::escape(
                       QStringLiteral("; rename \"%1\" to \"%2\".")
                           .arg(QString::fromLatin1(teachers),
                                QString::fromLatin1(program).section(u'/', -1)))
            << 1 << 1;
    }
    // A name with Czech letters unpacked from a ZIP file made on Windows: its bytes are in the
    // DOS code page.
    QTest::newRow("name in CP852 from a ZIP file")
        << "texty/cviceni dve.txt"
        << "rename"
        << QByteArray("texty/cvi\x9f"
                      "en\xa1 dv\xd8.txt")
        << exactly("texty/cviceni dve.txt: the file is missing, but \"texty/cvičení dvě.txt\" "
                   "is there, a name close to it in the code page CP852 (as a ZIP file made on "
                   "Windows gives it), so when the learner presses \"Exercise\" in the window "
                   "\"UoE task 1\", the program shows \"File not found.\" in the middle of the "
                   "lesson; rename it to \"cviceni dve.txt\", for example with mv "
                   "$'{folder}/texty/cvi\\x9fen\\xa1 dv\\xd8.txt' '{folder}/texty/cviceni "
                   "dve.txt'.")
               .replace("\\{folder\\}", "{folder}")
               .replace("\\{typedfolder\\}", "{typedfolder}")
        << 1 << 1;
    QTest::newRow("a text left in another folder")
        << "texty/reading/Kinder.txt"
        << "rename" << QByteArray("texty/Kinder.txt")
        << exactly("texty/reading/Kinder.txt: the file is missing, but \"texty/Kinder.txt\" is "
                   "there, in another folder, so when the learner presses \"Pre - Primary "
                   "school\" in the window \"Reading\", the program shows \"File not found.\" "
                   "in the middle of the lesson; move \"texty/Kinder.txt\" into the folder "
                   "\"texty/reading\".")
        << 1 << 1;
    QTest::newRow("a text left in another folder, in lower case")
        << "texty/reading/Kinder.txt"
        << "rename" << QByteArray("kinder.txt")
        << exactly("texty/reading/Kinder.txt: the file is missing, but \"kinder.txt\" is "
                   "there, in another folder, so when the learner presses \"Pre - Primary "
                   "school\" in the window \"Reading\", the program shows \"File not found.\" "
                   "in the middle of the lesson; move \"kinder.txt\" into the folder "
                   "\"texty/reading\".")
        << 1 << 1;
    QTest::newRow("a text under two letter cases")
        << "texty/Teorie.txt"
        << "twin" << QByteArray("Another line.\r\n")
        << exactly("texty/teorie.txt: another file, texty/Teorie.txt, has the same name in "
                   "other letter case, and the program reads only texty/teorie.txt; delete or "
                   "rename the one you do not mean.")
        << 1 << 1;
    QTest::newRow("a text under three letter cases")
        << "texty/Teorie.txt"
        << "twins" << QByteArray("Another line.\r\n")
        << exactly("texty/teorie.txt: other files, texty/TEORIE.TXT and texty/Teorie.txt, have "
                   "the same name in other letter case, and the program reads only "
                   "texty/teorie.txt; delete or rename those you do not mean.")
        << 1 << 1;
    QTest::newRow("a folder under two letter cases")
        << "TEXTY/teorie.txt"
        << "twin" << QByteArray("Another line.\r\n")
        << exactly("texty: the folder TEXTY has the same name in other letter case, and the "
                   "program reads only the files in texty, so the learner never sees those in "
                   "the other; move what you mean into texty and delete the other folder.")
        << 1 << 1;

    // Encodings.
    QTest::newRow("Czech letters in Windows-1250")
        << "texty/teorie.txt"
        << "write" << QByteArray("P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD\r\n") << QString() << 0
        << 0;
    QTest::newRow("Windows-1250 that is valid UTF-8 by chance") << "texty/teorie.txt"
                                                                << "write"
                                                                << QByteArray("p\xED\x9A\x9D"
                                                                              "ala\r\n")
                                                                << QString() << 0 << 0;
    QTest::newRow("saved as UTF-8")
        << "texty/teorie.txt"
        << "write" << QByteArray("Spr\xC3\xA1vn\xC4\x9B\r\n")
        << exactly("texty/teorie.txt: it is saved as UTF-8, so " + seenAsUtf8 + "; ") +
               exactly(orFix)
                   .replace("\\{folder\\}", "{folder}")
                   .replace("\\{typedfolder\\}", "{typedfolder}")
        << 1 << 1;
    QTest::newRow("UTF-8 byte order mark")
        << "texty/results3.txt"
        << "write" << QByteArray("\xEF\xBB\xBFResults\r\n")
        << exactly("texty/results3.txt: it is saved as UTF-8, so its first line starts with "
                   "\"ď»ż\"; ") +
               exactly(orFix)
                   .replace("\\{folder\\}", "{folder}")
                   .replace("\\{typedfolder\\}", "{typedfolder}")
        << 1 << 1;
    QTest::newRow("byte order mark before Windows-1250")
        << "texty/results3.txt"
        << "write" << QByteArray("\xEF\xBB\xBFP\xF8\xEDli\r\n")
        << exactly("texty/results3.txt: it starts with the mark of a UTF-8 text though the "
                   "rest is Windows-1250, so its first line starts with \"ď»ż\"; delete those "
                   "three characters.")
        << 1 << 1;
    QTest::newRow("UTF-8 letter that Windows-1250 lacks")
        << "texty/teorie.txt"
        << "write" << QByteArray("Line\r\nA\xC3\xB1o\r\n")
        << exactly("texty/teorie.txt: it is saved as UTF-8, so the learner sees \"Ă±\" in "
                   "place of \"ñ\", and odd characters in place of every other letter with an "
                   "accent; Windows-1250 has no \"ñ\" (line 2), so replace it and then save the "
                   "file as Windows-1250 (Central European).")
        << 1 << 1;
    QTest::newRow("UTF-8 line pasted into Windows-1250")
        << "texty/teorie.txt"
        << "write" << QByteArray("P\xF8\xEDli\x9A\r\nPozn\xC3\xA1mka: read it.\r\n")
        << exactly("texty/teorie.txt: line 2 was pasted in from a UTF-8 text, so the learner "
                   "sees \"PoznĂˇmka:\" in place of \"Poznámka:\"; type the accented letters "
                   "again in Windows-1250 (Central European).")
        << 1 << 1;
    QTest::newRow("UTF-8 lines pasted into Windows-1250")
        << "texty/teorie.txt"
        << "write" << QByteArray("P\xF8\xEDli\x9A\r\nPozn\xC3\xA1mka\r\nOne\r\n\xC5\xA0kola\r\n")
        << exactly("texty/teorie.txt: lines 2 and 4 were pasted in from a UTF-8 text, so on "
                   "line 2 the learner sees \"PoznĂˇmka\" in place of \"Poznámka\"; type the "
                   "accented letters again in Windows-1250 (Central European).")
        << 1 << 1;
    QTest::newRow("many UTF-8 lines pasted into Windows-1250")
        << "texty/teorie.txt"
        << "write"
        << QByteArray("P\xF8\xEDli\x9A\r\n") + QByteArray("Pozn\xC3\xA1mka\r\n").repeated(10)
        << exactly("texty/teorie.txt: 10 lines (lines 2, 3, 4, 5, 6, 7, 8, 9 and 2 more) were "
                   "pasted in from a UTF-8 text, so on line 2 the learner sees \"PoznĂˇmka\" in "
                   "place of \"Poznámka\"; type the accented letters again in Windows-1250 "
                   "(Central European).")
        << 1 << 1;
    QTest::newRow("UTF-16 with its mark, as Notepad saves it")
        << "texty/teorie.txt"
        << "write"
        << QByteArray("\xFF\xFE") +
               QByteArray(reinterpret_cast<const char *>(u"Spr\u00E1vn\u011B\r\n"), 18)
        << exactly("texty/teorie.txt: it is saved as Unicode (UTF-16), as Windows Notepad can "
                   "save it, so the learner sees only \"˙ţS\" of its first line; ") +
               exactly(orFix)
                   .replace("\\{folder\\}", "{folder}")
                   .replace("\\{typedfolder\\}", "{typedfolder}")
        << 1 << 1;
    QTest::newRow("UTF-16 without its mark")
        << "texty/teorie.txt"
        << "write" << QByteArray(reinterpret_cast<const char *>(u"Spr\u00E1vn\u011B\r\n"), 18)
        << exactly("texty/teorie.txt: it is saved as Unicode (UTF-16), as Windows Notepad can "
                   "save it, so the learner sees only \"S\" of its first line; ") +
               exactly(orFix)
                   .replace("\\{folder\\}", "{folder}")
                   .replace("\\{typedfolder\\}", "{typedfolder}")
        << 1 << 1;
    QTest::newRow("UTF-32 with its mark")
        << "texty/teorie.txt"
        << "write" << QByteArray(reinterpret_cast<const char *>(U"\uFEFFAb\r\n"), 20)
        << exactly("texty/teorie.txt: it is saved as Unicode (UTF-32), so the learner sees only "
                   "\"˙ţ\" of its first line; ") +
               exactly(orFix)
                   .replace("\\{folder\\}", "{folder}")
                   .replace("\\{typedfolder\\}", "{typedfolder}")
        << 1 << 1;
    QTest::newRow("ISO-8859-2")
        << "texty/teorie.txt"
        << "write" << QByteArray("\xAElu\xBBou\xE8k\xFD k\xF9\xF2\r\n")
        << exactly("texty/teorie.txt: it seems to be saved as ISO-8859-2 (Latin-2), not "
                   "Windows-1250, so on line 1 the learner sees \"®lu»oučký\" in place of "
                   "\"Žluťoučký\"; open it as ISO-8859-2 (Latin-2) in your editor and save it "
                   "as Windows-1250 (Central European).")
        << 1 << 1;
    QTest::newRow("Windows-1252")
        << "texty/reading/Collage.txt"
        << "write"
        << QByteArray("Fees\r\nTuition is \xA3"
                      "9,250 a year. Cr\xE8me br\xFBl\xE9"
                      "e.\r\n")
        << exactly("texty/reading/Collage.txt: it seems to be saved as Windows-1252 (Western "
                   "European), not Windows-1250, so on line 2 the learner sees \"Ł9,250\" in "
                   "place of \"£9,250\"; Windows-1250 has no \"£\" (line 2), \"è\" (line 2) and "
                   "\"û\" (line 2), so replace them and then save the file as Windows-1250 "
                   "(Central European).")
        << 1 << 1;
    // Right Windows-1250 is never called wrong, whatever letters of the code page it holds.
    QTest::newRow("Slovak letters in Windows-1250") << "texty/teorie.txt"
                                                    << "write"
                                                    << QByteArray("\xBC\xFA"
                                                                  "bi\x9D \xBE"
                                                                  "ad, k\xE5"
                                                                  "b a v\xE0"
                                                                  "ba; \xC5 a \xC0.\r\n")
                                                    << QString() << 0 << 0;
    QTest::newRow("a caron alone in Windows-1250") << "texty/teorie.txt"
                                                   << "write"
                                                   << QByteArray("Znak \xA1 se p\xED\x9A"
                                                                 "e nad p\xEDsmena.\r\n")
                                                   << QString() << 0 << 0;
    // UTF-8 with letters that Windows-1250 lacks is UTF-8 all the same.
    QTest::newRow("UTF-8 with Chinese letters")
        << "texty/teorie.txt"
        << "write" << QByteArray("\xC5\xA1kola \xE5\xAD\xA6\xE6\xA0\xA1\r\n")
        << exactly("texty/teorie.txt: it is saved as UTF-8, so the learner sees \"Ĺˇ\" in place "
                   "of \"š\", and odd characters in place of every other letter with an accent; "
                   "Windows-1250 has no \"学\" (line 1) and \"校\" (line 1), so replace them and "
                   "then save the file as Windows-1250 (Central European).")
        << 1 << 1;
    QTest::newRow("UTF-8 with Greek letters")
        << "texty/teorie.txt"
        << "write"
        << QByteArray("\xC5\x98"
                      "ecky \xCF\x83\xCF\x87\xCE\xBF\xCE\xBB\xCE\xB5\xCE\xAF\xCE\xBF\r\n")
        << exactly("texty/teorie.txt: it is saved as UTF-8, so the learner sees \"Ĺ\" in place "
                   "of \"Ř\", and odd characters in place of every other letter with an accent; "
                   "Windows-1250 has no \"σ\" (line 1), \"χ\" (line 1), \"ο\" (line 1) and 3 "
                   "more, so replace them and then save the file as Windows-1250 (Central "
                   "European).")
        << 1 << 1;
    QTest::newRow("UTF-8 with an emoji")
        << "texty/teorie.txt"
        << "write"
        << QByteArray("Dobr\xC3\xA1 pr\xC3\xA1"
                      "ce \xF0\x9F\x98\x80\r\n")
        << exactly("texty/teorie.txt: it is saved as UTF-8, so the learner sees \"Ăˇ\" in place "
                   "of \"á\", and odd characters in place of every other letter with an accent; "
                   "Windows-1250 has no \"😀\" (line 1), so replace it and then save the file as "
                   "Windows-1250 (Central European).")
        << 1 << 1;
    // Decomposed letters, as macOS saves them and PDF copies give them, have composed forms.
    QTest::newRow("decomposed UTF-8")
        << "texty/teorie.txt"
        << "write"
        << QByteArray("r\xCC\x8C"
                      "eka\r\n")
        << exactly("texty/teorie.txt: it is saved as UTF-8, so the learner sees \"rĚŚ\" in place "
                   "of \"ř\", and odd characters in place of every other letter with an accent; ") +
               exactly(orFix)
                   .replace("\\{folder\\}", "{folder}")
                   .replace("\\{typedfolder\\}", "{typedfolder}")
        << 1 << 1;
    // Null characters: every message is one whole line, whatever the text holds.
    QTest::newRow("Word document renamed to a text")
        << "texty/teorie.txt"
        << "write" << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0Text\r\n", 18)
        << exactly("texty/teorie.txt: it is a Word document, not plain text, so the learner sees "
                   "only \"ĐĎŕˇ±\" of its first line; open it in the program that made it and save "
                   "it as plain text in Windows-1250 (Central European).")
        << 1 << 1;
    QTest::newRow("UTF-16 with one byte too many")
        << "texty/teorie.txt"
        << "write"
        << QByteArray("\xFF\xFE"
                      "A\0b\0\r\0\n\0\n",
                      11)
        << exactly("texty/teorie.txt: it is saved as Unicode (UTF-16), as Windows Notepad can "
                   "save it, but with one byte too many at its end, so the learner sees only "
                   "\"˙ţA\" of its first line; save it as Windows-1250 (Central European) and "
                   "check the end of the text.")
        << 1 << 1;
    // Other 8-bit encodings, and what is no plain text.
    QTest::newRow("Mac Central European")
        << "texty/teorie.txt"
        << "write" << QByteArray("P\xDE\x92li\xE4 \xEClu\xE9ou\x8Bk\xF9 k\xF3\xCB\r\n")
        << exactly("texty/teorie.txt: it seems to be saved as Mac Central European, not "
                   "Windows-1250, so on line 1 the learner sees \"PŢ’liä\" in place of "
                   "\"Příliš\"; open it as Mac Central European in your editor and save it as "
                   "Windows-1250 (Central European).")
        << 1 << 1;
    QTest::newRow("CP852 line pasted into Windows-1250")
        << "texty/teorie.txt"
        << "write"
        << QByteArray("P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD\r\nZ\xA0kladn\xA1 \xE7kola\r\n")
        << exactly("texty/teorie.txt: line 2 was pasted in from a DOS text (CP852, DOS Latin-2), "
                   "so the learner sees \"Z\u00A0kladnˇ\" in place of \"Základní\"; type the "
                   "accented letters again in Windows-1250 (Central European).")
        << 1 << 1;
    QTest::newRow("RTF saved by WordPad")
        << "texty/teorie.txt"
        << "write"
        << QByteArray("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil\\fcharset238 "
                      "Arial;}}\r\n\\f0\\fs20 P\\'f8\\'edli\\'9a\\par\r\n}\r\n")
        << exactly("texty/teorie.txt: it is an RTF document, not plain text, so the learner sees "
                   "its formatting codes, such as \"{\\rtf1\\ansi\\ansicpg1250\\…\"; open it in "
                   "the program that made it and save it as plain text in Windows-1250 (Central "
                   "European).")
        << 1 << 1;
    QTest::newRow("CP852")
        << "texty/teorie.txt"
        << "write" << QByteArray("P\xFD\xA1li\xE7 \xA7lu\x9Cou\x9Fk\xEC k\x85\xE5\r\n")
        << exactly("texty/teorie.txt: it seems to be saved as CP852 (DOS Latin-2), not "
                   "Windows-1250, so on line 1 the learner sees \"Pýˇliç\" in place of "
                   "\"Příliš\"; open it as CP852 (DOS Latin-2) in your editor and save it as "
                   "Windows-1250 (Central European).")
        << 1 << 1;
    QTest::newRow("KOI8-R")
        << "texty/teorie.txt"
        << "write"
        << QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4! \xFC\xD4\xCF \xD2\xD5\xD3\xD3\xCB\xC9\xCA "
                      "\xD4\xC5\xCB\xD3\xD4.\r\n")
        << exactly("texty/teorie.txt: it seems to be saved as KOI8-R (Russian), not "
                   "Windows-1250, so on line 1 the learner sees \"đŇÉ×ĹÔ!\" in place of "
                   "\"Привет!\"; Windows-1250 has no \"П\" (line 1), \"р\" (line 1), \"и\" "
                   "(line 1) and 9 more, so replace them and then save the file as "
                   "Windows-1250 (Central European).")
        << 1 << 1;
    QTest::newRow("Windows-1252 with letters Windows-1250 lacks")
        << "texty/teorie.txt"
        << "write" << QByteArray("Voil\xE0, se\xF1or, gar\xE7on, \xC5ngstr\xF6m.\r\n")
        << exactly("texty/teorie.txt: it seems to be saved as Windows-1252 (Western European), "
                   "not Windows-1250, so on line 1 the learner sees \"Voilŕ,\" in place of "
                   "\"Voilà,\"; Windows-1250 has no \"à\" (line 1), \"ñ\" (line 1) and \"Å\" "
                   "(line 1), so replace them and then save the file as Windows-1250 (Central "
                   "European).")
        << 1 << 1;
    QTest::newRow("sign beside a number, no sign of another encoding")
        << "texty/teorie.txt"
        << "write" << QByteArray("\xA9 2024 \xBB Next\r\n") << QString() << 0 << 0;
    QTest::newRow("characters that Windows-1250 does not have")
        << "texty/teorie.txt"
        << "write" << QByteArray("First\r\nA\x81 and \x98\r\n")
        << exactly("texty/teorie.txt: line 2 holds a character that Windows-1250 does not have "
                   "(2 such characters in the file), so the learner sees nothing there; the "
                   "file may be in another encoding, so save it as Windows-1250 (Central "
                   "European).")
        << 1 << 1;

    // A right text with one stray byte: the byte is named, not the line as pasted in from
    // another encoding.
    QTest::newRow("one byte that Windows-1250 does not have, after a word")
        << "texty/Listening/Glossary1.txt"
        << "write"
        << QByteArray("Glossary\r\nannouncements\x81\r\nPr\xF8\xEDli\x9A \xE8ern\xFD\r\n")
        << exactly("texty/Listening/Glossary1.txt: line 2 holds a character that Windows-1250 "
                   "does not have, so the learner sees nothing there; delete it, or type again "
                   "the letter meant there.")
        << 1 << 1;

    // Czech letters typed on a Western European Windows and saved in its encoding, which
    // writes "?" for each letter it lacks.
    QTest::newRow("letters saved as question marks")
        << "texty/teorie.txt"
        << "write" << QByteArray("Theory\r\nDv? v?ci jsou d?le?it?.\r\n")
        << exactly("texty/teorie.txt: it has \"?\" in place of letters (3 times, on line 2: "
                   "\"v?ci\"), as an editor saves letters that its encoding lacks, so the "
                   "learner sees \"v?ci\"; type those letters again and save the text as "
                   "Windows-1250 (Central European).")
        << 1 << 1;
    QTest::newRow("question marks of questions")
        << "texty/teorie.txt"
        << "write" << QByteArray("Is it? Yes, it is. What?\r\n\"Why?\" (Who?)\r\n") << QString()
        << 0 << 0;
    QTest::newRow("a web page saved as a text")
        << "texty/teorie.txt"
        << "write"
        << QByteArray("<!DOCTYPE html>\r\n<html><body><p>Teorie \xC5\xA1kola</p></body></html>\r\n")
        << exactly("texty/teorie.txt: it is an HTML document, not plain text, so the learner "
                   "sees its tags, such as \"<!DOCTYPE html>\"; open it in the program that made "
                   "it and save it as plain text in Windows-1250 (Central European).")
        << 1 << 1;
    QTest::newRow("a web page without its doctype")
        << "texty/teorie.txt"
        << "write" << QByteArray("\xEF\xBB\xBF  <HTML>\n<HEAD><TITLE>Teorie</TITLE></HEAD>\n")
        << exactly("texty/teorie.txt: it is an HTML document, not plain text, so the learner "
                   "sees its tags, such as \"<HTML>\"; open it in the program that made it and "
                   "save it as plain text in Windows-1250 (Central European).")
        << 1 << 1;
    QTest::newRow("an invisible character that Windows-1250 does not have")
        << "texty/results2.txt"
        << "write" << QByteArray("Jedna\xE2\x80\x8B dv\xC4\x9B\r\n")
        << exactly("texty/results2.txt: it is saved as UTF-8, so the learner sees \"Ä›\" in "
                   "place of \"ě\", and odd characters in place of every other letter with an "
                   "accent; Windows-1250 has no invisible U+200B (line 1), so replace it and then "
                   "save the file as Windows-1250 (Central European).")
        << 1 << 1;
    // A UTF-8 text whose garbled letters, two characters each, make its lines wrap: once saved
    // in Windows-1250 it fits its panel, so the panel is not said to be too small.
    QTest::newRow("a UTF-8 text that fits once saved in Windows-1250")
        << "texty/results2.txt"
        << "write" << QStringLiteral("Žluťoučký kůň úpěl ďábelské ódy.\r\n").repeated(4).toUtf8()
        << exactly("texty/results2.txt: it is saved as UTF-8, so the learner sees \"Ĺ˝\" in "
                   "place of \"Ž\", and odd characters in place of every other letter with an "
                   "accent; save it as Windows-1250 (Central European), or run soravin-check "
                   "--fix {folder}.")
               .replace("\\{folder\\}", "{folder}")
               .replace("\\{typedfolder\\}", "{typedfolder}")
        << 1 << 1;

    // Texts that do not show as typed.
    QTest::newRow("empty text")
        << "texty/Listening/ANSWERS.txt"
        << "write" << QByteArray()
        << exactly("texty/Listening/ANSWERS.txt: it holds no text, so at every start the panel "
                   "\"Model answers\" of the window \"Results\" is blank; copy it from " +
                   sampleOf("texty/Listening/ANSWERS.txt") + ".")
        << 1 << 1;
    QTest::newRow("text of blank lines")
        << "texty/reading/Kinder.txt"
        << "write" << QByteArray(" \r\n\t\r\n\r\n")
        << exactly("texty/reading/Kinder.txt: it holds no text, so when the learner presses "
                   "\"Pre - Primary school\" in the window \"Reading\", the panel \"Reading "
                   "text\" of the window \"Reading\" stays blank; copy it from " +
                   sampleOf("texty/reading/Kinder.txt") + ".")
        << 1 << 1;
    QTest::newRow("line breaks of a carriage return alone")
        << "texty/results2.txt"
        << "write" << QByteArray("Answer\r").repeated(40)
        << exactly("texty/results2.txt: the panel runs lines together from line 1 on, for 39 "
                   "of its line breaks are a carriage return alone, as old Mac programs save "
                   "them; save the file with Windows line breaks (CR LF).")
        << 1 << 1;
    QTest::newRow("carriage return alone inside a line")
        << "texty/teorie.txt"
        << "write" << QByteArray("One\r\nTw\ro\r\nThree\r\n")
        << exactly("texty/teorie.txt: the panel runs lines together from line 2 on, for the "
                   "program drops the carriage return that stands alone where a line should end; "
                   "end those lines with Windows line breaks (CR LF).")
        << 1 << 1;
    QTest::newRow("run of carriage returns alone")
        << "texty/teorie.txt"
        << "write" << QByteArray("One\r\nTwo\r\r\rThree\r\n")
        << exactly("texty/teorie.txt: the panel runs lines together from line 2 on, for the "
                   "program drops the 3 carriage returns that stand alone where a line should "
                   "end; end those lines with Windows line breaks (CR LF).")
        << 1 << 1;
    QTest::newRow("doubled carriage returns before each line feed")
        << "texty/results2.txt"
        << "write" << QByteArray("Answer\r\r\n").repeated(5) << QString() << 0 << 0;
    QTest::newRow("end-of-text mark before the end")
        << "texty/teorie.txt"
        << "write" << QByteArray("One\r\nTwo\x1a\r\nThree\r\n")
        << exactly("texty/teorie.txt: line 2 holds an invisible end-of-text character, so the "
                   "learner sees nothing after it; delete that line and type it again.")
        << 1 << 1;
    QTest::newRow("end-of-text mark at the end")
        << "texty/teorie.txt"
        << "write" << QByteArray("One\r\nTwo\r\n\x1a") << QString() << 0 << 0;
    QTest::newRow("two findings in one text, each a line")
        << "texty/teorie.txt"
        << "write" << QByteArray("One\x83\r\nTwo\x1a\r\nThree\r\n")
        << exactly("texty/teorie.txt: line 1 holds a character that Windows-1250 does not "
                   "have, so the learner sees nothing there; delete it, or type again the "
                   "letter meant there.")
        << 2 << 1;
    QTest::newRow("line longer than a panel shows")
        << "texty/reading/Kinder.txt"
        << "write" << QByteArray("Title\r\n") + QByteArray(70000, 'a') + "\r\n"
        << exactly("texty/reading/Kinder.txt: line 2 has 70,000 characters, but a panel shows "
                   "only the first 65,536 characters of a line; break it into shorter "
                   "paragraphs.")
        << 1 << 1;
    QTest::newRow("null character in a line")
        << "texty/reading/Kinder.txt"
        << "write" << QByteArray("Seen\0hidden\r\n", 13)
        << exactly("texty/reading/Kinder.txt: line 1 holds an invisible null character, so the "
                   "learner sees nothing after it on that line; delete that line and type it "
                   "again.")
        << 1 << 1;
    QTest::newRow("null character after the last line")
        << "texty/reading/Kinder.txt"
        << "write" << QByteArray("One\r\nTwo\r\n\0", 11) << QString() << 0 << 0;
    QTest::newRow("blank lines after a text that fits its panel")
        << "texty/results2.txt"
        << "write" << QByteArray("Answer\r\n").repeated(3) + QByteArray("\r\n").repeated(30)
        << QString() << 0 << 0;
    QTest::newRow("text longer than its panel without a scroll bar")
        << "texty/results2.txt"
        << "write" << QByteArray("Answer\r\n").repeated(40)
        << exactly("texty/results2.txt: it is longer than " + startUpPanel +
                   ", which has no scroll bar, so only the first ") +
               "[1-9][0-9]?" +
               exactly(" of the 40 lines of the file show; shorten the text or its lines until "
                       "it fits.")
        << 1 << 1;
    QTest::newRow("first line longer than its panel without a scroll bar")
        << "texty/results2.txt"
        << "write" << QByteArray("Answer ").repeated(200) + "\r\nTwo\r\n"
        << exactly("texty/results2.txt: its first line alone is longer than " + startUpPanel +
                   ", which has no scroll bar, so the learner sees only part of it; shorten "
                   "that line until it fits.")
        << 1 << 1;
    QTest::newRow("long text in a panel with a scroll bar")
        << "texty/reading/Kinder.txt"
        << "write" << QByteArray("Paragraph\r\n").repeated(400) << QString() << 0 << 0;

    // The recording.
    const QString playerGrey = QStringLiteral(" and the player's buttons stay grey; ");
    QTest::newRow("missing recording")
        << "poslech/audio.mp3"
        << "remove" << QByteArray()
        << exactly("poslech/audio.mp3: the file is missing, so at every start the program shows "
                   "\"The recording poslech\\audio.mp3 was not found.\"" +
                   playerGrey + "copy it from " + sampleOf("poslech/audio.mp3") + ".")
        << 1 << 1;
    QTest::newRow("missing folder of the recording")
        << "poslech"
        << "remove" << QByteArray()
        << exactly("poslech/audio.mp3: the file is missing because the folder poslech is "
                   "missing, so at every start the program shows \"The recording "
                   "poslech\\audio.mp3 was not found.\"" +
                   playerGrey + "copy that folder from " + sampleOf("poslech") + ".")
        << 1 << 1;
    QTest::newRow("empty recording")
        << "poslech/audio.mp3"
        << "write" << QByteArray()
        << exactly("poslech/audio.mp3: the recording is an empty file, so at every start the "
                   "program shows \"The recording is an empty file.\"" +
                   playerGrey + "copy it again from " + sampleOf("poslech/audio.mp3") + ".")
        << 1 << 1;
    QTest::newRow("recording in another format")
        << "poslech/audio.mp3"
        << "write" << QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16) + QByteArray(4000, 'x')
        << exactly("poslech/audio.mp3: the file is not an MP3 recording, so at every start the "
                   "program shows \"The recording is not an MP3 file.\"" +
                   playerGrey + "save the recording in MP3 format under this name.")
        << 1 << 1;
    // Sound data that the library would take for frames, in a file of another format.
    for (const auto &[kind, head] :
         {std::pair{"WAV", QByteArray("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0", 24)},
          std::pair{"Ogg", QByteArray("OggS\0\x02", 6) + QByteArray(22, '\0')},
          std::pair{"FLAC", QByteArray("fLaC\0\0\0\x22", 8) + QByteArray(34, '\0')}}) {
        QTest::addRow("recording: %s whose sound data look like frames", kind)
            << "poslech/audio.mp3"
            << "write" << head + sampleBytes("poslech/audio.mp3")
            << exactly("poslech/audio.mp3: the file is not an MP3 recording, so at every start "
                       "the program shows \"The recording is not an MP3 file.\"" +
                       playerGrey + "save the recording in MP3 format under this name.")
            << 1 << 1;
    }
    QTest::newRow("recording with a stray byte after its tag")
        << "poslech/audio.mp3"
        << "write" << sampleBytes("poslech/audio.mp3") + "X" << QString() << 0 << 0;
    QTest::newRow("recording with stray bytes after its last frame")
        << "poslech/audio.mp3"
        << "write" << sampleBytes("poslech/audio.mp3").chopped(128) + "stray bytes here"
        << QString() << 0 << 0;
    QTest::newRow("recording cut short")
        << "poslech/audio.mp3"
        << "write" << sampleBytes("poslech/audio.mp3").chopped(1000)
        << exactly("poslech/audio.mp3: the recording is cut short (its file ends before the "
                   "recording does), so at every start the program shows \"The recording is "
                   "cut short: its file ends before the recording does.\"" +
                   playerGrey + "copy the whole recording again.")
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

#ifdef Q_OS_WIN
    if (change == "pipe" || change == "socket")
        QSKIP("named pipes and sockets among the files are a Linux case: Windows' live apart");
    if (change == "link")
        QSKIP("symbolic links are a Linux case: on Windows they need a privilege that a school "
              "PC's user lacks");
    if (change == "unreadable" || change == "closed folder")
        QSKIP("rights that keep a file or folder from being read are the Linux file modes "
              "here: Wine keeps no Windows rights to test them with");
    if (change == "twin" || change == "twins")
        QSKIP("two names that differ only in case in one folder are a Linux case: Windows' "
              "file system matches names without regard to case itself");
    if (change == "rename" && bytes.endsWith(' '))
        QSKIP("a name with a blank at its end is a Linux case: Windows drops the blank");
    if (QByteArray(QTest::currentDataTag()) == "a UTF-8 text that fits once saved in Windows-1250")
        QSKIP("a text made to fill its panel to the last line by the widths of the Linux tests' "
              "fonts: the check measures on Windows' own platform, where Wine draws its own "
              "stand-in for Arial");
    if (change == "rename" && QString::fromUtf8(bytes).contains(QChar::ReplacementCharacter))
        QSKIP("a name of bytes in another code page is a Linux case: Windows' names are "
              "Unicode, and a ZIP program there unpacks them as such");
#endif
    if ((change == "unreadable" || change == "closed folder") && skipAsRoot())
        QSKIP("root reads every file; run as a normal user by normal_user.sh");
    DataFolder folder;
    writeSoundFolder(folder);
    const QString path = folder.path() + u'/' + file;
    const auto removeIt = [&path] {
        return QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path);
    };
    if (change == "write" || change == "twin") {
        folder.write(file, bytes);
    } else if (change == "twins") {
        folder.write(file, bytes);
        folder.write(QFileInfo(file).path() + u'/' + QFileInfo(file).fileName().toUpper(), bytes);
    } else if (change == "rename") {
#ifdef Q_OS_WIN
        QVERIFY(QFile::rename(path, folder.path() + u'/' + QString::fromUtf8(bytes)));
#else
        QVERIFY(::rename(QFile::encodeName(path).constData(),
                         (QFile::encodeName(folder.path()) + '/' + bytes).constData()) == 0);
#endif
    } else if (change == "remove") {
        QVERIFY(removeIt());
    } else if (change == "file") {
        QVERIFY(removeIt());
        folder.write(file, bytes);
    } else if (change == "folder") {
        QVERIFY(removeIt());
        folder.makeFolder(file);
#ifdef Q_OS_UNIX
    } else if (change == "pipe") {
        QVERIFY(removeIt());
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (change == "socket") {
        QVERIFY(removeIt());
        QVERIFY(makeSocket(path));
    } else if (change == "link") {
        QVERIFY(removeIt());
        QVERIFY(::symlink(bytes.constData(), QFile::encodeName(path).constData()) == 0);
    } else if (change == "unreadable") {
        folder.write(file, bytes);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0) == 0);
    } else if (change == "closed folder") {
        // Open again when the check has run, so that the folder can be removed.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0) == 0);
#endif
    } else {
        QFAIL("no such change");
    }

    const CheckRun run = runCheck({}, folder.path());
#ifdef Q_OS_UNIX
    if (change == "closed folder")
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0755) == 0);
#endif
    QCOMPARE(run.status, status);
    QVERIFY2(!run.lines.isEmpty(), qPrintable(run.errors));
    // The recording's length, then the summary, need nothing done.
    QStringList found = run.lines;
    found.removeLast();
    found.removeIf([](const QString &text) {
        return text.startsWith(QStringLiteral("poslech/audio.mp3: an MP3 recording of "));
    });
    QVERIFY2(found.size() == problems, qPrintable(found.join(u'\n')));
    if (line.isEmpty()) {
        QCOMPARE(run.lines.last(), allShow);
        return;
    }
    line.replace(QStringLiteral("{typedfolder}"),
                 QRegularExpression::escape(shellWord(pathBytes(folder.path()))));
    line.replace(QStringLiteral("{folder}"), QRegularExpression::escape(folder.path()));
    const QRegularExpression expected(QStringLiteral("\\A") + line + QStringLiteral("\\z"));
    QVERIFY2(std::any_of(found.begin(), found.end(),
                         [&](const QString &text) { return expected.match(text).hasMatch(); }),
             qPrintable(found.join(u'\n')));
    // Each finding is one sentence on a line of its own.
    static const QRegularExpression quotation(QStringLiteral("\"[^\"]*\""));
    for (const QString &text : found) {
        const QString words = QString(text).remove(quotation);
        QVERIFY2(words.endsWith(u'.') && !words.contains(QStringLiteral(". ")), qPrintable(text));
    }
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
    QCOMPARE(run.lines.last(), allShowWithTimings);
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
    // Each text saved as UTF-8 is named once as such. Read as Windows-1250, a full page of
    // Czech words also grows past its panel, and the check may say so as well.
    for (const QString &name : utf8.keys()) {
        const QString saved = name + QStringLiteral(": it is saved as UTF-8, so the learner sees ");
        QVERIFY2(std::count_if(before.lines.begin(), before.lines.end(),
                               [&saved](const QString &line) { return line.startsWith(saved); }) ==
                     1,
                 qPrintable(name));
    }
    QVERIFY(before.lines.size() >= utf8.size() + 2);
    QCOMPARE(before.lines.last(),
             QStringLiteral("%1 of the lines above need your attention (21 files checked).")
                 .arg(before.lines.size() - 2));

    const CheckRun fixed = runCheck({QStringLiteral("--fix"), folder.path()}, QDir::tempPath());
    QCOMPARE(fixed.status, 0);
    QCOMPARE(fixed.lines.last(), allShowWithTimings);
    for (const QString &name : utf8.keys()) {
        QFile rewritten(folder.path() + u'/' + name);
        QVERIFY(rewritten.open(QIODevice::ReadOnly));
        QCOMPARE(rewritten.readAll(), sampleBytes(name));
        QFile kept(folder.path() + u'/' + name + QStringLiteral(".utf-8"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), utf8[name]);
        QVERIFY(fixed.lines.contains(name +
                                     QStringLiteral(": it was saved as UTF-8 and is now "
                                                    "rewritten in Windows-1250, and the "
                                                    "original is kept as ") +
                                     name + QStringLiteral(".utf-8.")));
    }
    // Nothing else was written: the texts, the originals kept, the recording and its timings.
    QStringList files;
    QDirIterator it(folder.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    QCOMPARE(files.size(), 19 + utf8.size() + 2);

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
    QVERIFY2(run.lines.contains(QStringLiteral(
                 "texty/results3.txt: it is saved as UTF-8, so the learner sees \"Ă±\" in place "
                 "of \"ñ\", and odd characters in place of every other letter with an accent; "
                 "Windows-1250 has no \"ñ\" (line 1), so replace it and then save the file as "
                 "Windows-1250 (Central European), which --fix cannot do.")),
             qPrintable(run.lines.join(u'\n')));
    QFile file(folder.path() + QStringLiteral("/texty/results3.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
    QVERIFY(!QFile::exists(folder.path() + QStringLiteral("/texty/results3.txt.utf-8")));
}

void TestCheck::fixConvertsUnicode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kept");
    const QString text =
        QStringLiteral("Spr\u00E1vn\u011B \u017Elu\u0165ou\u010Dk\u00FD\r\nDva\r\n");
    const auto in = [&text](QStringConverter::Encoding encoding) {
        QStringEncoder encoder(encoding);
        return QByteArray(encoder.encode(text));
    };
    QTest::newRow("UTF-16 with its mark")
        << QByteArray("\xFF\xFE") + in(QStringConverter::Utf16LE) << "utf-16";
    QTest::newRow("UTF-16 without its mark") << in(QStringConverter::Utf16LE) << "utf-16";
    QTest::newRow("UTF-16 big-endian with its mark")
        << QByteArray("\xFE\xFF") + in(QStringConverter::Utf16BE) << "utf-16";
    QTest::newRow("UTF-32 with its mark")
        << QByteArray("\xFF\xFE\0\0", 4) + in(QStringConverter::Utf32LE) << "utf-32";
    QTest::newRow("UTF-8 with its mark")
        << QByteArray("\xEF\xBB\xBF") + in(QStringConverter::Utf8) << "utf-8";
    QTest::newRow("UTF-8 with its letters decomposed")
        << text.normalized(QString::NormalizationForm_D).toUtf8() << "utf-8";
}

void TestCheck::fixConvertsUnicode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kept);
    DataFolder folder;
    writeSoundFolder(folder);
    folder.write("texty/results3.txt", bytes);

    const CheckRun run = runCheck({QStringLiteral("--fix")}, folder.path());
    QVERIFY2(run.status == 0, qPrintable(run.lines.join(u'\n')));
    QCOMPARE(fileBytes(folder.path() + "/texty/results3.txt"),
             QByteArray("Spr\xE1vn\xEC \x9Elu\x9Dou\xE8k\xFD\r\nDva\r\n"));
    QCOMPARE(fileBytes(folder.path() + "/texty/results3.txt." + kept), bytes);
    QVERIFY(run.lines.contains(QStringLiteral("texty/results3.txt: it was saved as %1 and is now "
                                              "rewritten in Windows-1250, and the original is "
                                              "kept as texty/results3.txt.%2.")
                                   .arg(kept.toUpper(), kept)));
}

void TestCheck::fixKeepsModeAndDates()
{
    DataFolder folder;
    writeSoundFolder(folder);
    folder.write("texty/teorie.txt", "Spr\xC3\xA1vn\xC4\x9B\r\n");
#ifdef Q_OS_WIN
    // Windows keeps no file modes: the time of the last change is kept.
    const QString text = folder.path() + "/texty/teorie.txt";
    const QDateTime old = QDateTime::fromSecsSinceEpoch(981173106); // 3 February 2001
    {
        QFile file(text);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const CheckRun run = runCheck({QStringLiteral("--fix")}, folder.path());
    QCOMPARE(run.status, 0);
    QCOMPARE(QFileInfo(text + ".utf-8").lastModified(), old);
    QCOMPARE(fileBytes(text), QByteArray("Spr\xE1vn\xEC\r\n"));
    return;
#else
    const QByteArray path = QFile::encodeName(folder.path() + "/texty/teorie.txt");
    QVERIFY(::chmod(path.constData(), 0640) == 0);
    const utimbuf old{981173106, 981173106}; // 3 February 2001
    QVERIFY(::utime(path.constData(), &old) == 0);

    const CheckRun run = runCheck({QStringLiteral("--fix")}, folder.path());
    QCOMPARE(run.status, 0);
    struct stat kept
    {
    };
    QVERIFY(::stat(path + ".utf-8", &kept) == 0);
    QCOMPARE(kept.st_mode & 07777, 0640u);
    QCOMPARE(kept.st_mtime, old.modtime);
    struct stat rewritten
    {
    };
    QVERIFY(::stat(path, &rewritten) == 0);
    QCOMPARE(rewritten.st_mode & 07777, 0640u);
    QCOMPARE(fileBytes(QFile::decodeName(path)), QByteArray("Spr\xE1vn\xEC\r\n"));
#endif
}

// A web page saved as a text in UTF-8 is no text to rewrite: --fix leaves it as it is.
void TestCheck::fixLeavesAWebPage()
{
    DataFolder folder;
    writeSoundFolder(folder);
    const QByteArray page =
        "<!DOCTYPE html>\r\n<html><body><p>Teorie \xC5\xA1kola</p></body></html>\r\n";
    folder.write("texty/teorie.txt", page);
    const QStringList before = filesUnder(folder.path());
    const CheckRun run = runCheck({QStringLiteral("--fix")}, folder.path());
    QCOMPARE(run.status, 1);
    QCOMPARE(fileBytes(folder.path() + "/texty/teorie.txt"), page);
    QCOMPARE(filesUnder(folder.path()), before);
    QVERIFY2(run.lines.filter(QStringLiteral("HTML document")).size() == 1,
             qPrintable(run.lines.join(u'\n')));
}

void TestCheck::fixWritesOnlyInTheFolder_data()
{
    // What stands in the folder: "link" to a text outside it, "folder link" for the folder
    // texty, or "copy" from an earlier run beside the text.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("text that is a link to a file outside")
        << "link"
        << "it is a link, and --fix never writes through a link, so save the file it leads to "
           "as Windows-1250 (Central European) yourself.";
    QTest::newRow("folder that is a link to a folder outside")
        << "folder link"
        << "its folder is a link to a place outside the data folder, and --fix writes nothing "
           "there, so save it as Windows-1250 (Central European) yourself.";
    QTest::newRow("copy of an earlier run in the way")
        << "copy"
        << "texty/teorie.txt.utf-8, a copy from an earlier run, is in the way, so move or "
           "delete that copy and run soravin-check --fix {typedfolder} again.";
}

void TestCheck::fixWritesOnlyInTheFolder()
{
    QFETCH(QString, change);
    QFETCH(QString, refusal);
#ifdef Q_OS_WIN
    if (change != "copy")
        QSKIP("symbolic links are a Linux case: on Windows they need a privilege that a school "
              "PC's user lacks");
#endif
    const QByteArray utf8("Spr\xC3\xA1vn\xC4\x9B\r\n");
    DataFolder outside;
    outside.write("texty/teorie.txt", utf8);
    DataFolder folder;
    writeSoundFolder(folder);
    const QString text = folder.path() + "/texty/teorie.txt";
    if (change == "link") {
        QVERIFY(QFile::remove(text));
        QVERIFY(QFile::link(outside.path() + "/texty/teorie.txt", text));
    } else if (change == "folder link") {
        for (const DataText &data : DataFiles::texts) {
            const QString name = localName(data.path);
            if (name != "texty/teorie.txt")
                outside.write(name, "A line.\r\n");
        }
        QVERIFY(QDir(folder.path() + "/texty").removeRecursively());
        QVERIFY(QFile::link(outside.path() + "/texty", folder.path() + "/texty"));
    } else {
        folder.write("texty/teorie.txt", utf8);
        folder.write("texty/teorie.txt.utf-8", "An older copy.\r\n");
    }
    const QStringList filesBefore = filesUnder(folder.path());
    const QStringList outsideBefore = filesUnder(outside.path());

    const CheckRun run = runCheck({QStringLiteral("--fix")}, folder.path());
    QCOMPARE(run.status, 1);
    const QString expected =
        "texty/teorie.txt: it is saved as UTF-8, so the learner sees \"Ăˇ\" in place of \"á\", "
        "and odd characters in place of every other letter with an accent; --fix left it as it "
        "was, for " +
        QString(refusal)
            .replace("{typedfolder}", shellWord(pathBytes(folder.path())))
            .replace("{folder}", folder.path());
    QVERIFY2(run.lines.contains(expected), qPrintable(run.lines.join(u'\n')));
    QCOMPARE(fileBytes(text), utf8);
    QCOMPARE(fileBytes(outside.path() + "/texty/teorie.txt"), utf8);
    QCOMPARE(filesUnder(folder.path()), filesBefore);
    QCOMPARE(filesUnder(outside.path()), outsideBefore);
}

void TestCheck::fixThatFailsLeavesNothing_data()
{
    // What may not be written: the "folder" of the text or the "text" itself.
    QTest::addColumn<QString>("readOnly");
    QTest::newRow("folder that may not be written") << "texty";
    QTest::newRow("text that may not be written") << "texty/teorie.txt";
}

void TestCheck::fixThatFailsLeavesNothing()
{
    QFETCH(QString, readOnly);
    if (skipAsRoot())
        QSKIP("root writes in any folder; run as a normal user by normal_user.sh");
    DataFolder folder;
    writeSoundFolder(folder);
    const QByteArray utf8("Spr\xC3\xA1vn\xC4\x9B\r\n");
    folder.write("texty/teorie.txt", utf8);
#ifdef Q_OS_WIN
    // Windows' own form: the read-only attribute of the text. A folder's read-only attribute
    // keeps nothing from being written in it.
    if (readOnly == "texty")
        QSKIP("a folder that may not be written in takes Windows rights, which Wine does not "
              "keep; the read-only text stands for it");
    const std::wstring wide =
        QDir::toNativeSeparators(folder.path() + u'/' + readOnly).toStdWString();
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    QVERIFY(attributes != INVALID_FILE_ATTRIBUTES);
    QVERIFY(SetFileAttributesW(wide.c_str(), attributes | FILE_ATTRIBUTE_READONLY));
    const QStringList filesBefore = filesUnder(folder.path());
    const CheckRun run = runCheck({QStringLiteral("--fix")}, folder.path());
    QVERIFY(SetFileAttributesW(wide.c_str(), attributes));
    const QString denied = systemErrorText(ERROR_ACCESS_DENIED);
#else
    const QByteArray path = QFile::encodeName(folder.path() + u'/' + readOnly);
    struct stat before
    {
    };
    QVERIFY(::stat(path.constData(), &before) == 0);
    QVERIFY(::chmod(path.constData(), before.st_mode & 0555) == 0);
    const QStringList filesBefore = filesUnder(folder.path());

    const CheckRun run = runCheck({QStringLiteral("--fix")}, folder.path());
    QVERIFY(::chmod(path.constData(), before.st_mode) == 0);
    const QString denied = QStringLiteral("Permission denied");
#endif
    QCOMPARE(run.status, 1);
    QVERIFY2(run.lines.contains(
                 "texty/teorie.txt: it is saved as UTF-8, so the learner sees \"Ăˇ\" in place "
                 "of \"á\", and odd characters in place of every other letter with an accent; "
                 "--fix left it as it was, for it could not be written (" +
                 denied +
                 "), so save it "
                 "as Windows-1250 (Central European) yourself."),
             qPrintable(run.lines.join(u'\n')));
    QCOMPARE(filesUnder(folder.path()), filesBefore);
    QCOMPARE(fileBytes(folder.path() + "/texty/teorie.txt"), utf8);
    // Nothing is in the way of the next run once it may be written.
    const CheckRun again = runCheck({QStringLiteral("--fix")}, folder.path());
    QCOMPARE(again.status, 0);
}

void TestCheck::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    // Lines the output must hold, on standard output for status 0, else on standard error.
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("help")
        << QStringList{"--help"} << 0
        << QStringList{"usage: soravin-check [--fix | --timings] [--] [FOLDER]",
                       "Checks a Soravin data folder (the current folder when none is given) "
                       "the way the",
                       "The sample data folder that comes with the program is "
                       "" SORAVIN_INSTALLED_SAMPLE_DATA,
                       "Exit status:",
                       "  0  every file will show as meant",
                       "  1  at least one line needs the teacher's attention",
                       "  2  the folder cannot be read, the command line is wrong, or the report "
                       "could"};
    QTest::newRow("unknown option")
        << QStringList{"--frobnicate"} << 2
        << QStringList{"soravin-check: there is no option --frobnicate.",
                       "usage: soravin-check [--fix | --timings] [--] [FOLDER]"};
    QTest::newRow("folder after the end of the options")
        << QStringList{"--", "--fix"} << 2
        << QStringList{QStringLiteral("soravin-check: cannot read the folder --fix: ") +
#ifdef Q_OS_WIN
                       systemErrorText(3)};
#else
                       systemErrorText(ENOENT)};
#endif
    QTest::newRow("--fix with --timings")
        << QStringList{"--fix", "--timings"} << 2
        << QStringList{"soravin-check: --fix and --timings do not go together; run "
                       "soravin-check --fix first, then --timings.",
                       "usage: soravin-check [--fix | --timings] [--] [FOLDER]"};
    QTest::newRow("--timings with --fix")
        << QStringList{"--timings", "--fix", "."} << 2
        << QStringList{"soravin-check: --fix and --timings do not go together; run "
                       "soravin-check --fix first, then --timings."};
    QTest::newRow("two folders")
        << QStringList{"one", "two"} << 2
        << QStringList{"soravin-check: give one folder only, not both one and two.",
                       "usage: soravin-check [--fix | --timings] [--] [FOLDER]"};
}

void TestCheck::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, lines);
    QProcess process;
    process.start(checkProgram(), arguments);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), status);
#ifdef Q_OS_WIN
    // A Windows program's lines end with CR LF.
    const QStringList output = QString::fromUtf8(status == 0 ? process.readAllStandardOutput()
                                                             : process.readAllStandardError())
                                   .remove(u'\r')
                                   .split(u'\n');
#else
    const QStringList output = QString::fromUtf8(status == 0 ? process.readAllStandardOutput()
                                                             : process.readAllStandardError())
                                   .split(u'\n');
#endif
    for (const QString &line : lines)
        QVERIFY2(output.contains(line), qPrintable(line + "\n--\n" + output.join(u'\n')));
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

void TestCheck::encodingCorpus_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The words of the check that name the encoding; empty for a text that shows as meant.
    QTest::addColumn<QString>("named");
    const QHash<QString, QString> words{
        {"UTF-8", "it is saved as UTF-8, so "},
        {"UTF-16", "it is saved as Unicode (UTF-16)"},
        {"UTF-32", "it is saved as Unicode (UTF-32)"},
        {"ISO-8859-2", "it seems to be saved as ISO-8859-2 (Latin-2), not Windows-1250"},
        {"Windows-1252", "it seems to be saved as Windows-1252 (Western European), not "},
        {"Mac Central European", "it seems to be saved as Mac Central European, not "},
        {"CP852", "it seems to be saved as CP852 (DOS Latin-2), not "},
        {"KOI8-R", "it seems to be saved as KOI8-R (Russian), not "},
        {"lines", " pasted in from "},
        {"RTF", "it is an RTF document, not plain text"}};
    for (const EncodingCorpus::Case &text : EncodingCorpus::cases()) {
        QTest::newRow(qPrintable(text.name))
            << text.bytes
            << (text.expected == QLatin1String("Windows-1250") ? QString()
                                                               : words.value(text.expected));
    }
}

// The texts of the corpus, each in place of one text of a folder that is right otherwise: a
// right Windows-1250 text passes, and every other is named by its encoding.
void TestCheck::encodingCorpus()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, named);
    QVERIFY(!bytes.isEmpty());
    DataFolder folder;
    writeSoundFolder(folder);
    folder.write("texty/teorie.txt", bytes);
    const CheckRun run = runCheck({}, folder.path());
    const QStringList said = run.lines.filter(QRegularExpression("\\Atexty/teorie\\.txt: "));
    if (named.isEmpty()) {
        QVERIFY2(said.isEmpty(), qPrintable(said.join(u'\n')));
        QCOMPARE(run.status, 0);
        return;
    }
    QCOMPARE(run.status, 1);
    QVERIFY2(said.size() == 1 && said.first().contains(named), qPrintable(said.join(u'\n')));
}

void TestCheck::fixReportsTheFolderAsItLeavesIt()
{
    // The first text is a link to a later one that --fix rewrites in the same run.
#ifdef Q_OS_WIN
    QSKIP("symbolic links are a Linux case: on Windows they need a privilege that a school PC's "
          "user lacks");
#endif
    DataFolder folder;
    writeSoundFolder(folder);
    folder.write("texty/results3.txt", "Spr\xC3\xA1vn\xC4\x9B\r\n");
    const QString text = folder.path() + "/texty/teorie.txt";
    QVERIFY(QFile::remove(text));
    QVERIFY(QFile::link("results3.txt", text));

    const CheckRun run = runCheck({QStringLiteral("--fix")}, folder.path());
    QVERIFY2(run.status == 0, qPrintable(run.lines.join(u'\n')));
    QCOMPARE(run.lines.filter(QStringLiteral("texty/")),
             QStringList{"texty/results3.txt: it was saved as UTF-8 and is now rewritten in "
                         "Windows-1250, and the original is kept as texty/results3.txt.utf-8."});
    QCOMPARE(fileBytes(text), QByteArray("Spr\xE1vn\xEC\r\n"));
}

void TestCheck::fixOfferedOnlyWhereItActs()
{
    // A text that is a link to one outside the folder: --fix would leave it.
#ifdef Q_OS_WIN
    QSKIP("symbolic links are a Linux case: on Windows they need a privilege that a school PC's "
          "user lacks");
#endif
    DataFolder outside;
    outside.write("teorie.txt", "Spr\xC3\xA1vn\xC4\x9B\r\n");
    DataFolder folder;
    writeSoundFolder(folder);
    const QString text = folder.path() + "/texty/teorie.txt";
    QVERIFY(QFile::remove(text));
    QVERIFY(QFile::link(outside.path() + "/teorie.txt", text));

    const CheckRun run = runCheck({}, folder.path());
    QCOMPARE(run.status, 1);
    QVERIFY2(run.lines.contains(
                 "texty/teorie.txt: it is saved as UTF-8, so the learner sees \"Ăˇ\" in place "
                 "of \"á\", and odd characters in place of every other letter with an accent; "
                 "save the file it leads to as Windows-1250 (Central European) yourself."),
             qPrintable(run.lines.join(u'\n')));
}

void TestCheck::reportThatCannotBeWritten_data()
{
    // Where the report goes: a "full" device, or a "closed pipe" with SIGPIPE ignored, or
    // with SIGPIPE as a shell leaves it ("closed pipe, signalled"), as in soravin-check | head.
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("full device") << "full" << QStringList();
    QTest::newRow("closed pipe") << "closed pipe" << QStringList();
    QTest::newRow("closed pipe, signalled") << "closed pipe, signalled" << QStringList();
    QTest::newRow("help to a full device") << "full" << QStringList{"--help"};
    QTest::newRow("help to a closed pipe, signalled")
        << "closed pipe, signalled" << QStringList{"--help"};
}

void TestCheck::reportThatCannotBeWritten()
{
    QFETCH(QString, output);
#ifdef Q_OS_WIN
    QSKIP("a full device and SIGPIPE are Linux cases: Windows has neither");
#else
    QFETCH(QStringList, arguments);
    DataFolder folder;
    writeSoundFolder(folder);
    QProcess process;
    process.setWorkingDirectory(folder.path());
    int pipeEnds[2] = {-1, -1};
    if (output == "full") {
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
    } else {
        QVERIFY(::pipe(pipeEnds) == 0);
        ::close(pipeEnds[0]);
        const int writeEnd = pipeEnds[1];
        const bool ignored = output == "closed pipe";
        process.setChildProcessModifier([writeEnd, ignored] {
            ::signal(SIGPIPE, ignored ? SIG_IGN : SIG_DFL);
            ::dup2(writeEnd, STDOUT_FILENO);
        });
    }
    process.start(checkProgram(), arguments);
    const bool finished = process.waitForFinished(60000);
    if (pipeEnds[1] >= 0)
        ::close(pipeEnds[1]);
    QVERIFY(finished);
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 2);
    QVERIFY2(QString::fromUtf8(process.readAllStandardError())
                 .startsWith(QStringLiteral("soravin-check: the report could not be written: ")),
             "no message on standard error");
#endif
}

void TestCheck::writesNothingOutsideTheFolder()
{
    // Without a session's runtime folder, Qt would make one in the temporary folder.
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    DataFolder folder;
    writeSoundFolder(folder);
    QProcess process;
    process.setWorkingDirectory(folder.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    process.setProcessEnvironment(environment);
    process.start(checkProgram(), {});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(
        QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList());
}

void TestCheck::suggestedCommandsPasteIntoAShell()
{
#ifdef Q_OS_WIN
    QSKIP("a folder's name with a line break and a byte that is no UTF-8, pasted into bash, is "
          "a Linux case: Windows' names are Unicode and hold no line break");
#else
    // A folder whose name holds a line break and a byte that is no UTF-8.
    QTemporaryDir parent;
    QVERIFY(parent.isValid());
    const QByteArray name = QFile::encodeName(parent.path()) + "/Czech\ntexts \xE8"
                                                               "esky";
    DataFolder folder;
    writeSoundFolder(folder);
    folder.write("texty/teorie.txt", "Spr\xC3\xA1vn\xC4\x9B\r\n");
    // Qt's strings would not keep the name's bytes: the folder is moved there by them, and
    // back when the check has run.
    const QByteArray made = QFile::encodeName(folder.path());
    QVERIFY(::rename(made.constData(), name.constData()) == 0);
    const auto moveBack = qScopeGuard([&] { ::rename(name.constData(), made.constData()); });

    // Run in the folder, entered by its bytes: a command line of Qt's strings would not keep
    // them.
    QProcess process;
    process.setChildProcessModifier([name] {
        if (::chdir(name.constData()) != 0)
            ::_exit(127);
    });
    process.start(checkProgram(), {});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 1);
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    const auto suggestion = std::find_if(lines.begin(), lines.end(), [](const QByteArray &line) {
        return line.startsWith("texty/teorie.txt: ");
    });
    QVERIFY(suggestion != lines.end());
    const qsizetype at = suggestion->indexOf("soravin-check --fix ");
    QVERIFY2(at > 0 && suggestion->endsWith('.'), suggestion->constData());
    const QByteArray word = suggestion->sliced(at + 20).chopped(1);
    // The word, pasted into a shell, is the folder's name byte for byte.
    QProcess shell;
    shell.start(QStringLiteral("/bin/bash"),
                {QStringLiteral("-c"), QStringLiteral("printf %s ") + QString::fromUtf8(word)});
    QVERIFY(shell.waitForFinished(10000));
    QCOMPARE(shell.readAllStandardOutput(), name);
#endif
}

void TestCheck::notADataFolder_data()
{
    // Where the check runs, in a folder that holds a data folder "data": "empty" beside it,
    // in its "texty", or in the folder "above" it.
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("advice");
    QTest::newRow("empty folder")
        << "empty"
        << "run soravin-check in the folder that holds them, or copy the program's sample "
           "data folder (" SORAVIN_INSTALLED_SAMPLE_DATA " once the program is installed) to "
           "make one.";
    QTest::newRow("the folder texty of a data folder")
        << "data/texty"
        << "the data folder seems to be {top}/data, so run soravin-check {top}/data.";
    QTest::newRow("the folder above a data folder")
        << "."
        << "the data folder seems to be {top}/data, so run soravin-check {top}/data.";
}

// A folder that is no data folder is said once, not as twenty missing files.
void TestCheck::notADataFolder()
{
    QFETCH(QString, where);
    QFETCH(QString, advice);
    QTemporaryDir top;
    QVERIFY(top.isValid());
    const QString data = top.path() + QStringLiteral("/data");
    QVERIFY(QDir().mkpath(top.path() + QStringLiteral("/empty")));
    QVERIFY(QDir().mkpath(data));
    for (const DataText &text : DataFiles::texts) {
        const QString name = data + u'/' + localName(text.path);
        QVERIFY(QDir().mkpath(QFileInfo(name).path()));
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("A line.\r\n");
    }
    const QString here = QDir::cleanPath(top.path() + u'/' + where);
    const CheckRun run = runCheck({}, here);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.lines,
             (QStringList{here +
                              ": none of the program's files is here (it has no folder texty "
                              "and no folder poslech), so this is no data folder; " +
                              QString(advice).replace("{top}", top.path()),
                          "1 of the lines above needs your attention (20 files checked)."}));
}

void TestCheck::timings_data()
{
    QTest::addColumn<QByteArray>("timings");
    // The line the check prints, as a pattern in which {folder} stands for the data folder;
    // empty when the folder passes.
    QTest::addColumn<QString>("line");
    // The recording's length, a tone made by sox.
    QTest::addColumn<int>("recordingSeconds");

    const QByteArray matching = "WEBVTT\n\n00:01.000 --> 00:02.000\nOne sentence here.\n\n"
                                "00:03.000 --> 00:04.000\nTwo sentence there.\n\n"
                                "00:05.000 --> 00:06.000\nThree!\n";
    const QString unlit = QStringLiteral("the learner sees no sentence of the transcript lit while "
                                         "the recording plays; delete it and make the timings "
                                         "again with soravin-check --timings {folder}\\.");
    QTest::newRow("no timings: as ever") << QByteArray() << QString() << 8;
    QTest::newRow("timings of every sentence") << matching << QString() << 8;
    QTest::newRow("empty file")
        << QByteArray() + ""
        << "poslech/audio\\.vtt: it is not a WebVTT file of timings \\(line 1 "
           "is not as WebVTT writes it\\), so " +
               unlit
        << 8;
    QTest::newRow("subtitles of another kind")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nOne sentence here.\n")
        << "poslech/audio\\.vtt: it is not a WebVTT file of timings \\(line 1 is not as WebVTT "
           "writes it\\), so " +
               unlit
        << 8;
    QTest::newRow("times backwards")
        << QByteArray("WEBVTT\n\n00:03.000 --> 00:04.000\nTwo sentence there.\n\n"
                      "00:01.000 --> 00:02.000\nOne sentence here.\n")
        << "poslech/audio\\.vtt: its times go backwards at line 6, so " + unlit << 8;
    QTest::newRow("no cues") << QByteArray("WEBVTT\n")
                             << "poslech/audio\\.vtt: it holds no timed sentence, so " + unlit << 8;
    QTest::newRow("past the recording's end")
        << matching + "\n59:00.000 --> 59:01.000\nThree!\n"
        << QStringLiteral("poslech/audio\\.vtt: 1 of its 4 sentences start after the recording's "
                          "end \\([0-9]+:[0-9]{2}\\), so the learner never sees them lit; these "
                          "timings are for another recording: delete it and make the timings "
                          "again with soravin-check --timings {folder}\\.")
        << 8;
    QTest::newRow("a sentence not in the transcript")
        << QByteArray(matching).replace("Two sentence there.", "Two sentences there.")
        << QStringLiteral("poslech/audio\\.vtt: 1 of its 3 sentences are not found in the "
                          "transcript \\(the first: \"Two sentences there\\.\"\\), so the learner "
                          "sees them not lit while the recording plays; correct their words in "
                          "the timings to match the transcript, or delete it and make the "
                          "timings again with soravin-check --timings {folder}\\.")
        << 8;
    QTest::newRow("a transcript changed since")
        << QByteArray(matching).replace("One", "Una").replace("Two", "Dos")
        << QStringLiteral("poslech/audio\\.vtt: only 1 of its 3 sentences are found in the "
                          "transcript texty/Listening/ListeningText\\.txt, which was changed "
                          "since the timings were made, so the learner sees most sentences not "
                          "lit while the recording plays; delete it and make the timings again "
                          "with soravin-check --timings {folder}\\.")
        << 8;
    // Old timings left with a new recording of the transcript: their sentences end long before
    // the recording does, or after it.
    QTest::newRow("sentences ending long before the recording's end")
        << matching
        << QStringLiteral("poslech/audio\\.vtt: its last sentence ends at 0:06, long before the "
                          "recording's end \\(1:00\\), so the learner sees the sentences lit at "
                          "the wrong times; these timings are for another recording: delete it "
                          "and make the timings again with soravin-check --timings {folder}\\.")
        << 60;
    QTest::newRow("the sample's timings with a longer recording")
        << sampleBytes(QStringLiteral("poslech/audio.vtt"))
        << QStringLiteral("poslech/audio\\.vtt: its last sentence ends at 3:26, long before the "
                          "recording's end \\(4:08\\), so the learner sees the sentences lit at "
                          "the wrong times; these timings are for another recording: delete it "
                          "and make the timings again with soravin-check --timings {folder}\\.")
        << 248;
    QTest::newRow("a sentence ending after the recording's end")
        << matching + "\n00:07.000 --> 00:12.000\nThree!\n"
        << QStringLiteral("poslech/audio\\.vtt: its last sentence ends at 0:12, after the "
                          "recording's end \\(0:08\\), so the learner sees the sentences lit at "
                          "the wrong times; these timings are for another recording: delete it "
                          "and make the timings again with soravin-check --timings {folder}\\.")
        << 8;
}

void TestCheck::timings()
{
    QFETCH(QByteArray, timings);
    QFETCH(QString, line);
    QFETCH(int, recordingSeconds);

    DataFolder folder;
    writeSoundFolder(folder);
#ifdef Q_OS_WIN
    QSKIP("the rows' recordings of their own lengths are made by sox, a program of the Linux "
          "machine the Windows tests run on, which cannot write to the test's Windows paths");
#endif
    // A tone of the row's length in place of the sample recording, so that the timings and the
    // recording end together unless the row says otherwise.
    QProcess sox;
    sox.start(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", "-t", "mp3",
                                      folder.path() + QStringLiteral("/poslech/audio.mp3"), "synth",
                                      QString::number(recordingSeconds), "sine", "440"});
    QVERIFY2(sox.waitForFinished(60000) && sox.exitCode() == 0,
             sox.readAllStandardError().constData());
    folder.write(localName(DataFiles::transcript.path),
                 "A Title\r\n\r\nTEREZA: One sentence here. Two sentence\r\nthere.\r\n"
                 "PRESENTER: Three!\r\n");
    if (!timings.isEmpty() || QByteArray(QTest::currentDataTag()) == "empty file")
        folder.write("poslech/audio.vtt", timings);

    const CheckRun run = runCheck({}, folder.path());
    QVERIFY2(!run.lines.isEmpty(), qPrintable(run.errors));
    if (line.isEmpty()) {
        QCOMPARE(run.status, 0);
        QCOMPARE(run.lines.last(), timings.isEmpty() ? allShow : allShowWithTimings);
        return;
    }
    QCOMPARE(run.status, 1);
    // The timings are counted among the files checked.
    QVERIFY2(run.lines.last().endsWith(QStringLiteral("(21 files checked).")),
             qPrintable(run.lines.last()));
    line.replace(QStringLiteral("{typedfolder}"),
                 QRegularExpression::escape(shellWord(pathBytes(folder.path()))));
    line.replace(QStringLiteral("{folder}"), QRegularExpression::escape(folder.path()));
    const QRegularExpression expected(QStringLiteral("\\A") + line + QStringLiteral("\\z"));
    const QStringList problems = run.lines.filter(QStringLiteral("poslech/audio.vtt"));
    QCOMPARE(problems.size(), 1);
    QVERIFY2(expected.match(problems.front()).hasMatch(), qPrintable(problems.front()));
}

// Sentences placed by the words a recogniser heard, with their times in ms.
void TestCheck::sentencesTimedByWhatWasHeard_data()
{
    QTest::addColumn<QStringList>("sentences");
    QTest::addColumn<QString>("heard");
    QTest::addColumn<QStringList>("cues"); // "start end", one for each sentence placed
    // Whether each placed sentence's start was guessed ("1") or heard ("0").
    QTest::addColumn<QString>("guessed");

    const QStringList three{"Hello there.", "How old are you?", "Fine."};
    QTest::newRow("every word heard")
        << three
        << "hello 1000 1300, there 1300 1700, how 2500 2700, old 2700 2900, are 2900 3000, "
           "you 3000 3300, fine 4000 4400"
        << QStringList{"850 1700", "2350 3300", "3850 4400"} << "0 0 0";
    QTest::newRow("its first word heard as another")
        << three
        << "hello 1000 1300, there 1300 1700, hello 2500 2700, old 2700 2900, are 2900 3000, "
           "you 3000 3300, fine 4000 4400"
        << QStringList{"850 1700", "2350 3300", "3850 4400"} << "0 0 0";
    QTest::newRow("its first word not heard: the time of its letters")
        << three
        << "hello 1000 1300, there 1300 1700, um 1800 2000, old 2700 2900, are 2900 3000, "
           "you 3000 3300, fine 4000 4400"
        << QStringList{"850 1700", "2310 3300", "3850 4400"} << "0 1 0";
    QTest::newRow("a sentence heard as other words, after the longest pause")
        << three
        << "hello 1000 1300, there 1300 1700, how 2500 2700, old 2700 2900, are 2900 3000, "
           "you 3000 3300, um 3550 3650, mine 4000 4200, do 4200 4400"
        << QStringList{"850 1700", "2350 3300", "3850 4400"} << "0 0 1";
    QTest::newRow("a sentence heard as other words, before one whose first word was")
        << QStringList{"Hello there.", "Fine.", "How old are you?"}
        << "hello 1000 1300, there 1300 1700, mine 2500 2700, hat 3600 3700, old 3700 3900, "
           "are 3900 4000, you 4000 4300"
        << QStringList{"850 1700", "2350 2700", "3450 4300"} << "0 1 0";
    QTest::newRow("a sentence not heard at all, in the middle of the silence")
        << QStringList{"Hello there.", "Fine.", "How old are you?"}
        << "hello 1000 1300, there 1300 1700, how 3000 3200, old 3200 3400, are 3400 3500, "
           "you 3500 3800"
        << QStringList{"850 1700", "2200 2500", "2850 3800"} << "0 1 0";
    QTest::newRow("the last sentence not heard at all, by its length")
        << three
        << "hello 1000 1300, there 1300 1700, how 2500 2700, old 2700 2900, are 2900 3000, "
           "you 3000 3300"
        << QStringList{"850 1700", "2350 3300", "3300 3600"} << "0 0 1";
    QTest::newRow("a sentence with no room left out")
        << QStringList{"Hello there.", "Fine.", "How old are you?"}
        << "hello 1000 1300, there 1300 1700, how 1750 1900, old 1900 2000, are 2000 2100, "
           "you 2100 2300"
        << QStringList{"850 1700", "1700 2300"} << "0 0";
}

void TestCheck::sentencesTimedByWhatWasHeard()
{
    QFETCH(QStringList, sentences);
    QFETCH(QString, heard);
    QFETCH(QStringList, cues);
    QFETCH(QString, guessed);
    QStringList placed;
    for (const TCue &cue : timeSentences(sentences, heardWords(heard)))
        placed += QStringLiteral("%1 %2").arg(cue.startMs).arg(cue.endMs);
    QCOMPARE(placed, cues);
    const TAlignment alignment = alignSentences(sentences, heardWords(heard));
    QStringList starts;
    for (const bool uncertain : alignment.uncertain)
        starts += uncertain ? QStringLiteral("1") : QStringLiteral("0");
    QCOMPARE(starts.join(u' '), guessed);
}

// How much of what was heard follows the transcript: the words matched in its order, and those
// of them heard next to their neighbour in the transcript, which a recording of another text,
// heard as the transcript's words, has few of.
void TestCheck::alignmentGround_data()
{
    QTest::addColumn<QStringList>("sentences");
    QTest::addColumn<QString>("heard"); // the words, one after another
    QTest::addColumn<int>("matched");
    QTest::addColumn<int>("inRuns");

    const QStringList two{"The school year starts in August.", "Classes end at three."};
    QTest::newRow("every word, in order") << two
                                          << "the school year starts in august classes "
                                             "end at three"
                                          << 10 << 10;
    QTest::newRow("nothing heard") << two << "" << 0 << 0;
    QTest::newRow("the first sentence only") << two << "the school year starts in august" << 6 << 6;
    QTest::newRow("a word missed in each")
        << two << "the school starts in august classes at three" << 8 << 8;
    // Another text heard as the transcript's words: they match here and there, seldom two of
    // them in a row.
    QTest::newRow("the words out of order")
        << two << "three the in end school classes at year august starts" << 4 << 0;
    QTest::newRow("the sentences swapped")
        << two << "classes end at three the school year starts in august" << 6 << 6;
}

void TestCheck::alignmentGround()
{
    QFETCH(QStringList, sentences);
    QFETCH(QString, heard);
    QFETCH(int, matched);
    QFETCH(int, inRuns);
    QList<THeardWord> words;
    qint64 at = 0;
    for (const QString &word : heard.split(u' ', Qt::SkipEmptyParts)) {
        words += THeardWord{word, at, at + 300};
        at += 400;
    }
    const TAlignment alignment = alignSentences(sentences, words);
    QCOMPARE(alignment.transcriptWords, qsizetype(10));
    QCOMPARE(alignment.wordsMatched, qsizetype(matched));
    QCOMPARE(alignment.wordsInRuns, qsizetype(inRuns));
}

// The language model of a transcript is one: after any words it knows, the chances of the
// next word (by its back-off where the words were not seen) add up to one, and it has the
// words it was given, no others.
void TestCheck::transcriptModelIsAProbability_data()
{
    QTest::addColumn<QStringList>("sentences");
    QTest::addColumn<QStringList>("unknown"); // words left out

    QTest::newRow("one sentence") << QStringList{"Hello there."} << QStringList();
    QTest::newRow("words again and again")
        << QStringList{"The cat saw the cat.", "The dog saw the cat!", "A cat?", "Cat."}
        << QStringList();
    QTest::newRow("a word left out")
        << QStringList{"Tereza saw the cat.", "The cat saw Tereza."} << QStringList{"tereza"};
    QTest::newRow("the sample transcript")
        << transcriptSentences(
               decodeCp1250(sampleBytes(QStringLiteral("texty/Listening/ListeningText.txt"))))
        << QStringList{"tereza", "homeroom"};
}

void TestCheck::transcriptModelIsAProbability()
{
    QFETCH(QStringList, sentences);
    QFETCH(QStringList, unknown);
    QStringList known;
    for (const QString &sentence : sentences) {
        for (const QString &word : spokenWords(sentence)) {
            if (!unknown.contains(word) && !known.contains(word))
                known += word;
        }
    }
    const QByteArray arpa = transcriptLanguageModel(sentences, known);

    // The file read back: log10 chances and back-off weights by the words before.
    QHash<QString, double> chance;
    QHash<QString, double> backOff;
    QList<int> announced;
    QList<int> counted;
    int order = 0;
    bool ended = false;
    for (const QByteArray &bytes : arpa.split('\n')) {
        const QString line = QString::fromUtf8(bytes);
        if (line.startsWith(QStringLiteral("ngram "))) {
            announced += line.section(u'=', 1).toInt();
        } else if (line.endsWith(QStringLiteral("-grams:"))) {
            order = line.mid(1, line.indexOf(u'-') - 1).toInt();
            counted += 0;
            QCOMPARE(order, counted.size());
        } else if (line == QStringLiteral("\\end\\")) {
            ended = true;
        } else if (order > 0 && !line.isEmpty()) {
            QStringList fields = line.split(u' ');
            QVERIFY2(fields.size() == order + 1 || fields.size() == order + 2, qPrintable(line));
            const QString gram = fields.mid(1, order).join(u' ');
            chance.insert(gram, fields[0].toDouble());
            if (fields.size() == order + 2)
                backOff.insert(gram, fields.last().toDouble());
            ++counted.last();
        }
    }
    QVERIFY(ended);
    QCOMPARE(counted, announced);
    QCOMPARE(counted.size(), 3);

    QStringList vocabulary = known;
    vocabulary += QStringLiteral("</s>");
    for (const QString &word : std::as_const(vocabulary))
        QVERIFY2(chance.contains(word), qPrintable(word));
    QCOMPARE(chance.size() - counted[1] - counted[2], vocabulary.size() + 1); // and "<s>"
    for (const QString &gram : chance.keys()) {
        for (const QString &word : gram.split(u' '))
            QVERIFY2(word == u"<s>" || vocabulary.contains(word), qPrintable(gram));
    }
    // log10 P(word | history) by back-off.
    std::function<double(const QStringList &, const QString &)> logChance =
        [&](const QStringList &history, const QString &word) -> double {
        const QString gram = (history + QStringList{word}).join(u' ');
        if (chance.contains(gram))
            return chance.value(gram);
        if (history.isEmpty())
            return -99;
        return backOff.value(history.join(u' '), 0.0) + logChance(history.mid(1), word);
    };
    QList<QStringList> histories{{}};
    for (const QString &gram : chance.keys()) {
        if (backOff.contains(gram))
            histories += gram.split(u' ');
    }
    QVERIFY(histories.size() > vocabulary.size());
    for (const QStringList &history : std::as_const(histories)) {
        double sum = 0;
        for (const QString &word : std::as_const(vocabulary))
            sum += std::pow(10.0, logChance(history, word));
        QVERIFY2(std::abs(sum - 1) < 2e-3,
                 qPrintable(history.join(u' ') + QStringLiteral(": ") + QString::number(sum)));
    }
}

// --timings on a recording with exact timings: made where none are, never over a file that is
// there, and the sentences' starts near enough to the exact ones. The sample's own recording
// and its exact timings, and the same transcript read by espeak-ng's voices, faster.
void TestCheck::timingsFromTheRecording_data()
{
    QTest::addColumn<QStringList>("espeakVoices"); // none: the sample's recording
    QTest::addColumn<int>("wordsPerMinute");
    QTest::addColumn<int>("percentNear"); // of the sentences, within 0.5 s of the exact start

    QTest::newRow("sample recording") << QStringList() << 0 << 95;
    QTest::newRow("espeak-ng, faster") << QStringList{"en-us+m3", "en-us+f2"} << 190 << 90;
}

void TestCheck::timingsFromTheRecording()
{
    QFETCH(QStringList, espeakVoices);
    QFETCH(int, wordsPerMinute);
    QFETCH(int, percentNear);
    if (QStandardPaths::findExecutable(QStringLiteral("pocketsphinx_continuous")).isEmpty())
        QSKIP("PocketSphinx is not installed");
    DataFolder folder;
    folder.copySampleData();
    const QString timingsPath = folder.path() + QStringLiteral("/poslech/audio.vtt");
    QList<TCue> exact = readTimings(sampleBytes(QStringLiteral("poslech/audio.vtt"))).cues;
    if (!espeakVoices.isEmpty()) {
        if (QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty())
            QSKIP("espeak-ng or sox is not installed");
        const MadeRecording made = espeakRecording(espeakVoices, wordsPerMinute);
        QVERIFY(!made.mp3.isEmpty());
        QCOMPARE(made.cues.size(), exact.size());
        exact = made.cues;
        folder.write(QStringLiteral("poslech/audio.mp3"), made.mp3);
        folder.write(QStringLiteral("poslech/audio.vtt"), webVtt(exact));
    }
    const QByteArray exactBytes = fileBytes(timingsPath);

    const CheckRun refused = runCheck({QStringLiteral("--timings")}, folder.path());
    QCOMPARE(refused.status, 1);
    QCOMPARE(refused.lines,
             QStringList{"poslech/audio.vtt: there are timings already, and --timings never "
                         "writes over them; delete the file first to make them again."});
    QCOMPARE(fileBytes(timingsPath), exactBytes);

    QVERIFY(QFile::remove(timingsPath));
    QProcess process;
    process.setWorkingDirectory(folder.path());
    process.start(QStringLiteral(SORAVIN_CHECK), {QStringLiteral("--timings")});
    QVERIFY(process.waitForFinished(280000));
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    QCOMPARE(process.exitCode(), 0);
    qInfo().noquote() << output.trimmed();
    // What was written, then the sentences whose starts were guessed, if any, by their places.
    const QStringList said = output.split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(said.size() == 1 || said.size() == 2);
    if (said.size() == 2) {
        static const QRegularExpression guessed(QStringLiteral(
            "\\Aposlech/audio\\.vtt: the starts? of [0-9]+ sentences? (is|are) guessed, as "
            "(its|their) first words were not heard \\([0-9]+:[0-9]{2} \".+\"\\); play "));
        QVERIFY2(guessed.match(said[1]).hasMatch(), qPrintable(said[1]));
    }

    const TTimingsReading heard = readTimings(fileBytes(timingsPath));
    QCOMPARE(int(heard.error), int(TTimingsReading::NoError));
    QCOMPARE(heard.cues.size(), exact.size());
    qsizetype close = 0;
    for (qsizetype i = 0; i < exact.size(); ++i) {
        QCOMPARE(heard.cues[i].text, exact[i].text);
        if (std::abs(heard.cues[i].startMs - exact[i].startMs) <= 500)
            ++close;
    }
    qInfo("sentence starts within 0.5 s of the exact ones: %lld of %lld", qlonglong(close),
          qlonglong(exact.size()));
    // Fewer is a fault of the hearing or of the matching: the recogniser held to the
    // transcript places all but a sentence or two of these.
    QVERIFY(close * 100 >= exact.size() * percentNear);
    // The check then finds every sentence in the transcript.
    const CheckRun after = runCheck({}, folder.path());
    QCOMPARE(after.status, 0);
}

// --timings writes nothing where the timings would have no ground, and says why: a recording
// of another text, of half the transcript or of nothing heard, and a transcript that does not
// show as meant.
void TestCheck::timingsRefused_data()
{
    QTest::addColumn<QString>("recording"); // how it is made from the sample's
    QTest::addColumn<QString>("line");      // what --timings says, as a pattern

    const QString transcript = QStringLiteral("texty/Listening/ListeningText\\.txt");
    QTest::newRow("a recording of another text")
        << "another text"
        << "poslech/audio\\.mp3: of the [0-9]+ words heard in the recording, only [0-9]+ follow "
           "the transcript " +
               transcript +
               " in its order, so no timings are made; the recording must be of that "
               "transcript, read in its order\\.";
    QTest::newRow("a recording of half the transcript")
        << "half"
        << "poslech/audio\\.mp3: only [0-9]+ of the 468 words of the transcript " + transcript +
               " were heard in the recording, so no timings are made; the recording must be of "
               "that transcript, all of it, clear of noise\\.";
    QTest::newRow("a recording of silence")
        << "silence"
        << "poslech/audio\\.mp3: only 0 of the 468 words of the transcript " + transcript +
               " were heard in the recording, so no timings are made; the recording must be of "
               "that transcript, all of it, clear of noise\\.";
    QTest::newRow("a transcript saved as UTF-8")
        << "transcript in UTF-8"
        << transcript + ": the transcript is saved as UTF-8, not as the program reads it, so no "
                        "timings are made; run soravin-check to see how to mend it, then "
                        "--timings again\\.";
}

void TestCheck::timingsRefused()
{
    QFETCH(QString, recording);
    QFETCH(QString, line);
    if (QStandardPaths::findExecutable(QStringLiteral("pocketsphinx_continuous")).isEmpty())
        QSKIP("PocketSphinx is not installed");
    DataFolder folder;
    folder.copySampleData();
    QVERIFY(QFile::remove(folder.path() + QStringLiteral("/poslech/audio.vtt")));
    const QString mp3 = folder.path() + QStringLiteral("/poslech/audio.mp3");
    const auto sox = [](const QStringList &arguments) {
        QProcess process;
        process.start(QStringLiteral("sox"), arguments);
        return process.waitForFinished(120000) && process.exitCode() == 0;
    };
    if (recording == "another text") {
        // A reading text of the sample read by espeak-ng: the recogniser, held to the
        // transcript's words, hears them in another order.
        if (QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty())
            QSKIP("espeak-ng is not installed");
        const QString wave = folder.path() + QStringLiteral("/other.wav");
        QProcess speak;
        speak.start(QStringLiteral("espeak-ng"),
                    {"-v", "en-us", "-s", "170", "-w", wave,
                     decodeCp1250(sampleBytes(QStringLiteral("texty/reading/SchoolSystem.txt")))});
        QVERIFY(speak.waitForFinished(120000) && speak.exitCode() == 0);
        QVERIFY(QFile::remove(mp3));
        QVERIFY(sox({wave, "-r", "22050", mp3}));
        QVERIFY(QFile::remove(wave));
    } else if (recording == "half") {
        const QString whole = folder.path() + QStringLiteral("/whole.mp3");
        QVERIFY(QFile::rename(mp3, whole));
        QVERIFY(sox({whole, mp3, "trim", "0", "103"}));
        QVERIFY(QFile::remove(whole));
    } else if (recording == "silence") {
        QVERIFY(QFile::remove(mp3));
        QVERIFY(sox({"-n", "-r", "22050", "-c", "1", mp3, "synth", "60", "sine", "0", "vol", "0"}));
    } else if (recording == "transcript in UTF-8") {
        // The speakers' names with an accent, and typographic apostrophes.
        const QString text =
            decodeCp1250(sampleBytes(QStringLiteral("texty/Listening/ListeningText.txt")))
                .replace(QStringLiteral("Tereza"), QStringLiteral("Terezá"))
                .replace(u'\'', u'\u2019');
        folder.write(QStringLiteral("texty/Listening/ListeningText.txt"), text.toUtf8());
    }

    const CheckRun run = runCheck({QStringLiteral("--timings")}, folder.path());
    QCOMPARE(run.status, 1);
    QCOMPARE(run.lines.size(), 1);
    const QRegularExpression expected(QStringLiteral("\\A") + line + QStringLiteral("\\z"));
    QVERIFY2(expected.match(run.lines.front()).hasMatch(), qPrintable(run.lines.front()));
    QVERIFY(!QFileInfo::exists(folder.path() + QStringLiteral("/poslech/audio.vtt")));
}

// --timings interrupted while the recogniser listens (Ctrl-C, the terminal closed, a kill):
// the recogniser is stopped, nothing is written and no temporary file is left.
void TestCheck::timingsInterrupted_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("Ctrl-C") << int(SIGINT);
#ifdef SIGHUP
    QTest::newRow("the terminal closed") << int(SIGHUP);
#endif
    QTest::newRow("killed") << int(SIGTERM);
}

void TestCheck::timingsInterrupted()
{
    QFETCH(int, signal);
#ifdef Q_OS_WIN
    Q_UNUSED(signal);
    QSKIP("a signal sent by another process is a Linux case, and the recogniser a Linux program");
#else
    if (QStandardPaths::findExecutable(QStringLiteral("pocketsphinx_continuous")).isEmpty())
        QSKIP("PocketSphinx is not installed");
    DataFolder folder;
    folder.copySampleData();
    QVERIFY(QFile::remove(folder.path() + QStringLiteral("/poslech/audio.vtt")));
    QTemporaryDir temporary;
    QVERIFY2(temporary.isValid(), qPrintable(temporary.errorString()));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder.path());
    process.start(checkProgram(), {QStringLiteral("--timings")});
    QVERIFY(process.waitForStarted());
    // Interrupted once the recogniser's files are written, while it listens.
    const auto listening = [&temporary] {
        QDirIterator files(temporary.path(), {QStringLiteral("transcript.dict")}, QDir::Files,
                           QDirIterator::Subdirectories);
        return files.hasNext();
    };
    for (int tenth = 0; tenth < 600 && !listening() && process.state() == QProcess::Running;
         ++tenth)
        process.waitForFinished(100);
    QVERIFY2(listening(), "the recogniser's files were never written");
    QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()),
             QStringLiteral("soravin-check: interrupted, so no timings are made.\n"));
    QCOMPARE(
        QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList());
    QVERIFY(!QFileInfo::exists(folder.path() + QStringLiteral("/poslech/audio.vtt")));
#endif
}

QTEST_MAIN(TestCheck)
#include "tst_check.moc"
