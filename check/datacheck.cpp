#include "check/datacheck.h"

#include "common/datafiles.h"
#include "common/textloader.h"
#include "listening/unlisten.h"
#include "media/recordingdevice.h"
#include "text/codepage.h"
#include "text/datapath.h"
#include "text/regularfile.h"
#include "toolkit/controls.h"
#include "toolkit/tapplication.h"

#include <QFile>
#include <QLocale>
#include <QSet>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <functional>

qsizetype DataCheckReport::problems() const
{
    return std::count_if(lines.begin(), lines.end(), [](const Line &line) { return line.problem; });
}

namespace {

constexpr char ctrlZ = 26;
const QByteArray utf8Bom("\xEF\xBB\xBF");

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

// Numbers as a teacher reads them: "65,536".
QString number(qint64 value)
{
    return QLocale(QLocale::English).toString(value);
}

QString lineNumber(qsizetype line)
{
    return QStringLiteral("line ") + number(line);
}

// The line of the text that position lies in, counting from 1.
qsizetype lineAt(QByteArrayView bytes, qsizetype position)
{
    return bytes.first(position).count('\n') + 1;
}

QString characterText(char32_t character)
{
    return QString::fromUcs4(&character, 1);
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A path on this file system as the teacher sees it in the folder: "texty/teorie.txt".
QString shownPath(QByteArray localPath)
{
    if (localPath.startsWith("./"))
        localPath.remove(0, 2);
    return QFile::decodeName(localPath);
}

// Where a file of the program lies in the folder.
struct Location
{
    ResolvedDataPath resolved;
    // Its path in the folder: the names found on disk, then the program's own names for what
    // is missing.
    QString path;
    // When a folder of the path is missing, or a file stands in its place: its path.
    QString missingFolder;
    // Other names of the file in other letter case, which the program never reads.
    QStringList otherNames;
};

// Finds a file of the program as the program does, and notes names in other letter case on
// the way: those of the file itself go with the file, those of its folders are lines of their
// own, each reported once.
Location locate(const QByteArray &programPath, DataCheckReport &report,
                QSet<QString> &reportedFolders)
{
    Location location;
    location.resolved = resolveDataPath(programPath);
    const QStringList names = decodeCp1250(programPath).split(u'\\', Qt::SkipEmptyParts);
    QByteArrayList found = location.resolved.localPath.split('/');
    found.removeFirst(); // "."

    QByteArray folder(".");
    QStringList shown;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const bool last = i + 1 == names.size();
        if (i >= found.size()) {
            shown << names[i];
            continue;
        }
        const QByteArray &entry = found[i];
        const QByteArray entryPath = folder + '/' + entry;
        shown << QFile::decodeName(entry);
        struct stat info
        {
        };
        const bool exists = ::stat(entryPath.constData(), &info) == 0;
        if (!exists || (!last && !S_ISDIR(info.st_mode))) {
            if (!last && location.resolved.missingError == 3)
                location.missingFolder = shownPath(entryPath);
            // What the program did not find: the rest of the path is the program's.
            for (qsizetype k = i + 1; k < names.size(); ++k)
                shown << names[k];
            break;
        }
        QStringList others;
        for (const QByteArray &name : namesIgnoringCase(folder, names[i])) {
            if (name != entry)
                others << shownPath(folder + '/' + name);
        }
        if (!others.isEmpty()) {
            if (last) {
                location.otherNames = others;
            } else if (!reportedFolders.contains(shownPath(entryPath))) {
                const QString path = shownPath(entryPath);
                reportedFolders.insert(path);
                report.lines.append(
                    {path + QStringLiteral(": the folder ") + others.join(QStringLiteral(", ")) +
                     QStringLiteral(" has the same name in other letter case. The program reads "
                                    "only the files in ") +
                     path +
                     QStringLiteral(", so the learner never sees those in the other. Move "
                                    "what you mean into ") +
                     path + QStringLiteral(" and delete the other folder.")});
            }
        }
        folder = entryPath;
    }
    location.path = shown.join(u'/');
    return location;
}

// Where the learner meets a text: its window, panel and the button that loads it.
struct Place
{
    TForm *form = nullptr;
    TMemo *panel = nullptr;
    // The words on the button's face; empty when the window reads the text at start-up.
    QString button;

