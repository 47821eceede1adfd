// The data file loader: the reading rules, the error codes and messages, and what a panel
// holds after a load.
#include "common/textloader.h"
#include "testsupport.h"
#include "text/codepage.h"
#include "text/datapath.h"
#include "toolkit/controls.h"

#include <QDir>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTextCodec>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>

using Lines = QList<QByteArray>;
Q_DECLARE_METATYPE(Lines)

namespace {

Lines linesOf(const TStrings &document)
{
    Lines lines;
    for (qsizetype i = 0; i < document.count(); ++i)
        lines.append(document.line(i).toByteArray());
    return lines;
}

} // namespace

class TestLoader : public QObject
{
    Q_OBJECT
private slots:
    void codePageBytes_data();
    void codePageBytes();
    void codePageAgreesWithQtCodec();
    void readingRules_data();
    void readingRules();
    void truncatedReadDropsLineInProgress();
    void openErrors_data();
    void openErrors();
    void errorCodes_data();
    void errorCodes();
    void namesMatchIgnoringCase();
    void stepsOfAPath_data();
    void stepsOfAPath();
    void tooManyOpenFiles();
    void panelAfterLoad();
    void loadedPanelShowsFirstLine_data();
    void loadedPanelShowsFirstLine();
    void failedLoadEmptiesPanel();
    void panelShowsCodePage();
};

void TestLoader::readingRules_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Lines>("lines");

    const QByteArray longLine(1000, 'x');
    QTest::newRow("empty file") << QByteArray() << Lines{};
    QTest::newRow("CR LF, no final break") << QByteArray("a\r\nb") << Lines{"a", "b"};
    QTest::newRow("LF LF keeps empty line") << QByteArray("a\n\nb\n") << Lines{"a", "", "b"};
    QTest::newRow("lone CR dropped") << QByteArray("a\rb\n") << Lines{"ab"};
    QTest::newRow("lone CRs only: one line") << QByteArray("a\rb\rc\r") << Lines{"abc"};
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << Lines{"a", "b"};
    QTest::newRow("final break starts no line") << QByteArray("a\nb\n") << Lines{"a", "b"};
    QTest::newRow("only a break") << QByteArray("\r\n") << Lines{""};
    QTest::newRow("1000-byte line") << longLine + "\r\n" << Lines{longLine};
    const QByteArray hugeLine(3 << 20, 'y');
    QTest::newRow("line of megabytes") << "a\r\n" + hugeLine << Lines{"a", hugeLine};
    QTest::newRow("Ctrl-Z at line start ends text") << QByteArray("a\n\x1a"
                                                                  "b\n")
                                                    << Lines{"a"};
    QTest::newRow("Ctrl-Z at file start") << QByteArray("\x1a"
                                                        "abc\n")
                                          << Lines{};
    QTest::newRow("Ctrl-Z inside a line ends text") << QByteArray("ab\x1a"
                                                                  "cd\nef\n")
                                                    << Lines{"ab"};
    QTest::newRow("tabs and blanks stay") << QByteArray(" \ta b \n") << Lines{" \ta b "};
    QTest::newRow("byte-order mark stays")
        << QByteArray("\xEF\xBB\xBFp\xC5\x99\n") << Lines{"\xEF\xBB\xBFp\xC5\x99"};
    QTest::newRow("byte 0 and undefined codes stay")
        << QByteArray("a\0b\x81\x98\n", 6) << Lines{QByteArray("a\0b\x81\x98", 5)};
}

void TestLoader::readingRules()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Lines, lines);
    QCOMPARE(linesOf(splitDocumentLines(bytes)), lines);

    // The same bytes read from a file give the same lines.
    DataFolder folder;
    folder.write("texty/file.txt", bytes);
    InDataFolder in(folder.path());
    QCOMPARE(linesOf(readTextDocument("texty\\file.txt")), lines);
}

void TestLoader::truncatedReadDropsLineInProgress()
{
    QCOMPARE(linesOf(splitDocumentLines("a\r\nb\r\nhalf", false)), (Lines{"a", "b"}));
}

void TestLoader::openErrors_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing file") << QByteArray("texty\\missing.txt") << 2 << "File not found";
    QTest::newRow("missing folder") << QByteArray("nothing\\teorie.txt") << 3 << "Invalid filename";
    QTest::newRow("file in place of folder")
        << QByteArray("texty\\teorie.txt\\x.txt") << 3 << "Invalid filename";
    QTest::newRow("folder named like the file")
        << QByteArray("texty\\folder.txt") << 5 << "File access denied";
