#include "text/textdocument.h"

#include "system/regularfile.h"
#include "text/datapath.h"

#include <cstring>

namespace {

RegularFile openDataFile(const QByteArray &path)
{
    RegularFile file;
    if (const int error = openDataFile(resolveDataPath(path), file))
        throw EInOutError(error);
    return file;
}

} // namespace

int openDataFile(const ResolvedDataPath &resolved, RegularFile &file)
{
    if (resolved.missingError)
        return resolved.missingError;
    return openErrorCode(file.open(resolved.localPath));
}

int openErrorCode(int openResult)
{
    // A folder, pipe or device in place of the file is refused, as access to it would be.
    if (openResult == RegularFile::notRegular)
        return FileAccessDenied;
    return openResult ? inOutErrorCodeFor(openResult) : 0;
}

TextDocument splitDocumentLines(QByteArray bytes, bool complete)
{
    if (const void *end = std::memchr(bytes.constData(), endOfText, size_t(bytes.size()))) {
        bytes.truncate(static_cast<const char *>(end) - bytes.constData());
        complete = true;
    }

    // Lines are moved down in place over the line breaks and dropped CRs, so the document
    // keeps the file's buffer.
    char *data = bytes.data();
    const qsizetype size = bytes.size();
    std::vector<TStrings::Span> spans;
    qsizetype read = 0;
    qsizetype write = 0;
    while (read < size) {
        const char *lf =
            static_cast<const char *>(std::memchr(data + read, '\n', size_t(size - read)));
        if (!lf && !complete)
            break;
        const qsizetype lineEnd = lf ? lf - data : size;
        const qsizetype next = lf ? lineEnd + 1 : size;

        const qsizetype start = write;
        qsizetype from = read;
        while (from < lineEnd) {
            const char *cr =
                static_cast<const char *>(std::memchr(data + from, '\r', size_t(lineEnd - from)));
            const qsizetype runEnd = cr ? cr - data : lineEnd;
            if (write != from)
                std::memmove(data + write, data + from, size_t(runEnd - from));
            write += runEnd - from;
            from = cr ? runEnd + 1 : lineEnd;
        }
        spans.push_back({start, write - start});
        read = next;
    }
    bytes.truncate(write);
    return TextDocument(std::move(bytes), std::move(spans));
}

void appendTextDocument(const QByteArray &path, TStrings &into)
{
    RegularFile file = openDataFile(path);
    QByteArray bytes;
    const int readError = file.readAll(bytes);
    into.addAll(splitDocumentLines(std::move(bytes), readError == 0));
    if (readError)
        throw EInOutError(inOutErrorCodeFor(readError));
    if (const int closeError = file.close())
        throw EInOutError(inOutErrorCodeFor(closeError));
}

TextDocument readTextDocument(const QByteArray &path)
{
    TextDocument document;
    appendTextDocument(path, document);
    return document;
}