    QString panelName() const
    {
        return QStringLiteral("the panel %1 of the window %2")
            .arg(quoted(panel->description()), quoted(form->windowTitle()));
    }
};

Place placeOf(const DataText &text)
{
    Place place;
    for (TForm *form : Application->Forms()) {
        if (QLatin1String(form->metaObject()->className()) == "T" + QLatin1String(text.window))
            place.form = form;
    }
    Q_ASSERT(place.form);
    place.panel = place.form->findChild<TMemo *>(QLatin1String(text.panel));
    Q_ASSERT(place.panel);
    if (text.button) {
        const auto *button = place.form->findChild<TBitBtn *>(QLatin1String(text.button));
        Q_ASSERT(button);
        place.button = button->faceLabel();
    }
    return place;
}

// What the learner meets when the loader fails with code: the program's own message.
QString failedLoad(const Place &place, int code)
{
    const QString message = quoted(errorDisplayText(inOutErrorMessage(code)));
    if (place.button.isEmpty()) {
        return QStringLiteral("at every start the program shows ") + message +
               QStringLiteral(" and ") + place.panelName() + QStringLiteral(" stays empty");
    }
    return QStringLiteral("when the learner presses %1 in the window %2, the program shows %3 "
                          "in the middle of the lesson")
        .arg(quoted(place.button), quoted(place.form->windowTitle()), message);
}

QString copyFrom(const QString &sampleFolder, const QByteArray &programPath)
{
    if (sampleFolder.isEmpty())
        return QStringLiteral("the program's sample data folder");
    return sampleFolder + u'/' + decodeCp1250(programPath).replace(u'\\', u'/');
}

// Why a file that the program found cannot be opened or read, and what to do; empty when
// it can. Fills bytes with the file's contents. meetingFor says what the learner meets when
// the loader fails with a code.
QString readProblem(const Location &location, const std::function<QString(int)> &meetingFor,
                    QByteArray &bytes)
{
    RegularFile file;
    const int error = file.open(location.resolved.localPath);
    if (error == RegularFile::notRegular) {
        struct stat info
        {
        };
        const bool folder =
            ::stat(location.resolved.localPath.constData(), &info) == 0 && S_ISDIR(info.st_mode);
        // The loader refuses it as access to it would be refused.
        return (folder ? QStringLiteral("a folder, not a file: ")
                       : QStringLiteral("not a regular file (a named pipe or a device): ")) +
               meetingFor(5) + QStringLiteral(". Put the file itself in its place.");
    }
    if (error != 0) {
        return QStringLiteral("cannot be opened (%1): ").arg(errnoText(error)) +
               meetingFor(inOutErrorCodeFor(error)) +
               QStringLiteral(". Make the file readable for everyone (chmod a+r).");
    }
    if (const int readError = file.readAll(bytes)) {
        return QStringLiteral("cannot be read (%1): ").arg(errnoText(readError)) +
               meetingFor(inOutErrorCodeFor(readError)) + QStringLiteral(". Copy the file again.");
    }
    return {};
}

// A text saved as UTF-8: valid UTF-8 with characters beyond ASCII, or with its mark.
struct Utf8Text
{
    bool isUtf8 = false;
    bool hasBom = false;
    QString text;
};

Utf8Text asUtf8(const QByteArray &bytes)
{
    Utf8Text result;
    result.hasBom = bytes.startsWith(utf8Bom);
    const QByteArrayView body = QByteArrayView(bytes).sliced(result.hasBom ? utf8Bom.size() : 0);
    // Bytes that are no UTF-8 decode to replacement characters, which encode differently.
    result.text = QString::fromUtf8(body);
    if (result.text.toUtf8() != body)
        return result;
    const bool beyondAscii = std::any_of(body.begin(), body.end(), [](char byte) {
        return static_cast<unsigned char>(byte) >= 0x80;
    });
    result.isUtf8 = result.hasBom || beyondAscii;
    return result;
}

// The characters of a text that Windows-1250 lacks, each with the line it first stands in.
QStringList missingFromCp1250(const QString &text)
{
    QStringList missing;
    QSet<char32_t> seen;
    qsizetype line = 1;
    for (const char32_t character : text.toUcs4()) {
        if (character == U'\n')
            ++line;
        if (cp1250Has(character) || seen.contains(character))
            continue;
        seen.insert(character);
        missing << quoted(characterText(character)) + QStringLiteral(" (") + lineNumber(line) +
                       u')';
    }
    return missing;
}

// What a UTF-8 text looks like to the learner.
QString utf8Seen(const Utf8Text &utf8)
{
    // The example is the first letter beyond ASCII, else the first other character there.
    const QList<uint> characters = utf8.text.toUcs4();
    auto example = std::find_if(characters.begin(), characters.end(),
                                [](uint c) { return c >= 0x80 && QChar::isLetter(c); });
    if (example == characters.end())
        example =
            std::find_if(characters.begin(), characters.end(), [](uint c) { return c >= 0x80; });
    QString seen;
    if (example != characters.end()) {
        const QString letter = characterText(*example);
        seen = QStringLiteral("the learner sees %1 in place of %2, and every Czech letter as "
                              "two odd characters")
                   .arg(quoted(decodeCp1250(letter.toUtf8())), quoted(letter));
    }
    if (utf8.hasBom) {
        const QString mark =
            QStringLiteral("its first line starts with ") + quoted(decodeCp1250(utf8Bom));
        seen = seen.isEmpty() ? mark : seen + QStringLiteral(", and ") + mark;
    }
    return seen;
}

// Writes the Windows-1250 bytes in place of the file, keeping the original beside it with
// ".utf-8" added to its name; returns why it could not, or nothing.
QString rewriteInCp1250(const QByteArray &localPath, const QByteArray &original,
                        const QByteArray &converted)
{
    QFile kept(QFile::decodeName(localPath + ".utf-8"));
    if (kept.exists())
        return shownPath(localPath + ".utf-8") + QStringLiteral(" is already there");
    if (!kept.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        kept.write(original) != original.size() || !kept.flush()) {
        const QString why = kept.errorString();
        kept.remove();
        return QStringLiteral("the original could not be kept (%1)").arg(why);
    }
    kept.close();
    QFile file(QFile::decodeName(localPath));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(converted) != converted.size() || !file.flush()) {
        return QStringLiteral("it could not be written (%1); the original is kept as %2")
            .arg(file.errorString(), shownPath(localPath + ".utf-8"));
    }
    return {};
}

