// Feeds arbitrary bytes to the data file loader and the text panel, and checks what they make
// of them against the reading rules, not only that they do not crash.
//
// An input is three bytes of choices followed by the bytes of a data file:
//   byte 0, bit 0: the read is cut short after the number of bytes that bytes 1 and 2 give
//                  (little-endian, modulo the file's size plus one), as on a read error;
//   byte 0, bit 1: the file is also read from disk through the loader;
//   byte 0, bit 2: the panel takes the lines in two loads, parted at the first line break
//                  at or after that same place;
//   the other bits are left for later choices.
// Any broken rule is reported on stderr and ends the run with abort(), which libFuzzer
// records as a crash with the input that caused it.

#include "common/textloader.h"
#include "toolkit/controls.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTextCodec>
#include <QTextDocument>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr char ctrlZ = 26;

[[noreturn]] void fail(const char *rule, const std::string &detail = {})
{
    std::fprintf(stderr, "\nfuzz_loader: broken rule: %s%s%s\n", rule, detail.empty() ? "" : ": ",
                 detail.c_str());
    std::fflush(stderr);
    std::abort();
}

// Checks a rule; the detail of the report is only worked out when the rule is broken.
#define REQUIRE(holds, ...)                                                                        \
    do {                                                                                           \
        if (!(holds))                                                                              \
            fail(__VA_ARGS__);                                                                     \
    } while (false)

std::string quoted(QByteArrayView bytes)
{
    std::string text = "\"";
    for (const char byte : bytes.first(std::min<qsizetype>(bytes.size(), 60))) {
        const auto code = static_cast<unsigned char>(byte);
        if (code >= 0x20 && code < 0x7F && code != '"' && code != '\\') {
            text += byte;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
            text += escaped;
        }
    }
    return text + (bytes.size() > 60 ? "...\"" : "\"");
}

// The folder the loader reads from: a temporary one, made the current folder at start.
QString dataFolder;

void removeDataFolder()
{
    if (!dataFolder.isEmpty())
        QDir(dataFolder).removeRecursively();
}

QApplication *application = nullptr;
TMemo *memo = nullptr;
QTextCodec *codePage = nullptr;

// What the reading rules say of the text: its lines end at each LF, a CR before it taken with
// the line end and every other CR dropped, so without any CR the lines joined by LF give the
// text back, with an LF after the last one when the text ends with a line break. There is a
// line for each LF and one more for bytes after the last LF.
void checkLinesOfText(const TStrings &lines, QByteArrayView text, const char *what)
{
    QByteArray withoutCr;
    withoutCr.reserve(text.size());
    qsizetype breaks = 0;
    for (const char byte : text) {
        if (byte != '\r')
            withoutCr.append(byte);
        if (byte == '\n')
            ++breaks;
    }
    const bool endsWithBreak = !text.isEmpty() && text.back() == '\n';
    const qsizetype expectedCount = breaks + (!text.isEmpty() && !endsWithBreak ? 1 : 0);
    REQUIRE(lines.count() == expectedCount, what,
            "lines " + std::to_string(lines.count()) + ", expected " +
                std::to_string(expectedCount) + " of " + quoted(text));

    QByteArray rebuilt;
    for (qsizetype i = 0; i < lines.count(); ++i) {
        const QByteArrayView line = lines.line(i);
        REQUIRE(!line.contains('\n') && !line.contains('\r'), "no line holds a line end",
                "line " + std::to_string(i) + " is " + quoted(line));
        REQUIRE(!line.contains(ctrlZ), "nothing from Ctrl-Z on is read", quoted(line));
        if (i > 0)
            rebuilt.append('\n');
        rebuilt.append(line);
    }
    if (endsWithBreak)
        rebuilt.append('\n');
    REQUIRE(rebuilt == withoutCr, what,
            "lines joined give " + quoted(rebuilt) + " for " + quoted(withoutCr));

    // The list joins its lines the same way.
    REQUIRE(lines.joined("\n") ==
                (lines.count() > 0 ? rebuilt + (endsWithBreak ? "" : "\n") : QByteArray()),
            "the list joins its lines with the separator");
}

bool sameLines(const TStrings &a, const TStrings &b)
{
    if (a.count() != b.count())
        return false;
    for (qsizetype i = 0; i < a.count(); ++i) {
        if (a.line(i) != b.line(i))
            return false;
    }
    return true;
}