#ifdef Q_OS_WIN
    // Another program holds the file open and shares nothing: Windows' own code stands.
    QTest::newRow("file another program holds unshared")
        << QByteArray("texty\\held.txt") << 32 << "I/O error 32";
#else
    QTest::newRow("pipe in place of the file")
        << QByteArray("texty\\pipe.txt") << 5 << "File access denied";
    // Only as a normal user: root reads every file.
    QTest::newRow("file the user may not read")
        << QByteArray("texty\\secret.txt") << 5 << "File access denied";
#endif
}

void TestLoader::openErrors()
{
    QFETCH(QByteArray, path);
    QFETCH(int, code);
    QFETCH(QString, message);

    DataFolder folder;
    folder.write("texty/teorie.txt", "x\r\n");
    folder.makeFolder("texty/folder.txt");
#ifdef Q_OS_WIN
    folder.write("texty/held.txt", "x\r\n");
    const HANDLE held =
        CreateFileW(reinterpret_cast<const wchar_t *>(
                        QDir::toNativeSeparators(folder.path() + "/texty/held.txt").utf16()),
                    GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    QVERIFY(held != INVALID_HANDLE_VALUE);
    const auto release = qScopeGuard([held] { CloseHandle(held); });
#else
    QVERIFY(::mkfifo(QFile::encodeName(folder.path() + "/texty/pipe.txt").constData(), 0600) == 0);
    folder.write("texty/secret.txt", "x\r\n");
    QVERIFY(::chmod(QFile::encodeName(folder.path() + "/texty/secret.txt").constData(), 0) == 0);
    if (path == "texty\\secret.txt" && skipAsRoot())
        QSKIP("root reads every file; run as a normal user by normal_user.sh");
#endif
    InDataFolder in(folder.path());
    try {
        readTextDocument(path);
        QFAIL("no error raised");
    } catch (const EInOutError &error) {
        QCOMPARE(error.ErrorCode(), code);
        QCOMPARE(error.message(), message);
        // The learner's box shows it with a full stop.
        QCOMPARE(errorDisplayText(error.message()), message + u'.');
    }
}

void TestLoader::errorCodes_data()
{
    QTest::addColumn<int>("errnoValue");
    QTest::addColumn<QString>("message");

#ifdef Q_OS_WIN
    // Windows' codes are the program's own.
    QTest::newRow("refused") << int(ERROR_ACCESS_DENIED) << "File access denied";
    QTest::newRow("no more handles") << int(ERROR_TOO_MANY_OPEN_FILES) << "Too many open files";
    QTest::newRow("held by another program")
        << int(ERROR_SHARING_VIOLATION) << "I/O error 32";
    QTest::newRow("locked by another program") << int(ERROR_LOCK_VIOLATION) << "I/O error 33";
    QTest::newRow("network gone keeps its number")
        << int(ERROR_NETNAME_DELETED) << "I/O error 64";
#else
    QTest::newRow("refused") << EACCES << "File access denied";
    QTest::newRow("no more descriptors") << EMFILE << "Too many open files";
    QTest::newRow("system table full") << ENFILE << "Too many open files";
    QTest::newRow("device fault is no refusal") << EIO << "I/O error 1005";
    QTest::newRow("text busy") << ETXTBSY << QString("I/O error %1").arg(ETXTBSY);
    QTest::newRow("network down keeps its number") << ENETDOWN << QString("I/O error %1").arg(ENETDOWN);
#endif
}

void TestLoader::errorCodes()
{
    QFETCH(int, errnoValue);
    QFETCH(QString, message);
    QCOMPARE(EInOutError(inOutErrorCodeFor(errnoValue)).message(), message);
}

void TestLoader::namesMatchIgnoringCase()
{
    DataFolder folder;
    folder.write("Texty/listening/answers.TXT", "lower\r\n");
    folder.write("Texty/Listening/ANSWERS.txt", "exact\r\n");
    folder.write("Texty/Listening/Other.txt", "other\r\n");
    InDataFolder in(folder.path());

    // An exact match wins over one that differs in case.
    QCOMPARE(linesOf(readTextDocument("texty\\Listening\\ANSWERS.txt")), Lines{"exact"});
    QCOMPARE(linesOf(readTextDocument("TEXTY\\LISTENING\\other.txt")), Lines{"other"});
    QCOMPARE(resolveDataPath("texty\\Listening\\nothing.txt").missingError, 2);
}

void TestLoader::stepsOfAPath_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("localPath");
    QTest::addColumn<int>("missingError");
    // Each step: the name found, whether it is there, whether a folder, then its other names.
    QTest::addColumn<QStringList>("steps");

    QTest::newRow("exact, with a namesake in other case")
        << QByteArray("texty\\Listening\\ANSWERS.txt") << "./Texty/Listening/ANSWERS.txt" << 0
        << QStringList{"Texty there folder", "Listening there folder listening",
                       "ANSWERS.txt there file"};
    QTest::newRow("found in other case")
        << QByteArray("TEXTY\\LISTENING\\answers.txt") << "./Texty/Listening/ANSWERS.txt" << 0
        << QStringList{"Texty there folder", "Listening there folder listening",
                       "ANSWERS.txt there file"};
    QTest::newRow("missing file") << QByteArray("texty\\Listening\\nothing.txt")
                                  << "./Texty/Listening/nothing.txt" << 2
                                  << QStringList{"Texty there folder",
                                                 "Listening there folder listening",
                                                 "nothing.txt missing file"};
    QTest::newRow("missing folder")
        << QByteArray("texty\\reading\\Kinder.txt") << "./Texty/reading" << 3
        << QStringList{"Texty there folder", "reading missing file"};
    QTest::newRow("a file for a folder")
        << QByteArray("texty\\plain\\Kinder.txt") << "./Texty/plain" << 3
        << QStringList{"Texty there folder", "plain there file"};
}