// What the bytes of a text show that was not meant: its encoding, the end-of-text mark, and
// what the panel leaves out of a line.
// fixFailure: why --fix could not rewrite a UTF-8 text, when it tried.
QStringList byteProblems(const QByteArray &bytes, const Utf8Text &utf8, bool fix,
                         const QString &fixFailure)
{
    QStringList problems;
    if (utf8.isUtf8) {
        const QStringList missing = missingFromCp1250(utf8.text);
        QString problem = QStringLiteral("saved as UTF-8: ") + utf8Seen(utf8) + u'.';
        if (!fixFailure.isEmpty()) {
            problem += QStringLiteral(" It was not rewritten: ") + fixFailure + u'.';
        } else if (missing.isEmpty()) {
            problem += QStringLiteral(" Save it as Windows-1250 (Central European), or run "
                                      "soravin-check --fix.");
        } else {
            problem +=
                (fix ? QStringLiteral(" It was not rewritten: Windows-1250 has no ")
                     : QStringLiteral(" Windows-1250 has no ")) +
                missing.first(std::min<qsizetype>(missing.size(), 3)).join(QStringLiteral(", ")) +
                (missing.size() == 1 ? QStringLiteral("; replace it")
                                     : QStringLiteral("; replace them")) +
                QStringLiteral(", then save the file as Windows-1250 (Central European).");
        }
        problems << problem;
    } else {
        if (bytes.startsWith(utf8Bom)) {
            problems << QStringLiteral("starts with a UTF-8 byte order mark, though the rest is "
                                       "no UTF-8: its first line starts with ") +
                            quoted(decodeCp1250(utf8Bom)) +
                            QStringLiteral(". Delete those three characters.");
        }
        qsizetype first = -1;
        qsizetype count = 0;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (!cp1250Defines(bytes[i])) {
                if (first < 0)
                    first = i;
                ++count;
            }
        }
        if (first >= 0) {
            const QString code =
                QString::number(static_cast<unsigned char>(bytes[first]), 16).toUpper();
            problems << lineNumber(lineAt(bytes, first)) + QStringLiteral(" holds the byte 0x") +
                            code +
                            QStringLiteral(", which is no character in Windows-1250: the "
                                           "learner sees no letter there") +
                            (count > 1
                                 ? QStringLiteral(" (%1 such bytes in the file)").arg(number(count))
                                 : QString()) +
                            QStringLiteral(". The file may be in another encoding: save it as "
                                           "Windows-1250 (Central European).");
        }
    }

    if (const qsizetype mark = bytes.indexOf(ctrlZ); mark >= 0) {
        const QByteArrayView after = QByteArrayView(bytes).sliced(mark + 1);
        const bool textAfter = std::any_of(after.begin(), after.end(), [](char byte) {
            return byte != '\r' && byte != '\n' && byte != ctrlZ;
        });
        if (textAfter) {
            problems << QStringLiteral("an end-of-text mark (Ctrl-Z) on ") +
                            lineNumber(lineAt(bytes, mark)) +
                            QStringLiteral(": the learner sees nothing after it. Delete the "
                                           "mark.");
        }
    }

    const TextDocument document = splitDocumentLines(bytes);
    bool longLineReported = false;
    bool zeroReported = false;
    for (qsizetype i = 0; i < document.count(); ++i) {
        const QByteArrayView line = document.line(i);
        const QByteArrayView shown = TMemo::shownPart(line);
        if (shown.size() == line.size())
            continue;
        if (shown.size() == TMemo::maxShownLineLength) {
            if (!longLineReported) {
                longLineReported = true;
                problems << lineNumber(i + 1) +
                                QStringLiteral(" has %1 characters, and a panel shows only the "
                                               "first %2 of a line. Break it into shorter "
                                               "paragraphs.")
                                    .arg(number(line.size()), number(TMemo::maxShownLineLength));
            }
        } else if (!zeroReported) {
            zeroReported = true;
            problems << lineNumber(i + 1) +
                            QStringLiteral(" holds a byte 0, and the panel shows nothing after it "
                                           "on that line. Delete it.");
        }
    }
    return problems;
}

