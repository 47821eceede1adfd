#include "check/recordingcheck.h"

#include "app/dataplaces.h"
#include "check/folderwalk.h"
#include "check/places.h"
#include "check/wording.h"
#include "media/recordingdevice.h"
#include "system/files.h"
#include "toolkit/tapplication.h"
#include "toolkit/tmediaplayer.h"

#include <QFile>

namespace {

QString recordingLength(qint64 ms)
{
    const qint64 seconds = (ms + 500) / 1000;
    if (seconds < 60)
        return QStringLiteral("%1 s").arg(seconds);
    return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60);
}

} // namespace

void checkRecording(const CheckContext &context, DataCheckReport &report, FolderWalk &walk)
{
    const RecordingPlace &where = DataPlaces::recording;
    const Location location = locate(where.path, report, walk);
    const QString programPath = programPathShown(where.path);
    // The player that opens the recording at start-up looks at it, and words its failure as
    // the program shows it. Whether this computer has a sound output is no matter of the
    // folder's.
    const TMediaPlayer *player = where.player();
    qint64 length = 0;
    const int code = player->examine(pathText(location.resolved.localPath), length);
    QStringList findings;
    const QString meeting = QStringLiteral("at every start the program shows ") +
                            quoted(errorDisplayText(player->errorText(code))) +
                            QStringLiteral(" and the player's buttons stay grey");
    switch (code) {
    case 0:
        break;
    case TRecordingDevice::Missing:
        findings << missingFinding(context, location, programPath, meeting);
        break;
    case TRecordingDevice::Empty:
        findings << QStringLiteral("the recording is an empty file, so ") + meeting +
                        QStringLiteral("; copy it again from ") + context.sampleOf(programPath) +
                        u'.';
        break;
    case TRecordingDevice::NotMp3:
        findings << QStringLiteral("the file is not an MP3 recording, so ") + meeting +
                        QStringLiteral("; save the recording in MP3 format under this name.");
        break;
    case TRecordingDevice::Truncated:
        findings
            << QStringLiteral(
                   "the recording is cut short (its file ends before the recording does), so ") +
                   meeting + QStringLiteral("; copy the whole recording again.");
        break;
    default: {
        QByteArray ignored;
        QString problem = readProblem(
            location, [&meeting](int) { return meeting; }, ignored);
        if (problem.isEmpty())
            problem = QStringLiteral("it cannot be read, so ") + meeting +
                      QStringLiteral("; copy the recording again.");
        findings << problem;
        break;
    }
    }
    if (!location.otherNames.isEmpty())
        findings << otherNamesFinding(location, "plays");
    if (findings.isEmpty()) {
        report.lines.append({location.path + QStringLiteral(": an MP3 recording of ") +
                                 recordingLength(length) + u'.',
                             false});
    }
    for (const QString &finding : findings)
        report.lines.append({location.path + QStringLiteral(": ") + finding});
}

// Checks one text of the program: where it lies, whether it can be read, its bytes, and its