void TestLoader::stepsOfAPath()
{
    QFETCH(QByteArray, path);
    QFETCH(QString, localPath);
    QFETCH(int, missingError);
    QFETCH(QStringList, steps);
#ifdef Q_OS_WIN
    QSKIP("two names that differ only in case in one folder are a Linux case: Windows' file system matches names without regard to case itself");
#endif

    DataFolder folder;
    folder.write("Texty/listening/answers.TXT", "lower\r\n");
    folder.write("Texty/Listening/ANSWERS.txt", "exact\r\n");
    folder.write("Texty/plain", "a file\r\n");
    InDataFolder in(folder.path());

    const ResolvedDataPath resolved = resolveDataPath(path, DataPathSteps::Report);
    QCOMPARE(QString::fromLatin1(resolved.localPath), localPath);
    QCOMPARE(resolved.missingError, missingError);
    QStringList met;
    for (const DataPathStep &step : resolved.steps) {
        QStringList words{QString::fromLatin1(step.name),
                          step.exists ? QStringLiteral("there") : QStringLiteral("missing"),
                          step.isFolder ? QStringLiteral("folder") : QStringLiteral("file")};
        for (const QByteArray &other : step.otherNames)
            words << QString::fromLatin1(other);
        met << words.join(u' ');
    }
    QCOMPARE(met, steps);

    // Loading asks for no steps, and finds the same.
    const ResolvedDataPath quiet = resolveDataPath(path);
    QVERIFY(quiet.steps.isEmpty());
    QCOMPARE(quiet.localPath, resolved.localPath);
    QCOMPARE(quiet.missingError, resolved.missingError);
}

void TestLoader::tooManyOpenFiles()
{
    DataFolder folder;
    folder.write("texty/teorie.txt", "x\r\n");
    InDataFolder in(folder.path());
#ifdef Q_OS_WIN
    QSKIP("a limit on a program's open files is a Linux case: Windows sets none a program "
          "could lower");
#else

    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_NOFILE, &saved) == 0);
    std::vector<int> held;
    rlimit tight = saved;
    tight.rlim_cur = 64;
    QVERIFY(setrlimit(RLIMIT_NOFILE, &tight) == 0);
    for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;)
        held.push_back(fd);
    int code = 0;
    try {
        readTextDocument("texty\\teorie.txt");
    } catch (const EInOutError &error) {
        code = error.ErrorCode();
    }
    for (int fd : held)
        ::close(fd);
    setrlimit(RLIMIT_NOFILE, &saved);
    QCOMPARE(code, 4);
#endif
}

