#include "check/rewrite.h"

#include "check/places.h"
#include "check/wording.h"
#include "system/files.h"
#include "system/systemerror.h"

namespace {

FixRefusal keptCopyInTheWay(const CheckContext &context, const QByteArray &kept)
{
    return FixRefusal{
        QStringLiteral("%1, a copy from an earlier run, is in the way").arg(shownPath(kept)),
        QStringLiteral("move or delete that copy and run %1 again").arg(context.fixCommand())};
}

} // namespace

QByteArray keptName(const QByteArray &localPath, const EncodingGuess &guess)
{
    return localPath + '.' + guess.name.toLower().toLatin1();
}

std::optional<FixRefusal> fixRefusal(const CheckContext &context, const QByteArray &localPath,
                                     const QByteArray &kept)
{
    const QString saveYourself =
        QStringLiteral("save it as Windows-1250 (Central European) yourself");
    const PathInfo original = pathInfo(localPath);
    if (!original.exists) {
        return FixRefusal{
            QStringLiteral("it could not be read again (%1)").arg(systemErrorText(original.error)),
            saveYourself};
    }
    if (original.isLink) {
        return FixRefusal{QStringLiteral("it is a link, and --fix never writes through a link"),
                          QStringLiteral("save the file it leads to as Windows-1250 (Central "
                                         "European) yourself")};
    }
    // A folder of its path may be a link to somewhere else.
    const qsizetype slash = localPath.lastIndexOf('/');
    const QByteArray fileFolder = slash > 0 ? localPath.first(slash) : QByteArray(".");
    if (!liesWithin(".", fileFolder)) {
        return FixRefusal{QStringLiteral("its folder is a link to a place outside the data "
                                         "folder, and --fix writes nothing there"),
                          saveYourself};
    }
    // A text the teacher made read-only stays as it is, though its folder would let it be
    // replaced.
    if (const int error = mayWrite(localPath)) {
        return FixRefusal{
            QStringLiteral("it could not be written (%1)").arg(systemErrorText(error)),
            saveYourself};
    }
    if (pathInfo(kept).exists)
        return keptCopyInTheWay(context, kept);
    return std::nullopt;
}

std::optional<FixRefusal> rewriteInCp1250(const CheckContext &context, const QByteArray &localPath,
                                          const QByteArray &kept, const ConvertedText &converted)
{
    if (std::optional<FixRefusal> refusal = fixRefusal(context, localPath, kept))
        return refusal;
    const QString saveYourself =
        QStringLiteral("save it as Windows-1250 (Central European) yourself");
    const auto notWritten = [&](int error) {
        return FixRefusal{
            QStringLiteral("it could not be written (%1)").arg(systemErrorText(error)),
            saveYourself};
    };
    FileReplacement replacement(localPath);
    if (const int error = replacement.create())
        return notWritten(error);
    // The text is written a part at a time as it is converted, so a long text is never held
    // twice.
    const auto writeAll = [&replacement](QByteArrayView part) { return replacement.write(part); };
    if (!converted(writeAll))
        return notWritten(replacement.error());
    if (const int error = replacement.finish())
        return notWritten(error);
    switch (replacement.replaceKeeping(kept)) {
    case FileReplacement::Outcome::Replaced:
        return std::nullopt;
    case FileReplacement::Outcome::KeptNameTaken:
        return keptCopyInTheWay(context, kept);
    case FileReplacement::Outcome::KeepFailed:
        return FixRefusal{QStringLiteral("its original could not be kept (%1)")
                              .arg(systemErrorText(replacement.error())),
                          saveYourself};
    case FileReplacement::Outcome::ReplaceFailed:
        break;
    }
    return notWritten(replacement.error());
}