// What the panel shows: its lines one under another, each up to its first byte 0 or the
// longest line a panel shows, one character a byte in the Windows code page.
void checkPanel(const TStrings &lines)
{
    const QString displayed = memo->displayedText();
    // The document's own text keeps no-break spaces, which the plain text turns into blanks,
    // and parts its lines with paragraph separators.
    const QString raw = memo->editor()->document()->toRawText();
    REQUIRE(displayed.size() == raw.size(), "the panel shows its text as it holds it");
    const QStringList shownLines = raw.split(QChar::ParagraphSeparator);
    const qsizetype expectedLines = std::max<qsizetype>(lines.count(), 1);
    REQUIRE(shownLines.size() == expectedLines, "the panel shows a line for each line",
            "shown " + std::to_string(shownLines.size()) + ", lines " +
                std::to_string(lines.count()));
    for (qsizetype i = 0; i < lines.count(); ++i) {
        const QByteArrayView line =
            lines.line(i).first(std::min(lines.line(i).size(), TMemo::maxShownLineLength));
        const qsizetype zero = line.indexOf('\0');
        const QByteArrayView shownBytes = zero < 0 ? line : line.first(zero);
        const QString &shown = shownLines[i];
        REQUIRE(shown.size() == shownBytes.size(),
                "the panel shows a character for each byte up to a byte 0",
                "line " + std::to_string(i) + ": " + std::to_string(shown.size()) +
                    " characters for " + quoted(line));
        const QString decoded = codePage->toUnicode(shownBytes.data(), int(shownBytes.size()));
        REQUIRE(decoded.size() == shownBytes.size(), "the code page has a character for each byte");
        for (qsizetype k = 0; k < shownBytes.size(); ++k) {
            const auto byte = static_cast<unsigned char>(shownBytes[k]);
            const QChar expected = byte < 0x80 ? QChar(byte) : decoded[k];
            REQUIRE(shown[k] == expected, "the panel shows each byte in the Windows code page",
                    "line " + std::to_string(i) + ", byte " + std::to_string(byte) +
                        " shown as U+" + QString::number(shown[k].unicode(), 16).toStdString());
        }
    }
}

// Reads bytes as a data file from disk, through the loader into the panel.
void loadFromDisk(QByteArrayView bytes)
{
    {
        // Written under other letter cases than the loader asks for.
        FILE *file = std::fopen("Texty/fuzz.txt", "wb");
        REQUIRE(file != nullptr, "the test file can be written");
        REQUIRE(std::fwrite(bytes.data(), 1, size_t(bytes.size()), file) == size_t(bytes.size()),
                "the test file can be written");
        REQUIRE(std::fclose(file) == 0, "the test file can be written");
    }
    try {
        LoadMemoFromTextFile(memo, "texty\\FUZZ.txt");
    } catch (const EInOutError &error) {
        fail("a readable file loads without error",
             "I/O error " + std::to_string(error.ErrorCode()));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = new QApplication(*argc, *argv);
    codePage = QTextCodec::codecForName("windows-1250");
    REQUIRE(codePage != nullptr, "Qt knows the Windows code page");
    memo = new TMemo;
    memo->resize(400, 300);

    QByteArray folder = QFile::encodeName(QDir::tempPath()) + "/soravin-fuzz-XXXXXX";
    REQUIRE(::mkdtemp(folder.data()) != nullptr, "a temporary data folder can be made");
    dataFolder = QFile::decodeName(folder);
    std::atexit(removeDataFolder);
    REQUIRE(QDir(dataFolder).mkdir("Texty") && QDir::setCurrent(dataFolder),
            "the temporary data folder can be used");

    // The first text shown loads the fonts; that is done once here, not in the first run.
    memo->lines().add("P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2");
    checkPanel(memo->lines());
    // Czech letters, checked apart from the codec that the runs compare with.
    REQUIRE(
        memo->displayedText() ==
            QStringLiteral(u"P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148"),
        "the panel shows Czech letters");
    memo->lines().clear();
    memo->displayedText();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const uint8_t choices = data[0];
    const QByteArray file(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3));
    const qsizetype place = qsizetype(data[1] | data[2] << 8) % (file.size() + 1);
    const bool cutShort = choices & 1;
    const bool fromDisk = choices & 2;
    const bool inTwoLoads = choices & 4;

    // The text ends at the first Ctrl-Z.
    const qsizetype end = file.indexOf(ctrlZ);
    const QByteArrayView text = end < 0 ? QByteArrayView(file) : QByteArrayView(file).first(end);

    const TStrings whole = splitDocumentLines(file, true);
    checkLinesOfText(whole, text, "the lines give back the text");

    if (cutShort) {
        // A read cut short after place bytes leaves out the line it was in, unless the text
        // ended before it.
        const QByteArray read = file.first(place);
        const TStrings partial = splitDocumentLines(read, false);
        QByteArrayView kept = read;
        if (const qsizetype readEnd = read.indexOf(ctrlZ); readEnd >= 0)
            kept = kept.first(readEnd);
        else
            kept = kept.first(read.lastIndexOf('\n') + 1);
        checkLinesOfText(partial, kept, "a read cut short gives its complete lines");
    }

    if (fromDisk) {
        loadFromDisk(file);
        REQUIRE(sameLines(memo->lines(), whole), "a file read from disk gives the same lines");
    } else if (inTwoLoads) {
        // Parted after a line break, the two parts give the lines of the whole one after the
        // other, unless the text ended in the first part.
        const qsizetype lf = file.indexOf('\n', place);
        const qsizetype cut = lf < 0 ? file.size() : lf + 1;
        memo->lines().clear();
        memo->lines().addAll(splitDocumentLines(file.first(cut)));
        if (!file.first(cut).contains(ctrlZ))
            memo->lines().addAll(splitDocumentLines(file.sliced(cut)));
        REQUIRE(sameLines(memo->lines(), whole), "two loads give the lines of the whole");
    } else {
        memo->lines().clear();
        memo->lines().addAll(splitDocumentLines(file));
        REQUIRE(sameLines(memo->lines(), whole), "the panel holds the lines it was given");
    }
    checkPanel(memo->lines());

    // The panel's queued redraws are run, so that they do not pile up from run to run.
    QCoreApplication::sendPostedEvents();
    return 0;
}