void TestLoader::panelAfterLoad()
{
    DataFolder folder;
    folder.write("texty/text.txt", "first\r\nsecond\r\n");
    InDataFolder in(folder.path());
    TMemo memo;
    memo.resize(200, 60);

    // Loading twice leaves one copy of the document.
    LoadMemoFromTextFile(&memo, "texty\\text.txt");
    LoadMemoFromTextFile(&memo, "texty\\text.txt");
    QCOMPARE(linesOf(memo.lines()), (Lines{"first", "second"}));
    // The caret stands before the first line.
    QCOMPARE(memo.displayedText(), QString("first\nsecond"));
    QCOMPARE(memo.editor()->textCursor().position(), 0);
}

void TestLoader::loadedPanelShowsFirstLine_data()
{
    QTest::addColumn<bool>("scrollBar");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("loadedHidden");

    QByteArray lines;
    for (int line = 1; line <= 100; ++line)
        lines += "Line " + QByteArray::number(line) + "\r\n";
    QByteArray paragraph = "First";
    for (int word = 0; word < 400; ++word)
        paragraph += " word";
    QTest::newRow("scroll bar") << true << lines << false;
    QTest::newRow("no scroll bar") << false << lines << false;
    QTest::newRow("no scroll bar, first paragraph taller than the panel")
        << false << paragraph + "\r\nlast\r\n"
        << false;
    // As at start-up: loaded into a window not yet shown, which lays the text out only when
    // it comes into view.
    QTest::newRow("scroll bar, loaded before shown") << true << lines << true;
    QTest::newRow("no scroll bar, loaded before shown") << false << lines << true;
}

// Whatever was shown before, a loaded text opens at its beginning: the first line lies at the
// top of the panel, scroll bar or not.
void TestLoader::loadedPanelShowsFirstLine()
{
    QFETCH(bool, scrollBar);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, loadedHidden);

    DataFolder folder;
    folder.write("texty/long.txt", bytes);
    folder.write("texty/other.txt", QByteArray("Other\r\n").repeated(80));
    InDataFolder in(folder.path());
    // In a window of its own, as every panel is.
    QWidget window;
    window.resize(300, 160);
    TMemo &memo = *new TMemo(&window);
    memo.applyDesign({.control = nullptr,
                      .name = QStringLiteral("Memo1"),
                      .rect = {0, 0, 300, 160},
                      .font = TFontDesign{.family = QStringLiteral("Arial"), .pixelHeight = 24},
                      .scrollBars = scrollBar ? TScrollBars::Vertical : TScrollBars::None});
    if (loadedHidden) {
        LoadMemoFromTextFile(&memo, "texty\\other.txt");
        LoadMemoFromTextFile(&memo, "texty\\long.txt");
        settle();
        QVERIFY2(!memo.hasEditor(), "made ready to show before it was shown");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        settle();
        QVERIFY(memo.editor()->toPlainText().startsWith(QString::fromLatin1(bytes.left(5))));
    } else {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        LoadMemoFromTextFile(&memo, "texty\\other.txt");
        settle();
        memo.editor()->verticalScrollBar()->setValue(memo.editor()->verticalScrollBar()->maximum() /
                                                     2);

        LoadMemoFromTextFile(&memo, "texty\\long.txt");
        settle();
    }
    const QPlainTextEdit &shown = *memo.editor();
    QVERIFY2(shown.isVisible(), "the panel's text shows with its window");
    QVERIFY2(shown.verticalScrollBar()->maximum() > 0, "the text is longer than the panel");
    const QRect first = shown.cursorRect(QTextCursor(shown.document()));
    QVERIFY2(first.top() >= 0 && first.bottom() < shown.fontMetrics().height() + 8,
             qPrintable(QStringLiteral("the first line lies at y %1").arg(first.top())));
    QCOMPARE(shown.cursorForPosition(first.center()).position(), 0);
    QCOMPARE(shown.textCursor().position(), 0);
}

void TestLoader::failedLoadEmptiesPanel()
{
    DataFolder folder;
    InDataFolder in(folder.path());
    TMemo memo;
    memo.lines().add("old line");
    QVERIFY_THROWS_EXCEPTION(EInOutError, LoadMemoFromTextFile(&memo, "texty\\missing.txt"));
    QCOMPARE(memo.lines().count(), 0);
    QCOMPARE(memo.displayedText(), QString());
}