QString recordingLength(qint64 ms)
{
    const qint64 seconds = (ms + 500) / 1000;
    if (seconds < 60)
        return QStringLiteral("%1 s").arg(seconds);
    return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60);
}

void checkRecording(DataCheckReport &report, QSet<QString> &reportedFolders,
                    const QString &sampleFolder)
{
    const Location location = locate(DataFiles::recording, report, reportedFolders);
    // The player's own device opens the recording, as the Listening window does at start-up,
    // and the window's player words its failure. Whether this computer has a sound output is
    // no matter of the folder's.
    TRecordingDevice::setOutputCheck([] { return true; });
    TRecordingDevice device;
    const int code = device.open(QFile::decodeName(location.resolved.localPath));
    QStringList problems;
    if (!location.otherNames.isEmpty()) {
        problems << QStringLiteral("another file, %1, has the same name in other letter case. "
                                   "The program plays only %2. Delete or rename the one you do "
                                   "not mean.")
                        .arg(location.otherNames.join(QStringLiteral(", ")), location.path);
    }
    if (code == 0) {
        if (problems.isEmpty()) {
            report.lines.append({location.path + QStringLiteral(": an MP3 recording of ") +
                                     recordingLength(device.length()) + u'.',
                                 false});
        } else {
            report.lines.append({location.path + QStringLiteral(": ") + problems.join(u' ')});
        }
        return;
    }
    const QString meeting = QStringLiteral("at every start the program shows ") +
                            quoted(errorDisplayText(FormListen->MediaPlayer1->errorText(code))) +
                            QStringLiteral(" and the player's buttons stay grey");
    QString problem;
    RegularFile file;
    switch (code) {
    case TRecordingDevice::Missing:
        problem = QStringLiteral("missing: ") + meeting + QStringLiteral(". Copy it from ") +
                  copyFrom(sampleFolder, DataFiles::recording) + u'.';
        break;
    case TRecordingDevice::Empty:
        problem = QStringLiteral("an empty file: ") + meeting +
                  QStringLiteral(". Copy the recording again.");
        break;
    case TRecordingDevice::NotMp3:
        problem = QStringLiteral("not an MP3 recording: ") + meeting +
                  QStringLiteral(". Save the recording in MP3 format under this name.");
        break;
    case TRecordingDevice::Truncated:
        problem = QStringLiteral("cut short, its file ends before the recording does: ") + meeting +
                  QStringLiteral(". Copy the recording again in full.");
        break;
    default: {
        QByteArray ignored;
        problem = readProblem(
            location, [&meeting](int) { return meeting; }, ignored);
        if (problem.isEmpty())
            problem = QStringLiteral("cannot be read: ") + meeting +
                      QStringLiteral(". Copy the recording again.");
        break;
    }
    }
    problems.prepend(problem);
    report.lines.append({location.path + QStringLiteral(": ") + problems.join(u' ')});
}

} // namespace