void TestLoader::panelShowsCodePage()
{
    DataFolder folder;
    // "Příliš" in code page 1250, a UTF-8 line with its byte-order mark, and a line with a
    // byte 0, of which the panel shows the part before it.
    folder.write("texty/text.txt",
                 QByteArray("P\xF8\xEDli\x9A\r\n\xEF\xBB\xBFx\xC3\xA9\r\nab\0cd\r\n", 23));
    InDataFolder in(folder.path());
    TMemo memo;
    LoadMemoFromTextFile(&memo, "texty\\text.txt");
    QCOMPARE(memo.lines().count(), 3);
    QCOMPARE(memo.displayedText(), QString::fromUtf8("Příliš\nď»żxĂ©\nab"));
}

void TestLoader::codePageBytes_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("character");
    QTest::addColumn<bool>("defined");
    const struct
    {
        const char *tag;
        int byte;
        int character;
    } rows[] = {
        {"A", 0x41, 'A'},         {"euro", 0x80, 0x20AC},   {"S caron", 0x8A, 0x160},
        {"s caron", 0x9A, 0x161}, {"Z caron", 0x8E, 0x17D}, {"z caron", 0x9E, 0x17E},
        {"C caron", 0xC8, 0x10C}, {"c caron", 0xE8, 0x10D}, {"e caron", 0xEC, 0x11B},
        {"r caron", 0xF8, 0x159}, {"U ring", 0xD9, 0x16E},  {"u ring", 0xF9, 0x16F},
        {"y acute", 0xFD, 0xFD},  {"last", 0xFF, 0x2D9},
    };
    for (const auto &row : rows)
        QTest::newRow(row.tag) << row.byte << row.character << true;
    // Bytes the code page leaves undefined.
    for (int byte : {0x81, 0x83, 0x88, 0x90, 0x98})
        QTest::addRow("undefined 0x%X", byte) << byte << -1 << false;
}

// Each byte of a text decodes to its Windows-1250 letter, wherever it stands in the text.
void TestLoader::codePageBytes()
{
    QFETCH(int, byte);
    QFETCH(int, character);
    QFETCH(bool, defined);
    QCOMPARE(cp1250Defines(char(byte)), defined);
    const char text[] = {'x', char(byte), 'y'};
    const QString decoded = decodeCp1250(QByteArrayView(text, 3));
    QCOMPARE(decoded.size(), 3);
    QCOMPARE(decoded[0], u'x');
    QCOMPARE(decoded[2], u'y');
    if (defined)
        QCOMPARE(int(decoded[1].unicode()), character);
}

// Every byte decodes as Qt's own Windows-1250 codec decodes it, and every text the code page can
// hold encodes as that codec encodes it, "?" for what it lacks.
void TestLoader::codePageAgreesWithQtCodec()
{
    QTextCodec *codec = QTextCodec::codecForName("windows-1250");
    QVERIFY(codec);
    QByteArray all(256, '\0');
    for (int byte = 0; byte < 256; ++byte)
        all[byte] = char(byte);
    const QString decoded = decodeCp1250(all);
#ifdef Q_OS_WIN
    // Qt's codecs without ICU (the Windows build) give the five bytes the code page leaves
    // undefined as U+FFFD; the measure there is every byte it defines.
    for (int byte = 0; byte < 256; ++byte) {
        if (cp1250Defines(char(byte)) || byte == 0)
            QCOMPARE(decoded[byte], codec->toUnicode(all.mid(byte, 1)).at(0));
        else
            QCOMPARE(codec->toUnicode(all.mid(byte, 1)), QString(QChar::ReplacementCharacter));
    }
#else
    QCOMPARE(decoded, codec->toUnicode(all));
#endif

    QString defined;
    for (int byte = 1; byte < 256; ++byte) {
        if (cp1250Defines(char(byte)))
            defined += decoded[byte];
    }
    QCOMPARE(defined.size(), 250);
    QCOMPARE(encodeCp1250(defined), codec->fromUnicode(defined));
    const QString lacking = QStringLiteral("a\u4e2d\u0161b\U0001F600c\u0151");
#ifdef Q_OS_WIN
    // Qt's codecs without ICU give a "?" for each half of a surrogate pair; the program gives
    // one for each character, as Qt's ICU codecs on Linux do.
    QCOMPARE(encodeCp1250(lacking), QByteArray("a?\x9A" "b?c\xF5"));
#else
    QCOMPARE(encodeCp1250(lacking), codec->fromUnicode(lacking));
#endif
    QVERIFY(cp1250Has(U'\u0161') && !cp1250Has(U'\u4e2d') && !cp1250Has(U'\U0001F600'));
}

QTEST_MAIN(TestLoader)
#include "tst_loader.moc"