DataCheckReport checkDataFolder(bool fix, const QString &sampleFolder)
{
    DataCheckReport report;
    QSet<QString> reportedFolders;
    for (const DataText &text : DataFiles::texts) {
        ++report.filesChecked;
        const Location location = locate(text.path, report, reportedFolders);
        const Place place = placeOf(text);
        QStringList problems;
        if (!location.otherNames.isEmpty()) {
            problems << QStringLiteral("another file, %1, has the same name in other letter "
                                       "case. The program reads only %2. Delete or rename the "
                                       "one you do not mean.")
                            .arg(location.otherNames.join(QStringLiteral(", ")), location.path);
        }

        QByteArray bytes;
        if (const int missing = location.resolved.missingError) {
            if (missing == 2) {
                problems.prepend(QStringLiteral("missing: ") + failedLoad(place, missing) +
                                 QStringLiteral(". Copy it from ") +
                                 copyFrom(sampleFolder, text.path) + u'.');
            } else {
                struct stat info
                {
                };
                const QByteArray folder = QFile::encodeName(location.missingFolder);
                const bool fileInPlace = ::stat(folder.constData(), &info) == 0;
                problems.prepend(
                    (fileInPlace ? QStringLiteral("missing, for %1 is a file, not a folder: ")
                                 : QStringLiteral("missing, and so is the folder %1: "))
                        .arg(location.missingFolder) +
                    failedLoad(place, missing) + QStringLiteral(". Copy the folder from ") +
                    copyFrom(sampleFolder, QFile::encodeName(location.missingFolder)) + u'.');
            }
        } else if (const QString problem = readProblem(
                       location, [&place](int code) { return failedLoad(place, code); }, bytes);
                   !problem.isEmpty()) {
            problems.prepend(problem);
        } else {
            Utf8Text utf8 = asUtf8(bytes);
            QString fixFailure;
            if (fix && utf8.isUtf8 && missingFromCp1250(utf8.text).isEmpty()) {
                const QByteArray converted = encodeCp1250(utf8.text);
                fixFailure = rewriteInCp1250(location.resolved.localPath, bytes, converted);
                if (fixFailure.isEmpty()) {
                    report.lines.append(
                        {location.path +
                             QStringLiteral(": was saved as UTF-8; now rewritten in "
                                            "Windows-1250, and the original is kept as ") +
                             location.path + QStringLiteral(".utf-8."),
                         false});
                    bytes = converted;
                    utf8 = asUtf8(bytes);
                }
            }
            problems << byteProblems(bytes, utf8, fix, fixFailure);

            // Measured in its own panel, laid out as the learner sees it.
            if (!place.panel->hasScrollBar()) {
                try {
                    LoadMemoFromTextFile(place.panel, text.path);
                    const qsizetype lines = place.panel->lines().count();
                    const qsizetype shown = place.panel->linesShownWhole();
                    if (shown < lines) {
                        problems << QStringLiteral("longer than ") + place.panelName() +
                                        QStringLiteral(", which has no scroll bar: only its "
                                                       "first %1 of %2 lines show. Shorten the "
                                                       "text or its lines until it fits.")
                                            .arg(number(shown), number(lines));
                    }
                } catch (const EInOutError &) {
                    // Reported above: the file could not be read.
                }
            }
        }
        if (!problems.isEmpty())
            report.lines.append({location.path + QStringLiteral(": ") + problems.join(u' ')});
    }
    ++report.filesChecked;
    checkRecording(report, reportedFolders, sampleFolder);
    return report;
}
