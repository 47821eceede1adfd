// The sound engine over a back end that the test scripts: its reports in every state of the
// player and the recorder, and what it does when the sound system fails inside play, record
// and play back, loses its streams, or stops answering. The real sound library is tested in a
// desktop session (tst_sound, tst_microphone). The engine's time is a manual clock that the
// tests move on: nothing waits for time to pass, and every run comes out the same.
#include "madesounds.h"
#include "manualclock.h"
#include "media/mp3decoder.h"
#include "media/recordingdevice.h"
#include "media/recordingplayer.h"
#include "media/soundengine.h"
#include "media/soundplugin.h"
#include "media/soundrecorder.h"
#include "media/takerecorder.h"
#include "scriptedsound.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstring>

Q_DECLARE_METATYPE(TSoundReport::Reason)

namespace {

SoundScript script;
// The engine's time and the scripted sound's, which pass only as a test moves them on.
const auto soundClock = std::make_shared<ManualClock>();

using Reason = TSoundReport::Reason;

// Time passes: the engine plays, records and beats through ms, and what it said meanwhile has
// come.
void pass(qint64 ms)
{
    soundClock->advance(ms);
}

// Time passes until done, for at most ms; whether it was done.
bool within(qint64 ms, const std::function<bool()> &done)
{
    const qint64 until = soundClock->nowMs() + ms;
    pass(0);
    while (!done() && soundClock->nowMs() < until)
        pass(5);
    return done();
}

// What a unit reported, in order.
struct Reports
{
    QList<TSoundReport> all;
    // The reasons, less the progress reports.
    QList<Reason> reasons() const
    {
        QList<Reason> changes;
        for (const TSoundReport &report : all) {
            if (report.reason != Reason::Progress)
                changes << report.reason;
        }
        return changes;
    }
    const TSoundReport &last() const { return all.last(); }
    // Waits for the next report that is not progress, for at most ms of the engine's time.
    bool next(qint64 ms = TSoundEngine::answerMs + 2000)
    {
        const qsizetype before = reasons().size();
        return within(ms, [&] { return reasons().size() > before; });
    }
};

using Samples = QList<qint16>;

Samples samplesOf(const QByteArray &bytes)
{
    Samples samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.constData(), size_t(samples.size()) * 2);
    return samples;
}

// The recording decoded from a place to its end, in pieces of 100 ms as the engine decodes it.
// (The decoder's first samples after a move differ a little from those of a recording played
// through, so each part heard is held against the recording decoded from the part's place.)
Samples decoded(const QString &path, qint64 lengthMs, qint64 fromMs = 0)
{
    Mp3Decoder decoder;
    if (!decoder.open(path, lengthMs))
        return {};
    if (fromMs > 0)
        decoder.seekMs(fromMs);
    QByteArray all;
    QByteArray piece(decoder.format().bytesFor(100), Qt::Uninitialized);
    while (!decoder.finished()) {
        const qint64 got = decoder.read(piece.data(), piece.size());
        if (got <= 0)
            break;
        all.append(piece.constData(), got);
    }
    return samplesOf(all);
}

// Whether two runs of samples are the same sound: of one length, and no sample more than the
// decoder's rounding apart (its last bit may differ after a move, as its filters start again).
// Else says where they part.
QByteArray differs(const Samples &heard, const Samples &expected)
{
    if (heard.size() != expected.size())
        return QStringLiteral("%1 samples against %2")
            .arg(heard.size())
            .arg(expected.size())
            .toUtf8();
    for (qsizetype i = 0; i < heard.size(); ++i) {
        if (std::abs(int(heard[i]) - int(expected[i])) > 2)
            return QStringLiteral("at sample %1: %2 against %3")
                .arg(i)
                .arg(heard[i])
                .arg(expected[i])
                .toUtf8();
    }
    return {};
}
#define SAME_SOUND(heard, expected)                                                                \
    do {                                                                                           \
        const QByteArray why = differs(heard, expected);                                           \
        QVERIFY2(why.isEmpty(), why.constData());                                                  \
    } while (false)

// Where probe's samples stand in the recording, -1 when nowhere.
qsizetype placeIn(const Samples &recording, const Samples &probe)
{
    for (qsizetype at = 0; at + probe.size() <= recording.size(); ++at) {
        if (differs(recording.mid(at, probe.size()), probe).isEmpty())
            return at;
    }
    return -1;
}

// How high a tone sounds, from its rising zero crossings.
double pitchOf(const Samples &samples, qsizetype from, qsizetype count, int rate)
{
    int crossings = 0;
    qsizetype first = -1, last = -1;
    for (qsizetype i = from + 1; i < from + count && i < samples.size(); ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            if (first < 0)
                first = i;
            last = i;
            ++crossings;
        }
    }
    return crossings < 2 ? 0 : double(crossings - 1) * rate / double(last - first);
}

} // namespace

class TestSoundEngine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void manualClockRunsWhatFallsDueInOrder();
    void playerReportsEachChange();
    void playerFailsAndComesBack_data();
    void playerFailsAndComesBack();
    void movesAndKeepsItsMode_data();
    void movesAndKeepsItsMode();
    void slowerAndBack();
    void heardIsTheRecording();
    void placeSaidIsPlaceHeard();
    void placeSaidWhileTheEngineIsHeld();
    void theEndsSilenceIsNoRecording();
    void placeKeptAfterALossIsPlaceHeard_data();
    void placeKeptAfterALossIsPlaceHeard();
    void playAtTheEndStartsFromTheStart();
    void changesHoldOnAGoneOutput_data();
    void changesHoldOnAGoneOutput();
    void noAnswerWithinItsTime();
    void lateCommands_data();
    void lateCommands();
    void secondPressWhileTheFirstWaits();
    void stalledOpenDoesNotStarveWhatPlays();
    void recorderKeepsItsTake();
    void everyChangeFades_data();
    void everyChangeFades();
    void oneSoundAtATime_data();
    void oneSoundAtATime();
    void microphoneSilentOrGone_data();
    void microphoneSilentOrGone();
    void takeEndsAtTheLongestTake();
    void reportsKeepTheirIntervals();
    void pluginThatCannotBeLoadedSaysWhy();
    // Last: the engine cannot be used after it.
    void shutdownDoesNotWaitOnAStuckServer();

private:
    QTemporaryDir m_folder;
    QString m_recording;
    QString m_longRecording;
    // A tone that glides up from 200 Hz to 1200 Hz over 8 s: each of its pieces is found at one
    // place only, and its pitch says where it is.
    QString m_glide;
    std::unique_ptr<TRecordingDevice> m_player;
    Reports m_playerReports;
};

void TestSoundEngine::initTestCase()
{
    TSoundEngine::setClock(soundClock);
    script.clock = soundClock.get();
    TSoundEngine::setBackendFactory([] { return std::make_unique<ScriptedBackend>(&script); });
    TRecordingDevice::setOutputCheck([] { return true; });
    m_recording = m_folder.filePath("tone.mp3");
#ifdef Q_OS_WIN
    m_longRecording = m_folder.filePath("long.mp3");
    m_glide = m_folder.filePath("glide.mp3");
    QVERIFY(copyMadeSound("tone-1.5s.mp3", m_recording));
    QVERIFY(copyMadeSound("tone-8s.mp3", m_longRecording));
    QVERIFY(copyMadeSound("glide-8s.mp3", m_glide));
#else
    QProcess sox;
    sox.start("sox", {"-n", "-r", "22050", "-c", "1", m_recording, "synth", "1.5", "sine", "440"});
    QVERIFY2(sox.waitForFinished(20000) && sox.exitCode() == 0, sox.readAllStandardError());
    m_longRecording = m_folder.filePath("long.mp3");
    sox.start("sox",
              {"-n", "-r", "22050", "-c", "1", m_longRecording, "synth", "8", "sine", "440"});
    QVERIFY2(sox.waitForFinished(20000) && sox.exitCode() == 0, sox.readAllStandardError());
    m_glide = m_folder.filePath("glide.mp3");
    sox.start("sox", {"-n", "-r", "22050", "-c", "1", m_glide, "synth", "8", "sine", "200-1200"});
    QVERIFY2(sox.waitForFinished(20000) && sox.exitCode() == 0, sox.readAllStandardError());
#endif
}

void TestSoundEngine::init()
{
    script.reset();
    m_playerReports = {};
    m_player = std::make_unique<TRecordingDevice>();
    m_player->setReportReceiver(
        [this](const TSoundReport &report) { m_playerReports.all << report; });
    QCOMPARE(m_player->open(m_recording), 0);
}

void TestSoundEngine::cleanup()
{
    m_player.reset();
    // Every stream goes with its unit.
    QVERIFY(within(5000, [] { return script.streamsOpen == 0; }));
    QCOMPARE(script.streamsOpen.load(), 0);
}

void TestSoundEngine::manualClockRunsWhatFallsDueInOrder()
{
    // The tests' clock: each timer that falls due runs at its own time, in order, on its own
    // thread, and the clock goes on once another thread's timer has run there.
    ManualClock clock;
    QThread other;
    QObject there;
    there.moveToThread(&other);
    other.start();
    QList<std::pair<QString, qint64>> fired;
    QMutex lock;
    const auto note = [&](const QString &name) {
        QMutexLocker locked(&lock);
        fired.append({name, clock.nowMs()});
    };
    const auto every30 = clock.timer(this, SoundClock::Repeat::Every, [&] { note("30 here"); });
    const auto every50 = clock.timer(&there, SoundClock::Repeat::Every, [&] { note("50 there"); });
    const auto once = clock.timer(this, SoundClock::Repeat::Once, [&] { note("once"); });
    every30->start(30);
    every50->start(50);
    once->start(70);
    clock.advance(100);
    QCOMPARE(clock.nowMs(), 100);
    QCOMPARE(fired, (QList<std::pair<QString, qint64>>{{"30 here", 30},
                                                       {"50 there", 50},
                                                       {"30 here", 60},
                                                       {"once", 70},
                                                       {"30 here", 90},
                                                       {"50 there", 100}}));
    QVERIFY(!once->isActive());
    QCOMPARE(every50->remainingMs(), 50);
    // A thread that sleeps on the clock wakes at its time, and misses the beats meanwhile.
    fired.clear();
    QMetaObject::invokeMethod(
        &there, [&] { clock.sleep(120); }, Qt::QueuedConnection);
    every30->stop();
    clock.settle();
    clock.advance(200);
    QCOMPARE(fired, (QList<std::pair<QString, qint64>>{
                        {"50 there", 220}, {"50 there", 250}, {"50 there", 300}}));
    other.quit();
    other.wait();
}

void TestSoundEngine::playerReportsEachChange()
{
    using Mode = TMediaDevice::Mode;
    m_player->play();
    QVERIFY(m_playerReports.next());
    QCOMPARE(m_player->mode(), Mode::Playing);
    pass(300);
    m_player->pause();
    QVERIFY(m_playerReports.next());
    QCOMPARE(m_player->mode(), Mode::Paused);
    const qint64 pausedAt = m_player->position();
    QVERIFY2(pausedAt >= 200 && pausedAt < 900, qPrintable(QString::number(pausedAt)));
    // Paused, the place stands still.
    pass(300);
    QCOMPARE(m_player->position(), pausedAt);
    m_player->resume();
    QVERIFY(m_playerReports.next());
    QCOMPARE(m_player->mode(), Mode::Playing);
    // Plays to its end, once, and stands at its length; Play then starts from the beginning.
    QVERIFY(m_playerReports.next(3000));
    QCOMPARE(m_player->mode(), Mode::Stopped);
    QCOMPARE(m_player->position(), m_player->length());
    m_player->play();
    QVERIFY(m_playerReports.next());
    QVERIFY2(m_playerReports.last().positionMs < 200,
             qPrintable(QString::number(m_playerReports.last().positionMs)));
    m_player->seekToStart();
    QVERIFY(m_playerReports.next());
    QCOMPARE(m_player->mode(), Mode::Stopped);
    QCOMPARE(m_player->position(), 0);
    QCOMPARE(m_playerReports.reasons(),
             (QList<Reason>{Reason::Started, Reason::Paused, Reason::Resumed, Reason::AtEnd,
                            Reason::Started, Reason::Rewound}));
    // Each Play opened the default output anew; the resume kept its own.
    QCOMPARE(script.outputsOpened.load(), 2);
    // All of the recording was handed on, and no more: 1.5 s of 16-bit mono at 22.05 kHz,
    // with the encoder's padding of its last frame.
    QVERIFY2(script.written >= 1500 * 22050 / 1000 * 2,
             qPrintable(QString::number(script.written)));
}

void TestSoundEngine::playerFailsAndComesBack_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("error");
    QTest::newRow("no output at Play") << "no output" << int(TSoundError::NoOutput);
    QTest::newRow("output lost while playing") << "lost" << int(TSoundError::OutputLost);
    QTest::newRow("output lost while paused, then resumed")
        << "lost paused" << int(TSoundError::NoOutput);
}

void TestSoundEngine::playerFailsAndComesBack()
{
    QFETCH(QString, failure);
    QFETCH(int, error);
    using Mode = TMediaDevice::Mode;
    if (failure == "no output") {
        script.outputOpens = false;
        m_player->play();
    } else {
        m_player->play();
        QVERIFY(m_playerReports.next());
        pass(400);
        if (failure == "lost paused") {
            m_player->pause();
            QVERIFY(m_playerReports.next());
            script.outputOpens = false;
            ++script.generation;
            pass(100);
            m_player->resume();
        } else {
            ++script.generation;
        }
    }
    QVERIFY(m_playerReports.next());
    QCOMPARE(m_playerReports.last().reason, Reason::Failed);
    QCOMPARE(int(m_playerReports.last().error), error);
    QCOMPARE(m_player->mode(), Mode::Stopped);
    const qint64 place = m_player->position();
    QVERIFY2(failure == "no output" ? place == 0 : place >= 300,
             qPrintable(QString::number(place)));

    // The sound back: the next Play plays, from where the sound went.
    script.outputOpens = true;
    m_player->play();
    QVERIFY(m_playerReports.next());
    QCOMPARE(m_playerReports.last().reason, Reason::Started);
    QCOMPARE(m_player->mode(), Mode::Playing);
    QVERIFY2(
        std::abs(m_playerReports.last().positionMs - place) < 100,
        qPrintable(
            QStringLiteral("%1 against %2").arg(m_playerReports.last().positionMs).arg(place)));
}

void TestSoundEngine::movesAndKeepsItsMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("playing goes on playing from there") << "playing";
    QTest::newRow("paused stays paused there") << "paused";
    QTest::newRow("stopped stays stopped, Play starts there") << "stopped";
}

void TestSoundEngine::movesAndKeepsItsMode()
{
    QFETCH(QString, mode);
    using Mode = TMediaDevice::Mode;
    QCOMPARE(m_player->open(m_longRecording), 0);
    const Mode expected = mode == "playing"  ? Mode::Playing
                          : mode == "paused" ? Mode::Paused
                                             : Mode::Stopped;
    if (mode != "stopped") {
        m_player->play();
        QVERIFY(m_playerReports.next());
        pass(300);
        if (mode == "paused") {
            m_player->pause();
            QVERIFY(m_playerReports.next());
        }
    }
    const int outputs = script.outputsOpened;
    m_player->seek(5000);
    QVERIFY(m_playerReports.next());
    QCOMPARE(m_playerReports.last().reason, Reason::Moved);
    QCOMPARE(m_player->mode(), expected);
    QVERIFY2(std::abs(m_playerReports.last().positionMs - 5000) < 60,
             qPrintable(QString::number(m_playerReports.last().positionMs)));
    // The output that was open stays open: the new place is heard at once.
    QCOMPARE(script.outputsOpened.load(), outputs);
    pass(400);
    m_player->seek(m_player->position() - 3000);
    QVERIFY(m_playerReports.next());
    const qint64 back = m_playerReports.last().positionMs;
    if (mode == "playing")
        QVERIFY2(back >= 2300 && back < 2600, qPrintable(QString::number(back)));
    else
        QCOMPARE(back, 2000);
    if (mode != "playing") {
        m_player->play();
        QVERIFY(m_playerReports.next());
        QCOMPARE(m_player->mode(), Mode::Playing);
        QVERIFY2(std::abs(m_playerReports.last().positionMs - 2000) < 60,
                 qPrintable(QString::number(m_playerReports.last().positionMs)));
    }
    // Before the start and past the end are the start and the end.
    m_player->seek(-4000);
    QVERIFY(m_playerReports.next());
    QVERIFY2(m_playerReports.last().positionMs < 60,
             qPrintable(QString::number(m_playerReports.last().positionMs)));
}

void TestSoundEngine::slowerAndBack()
{
    QCOMPARE(m_player->open(m_longRecording), 0);
    m_player->play();
    QVERIFY(m_playerReports.next());
    pass(500);
    // How far the place moves in a second of playing, at the speed last asked for, between
    // two reports as they come.
    auto secondOfPlaying = [this]() -> qint64 {
        auto nextReport = [&] {
            const qsizetype before = m_playerReports.all.size();
            while (m_playerReports.all.size() == before)
                pass(1);
            return std::pair(soundClock->nowMs(), m_playerReports.last().positionMs);
        };
        const auto [startMs, from] = nextReport();
        pass(1500);
        const auto [endMs, to] = nextReport();
        return (to - from) * 1000 / std::max<qint64>(1, endMs - startMs);
    };
    m_player->setSpeed(0.75);
    QVERIFY(m_playerReports.next());
    QCOMPARE(m_playerReports.last().reason, Reason::Speed);
    QCOMPARE(m_playerReports.last().speed, 0.75);
    QCOMPARE(m_player->mode(), TMediaDevice::Mode::Playing);
    const qint64 slower = secondOfPlaying();
    QVERIFY2(slower >= 650 && slower <= 850, qPrintable(QString::number(slower)));
    m_player->setSpeed(1);
    QVERIFY(m_playerReports.next());
    QCOMPARE(m_playerReports.last().speed, 1.0);
    const qint64 normal = secondOfPlaying();
    QVERIFY2(normal >= 900 && normal <= 1100, qPrintable(QString::number(normal)));
    // The speed stays as asked through a pause and a new Play.
    m_player->setSpeed(0.75);
    QVERIFY(m_playerReports.next());
    m_player->seekToStart();
    QVERIFY(m_playerReports.next());
    m_player->play();
    QVERIFY(m_playerReports.next());
    QCOMPARE(m_playerReports.last().speed, 0.75);
    const qint64 again = secondOfPlaying();
    QVERIFY2(again >= 650 && again <= 850, qPrintable(QString::number(again)));
}

void TestSoundEngine::heardIsTheRecording()
{
    // Every sample that the output took, over Play, Pause, resume, moves, speed changes, a lost
    // output, Prev and the end, against the recording decoded whole.
    constexpr int rate = 22050;
    constexpr qsizetype fade = rate / 100;
    QCOMPARE(m_player->open(m_glide), 0);
    const Samples recording = decoded(m_glide, m_player->length());
    QVERIFY(recording.size() > 7 * rate);
    m_player->play();
    QVERIFY(m_playerReports.next());
    pass(400);
    m_player->pause();
    QVERIFY(m_playerReports.next());
    const qint64 pausedMs = m_playerReports.last().positionMs;
    pass(200);
    m_player->resume();
    QVERIFY(m_playerReports.next());
    pass(300);
    m_player->seek(5000);
    QVERIFY(m_playerReports.next());
    pass(400);
    m_player->setSpeed(0.75);
    QVERIFY(m_playerReports.next());
    pass(700);
    m_player->setSpeed(1);
    QVERIFY(m_playerReports.next());
    pass(300);
    m_player->pause();
    QVERIFY(m_playerReports.next());
    // Once the pause's fade has been played.
    pass(200);
    ++script.generation;
    m_player->seek(2000);
    QVERIFY(m_playerReports.next());
    QCOMPARE(m_playerReports.last().positionMs, 2000);
    m_player->play();
    QVERIFY(m_playerReports.next());
    pass(300);
    m_player->seekToStart();
    QVERIFY(m_playerReports.next());
    // Once the output that Prev closed has played its fade.
    pass(300);
    m_player->play();
    QVERIFY(m_playerReports.next());
    pass(200);
    m_player->seek(7000);
    QVERIFY(m_playerReports.next());
    QVERIFY(m_playerReports.next(3000));
    QCOMPARE(m_playerReports.last().reason, Reason::AtEnd);

    const SoundScript::Taken taken = script.taken();
    const Samples heard = samplesOf(taken.bytes);
    QList<qsizetype> bounds;
    for (qsizetype at : taken.breaks)
        bounds << at / 2;
    bounds << heard.size();
    QCOMPARE(bounds.size(), 11);
    QCOMPARE(bounds.first(), 0);
    QList<Samples> part;
    for (int i = 0; i + 1 < bounds.size(); ++i)
        part << heard.mid(bounds[i], bounds[i + 1] - bounds[i]);
    // Not the two pauses' fades (parts 1 and 5: the resume went on in the same output) nor
    // Prev's (part 7, then silence until its output closed).
    for (int i : {0, 2, 3, 4, 6, 8, 9})
        QVERIFY2(part[i].size() > fade + 64, qPrintable(QString::number(i)));
    // A fade out over the sound that would have come next.
    const auto fadedOutFrom = [&](const Samples &sound) {
        Samples faded;
        for (qsizetype i = 0; i < fade && i < sound.size(); ++i)
            faded << qint16(std::lround(sound[i] * double(fade - 1 - i) / double(fade)));
        return faded;
    };
    // From the start to the pause as one run of the recording, which fades out there.
    QCOMPARE(part[0], recording.mid(0, part[0].size()));
    SAME_SOUND(part[1].mid(0, fade), fadedOutFrom(recording.mid(part[0].size(), fade)));
    // The place paused at is where the fade began, and the resume fades in from there.
    const qsizetype pausedAt = part[0].size();
    QVERIFY2(std::abs(pausedMs - pausedAt * 1000 / rate) <= 1,
             qPrintable(QStringLiteral("%1 ms against %2").arg(pausedMs).arg(pausedAt)));
    const Samples fromResume = decoded(m_glide, m_player->length(), pausedMs);
    const qsizetype resumed = part[1].size() - fade;
    QVERIFY(resumed > 2 * fade);
    SAME_SOUND(part[1].mid(2 * fade), fromResume.mid(fade, resumed - fade));
    // A move fades in from the sound it drops, whose first sample is the one that would have
    // come next; then the recording from 5 s on.
    SAME_SOUND(part[2].mid(0, 1), fromResume.mid(resumed, 1));
    SAME_SOUND(part[2].mid(fade),
               decoded(m_glide, m_player->length(), 5000).mid(fade, part[2].size() - fade));
    // Slower, from where the move had come, fading in the same way.
    const qsizetype slowFrom = 5 * rate + part[2].size();
    SAME_SOUND(part[3].mid(0, 1), recording.mid(slowFrom, 1));
    // Back at its own speed, from where the slower part had come: the slower part lasted a
    // third longer than what it played, at the recording's own pitch.
    const qsizetype backAt = placeIn(recording, part[4].mid(rate / 5, 64)) - rate / 5;
    QVERIFY2(backAt > slowFrom, qPrintable(QString::number(backAt)));
    // A place in milliseconds starts at its first frame at or after it.
    const qint64 backMs = backAt * 1000 / rate;
    QCOMPARE((backMs * rate + 999) / 1000, backAt);
    SAME_SOUND(part[4].mid(fade),
               decoded(m_glide, m_player->length(), backMs).mid(fade, part[4].size() - fade));
    const double stretched = double(part[3].size()) / double(backAt - slowFrom);
    QVERIFY2(std::abs(stretched - 1 / 0.75) < 0.03, qPrintable(QString::number(stretched)));
    const qsizetype into = part[3].size() / 2;
    const double slowPitch = pitchOf(part[3], into, rate / 10, rate);
    const double ownPitch = pitchOf(recording, slowFrom + qsizetype(into * 0.75), rate / 10, rate);
    QVERIFY2(std::abs(slowPitch / ownPitch - 1) < 0.03,
             qPrintable(QStringLiteral("%1 Hz against %2 Hz").arg(slowPitch).arg(ownPitch)));
    // The second pause fades out what would have come next.
    const Samples fromBack = decoded(m_glide, m_player->length(), backMs);
    SAME_SOUND(part[5], fadedOutFrom(fromBack.mid(part[4].size(), fade)));
    // The output went away while paused, the place moved to 2 s: a new output from there,
    // fading in out of silence.
    const Samples from2000 = decoded(m_glide, m_player->length(), 2000);
    SAME_SOUND(part[6].mid(fade), from2000.mid(fade, part[6].size() - fade));
    // Prev fades out what would have come next, and its output plays silence until it closes.
    SAME_SOUND(part[7].mid(0, fade), fadedOutFrom(from2000.mid(part[6].size(), fade)));
    QCOMPARE(part[7].mid(fade), Samples(part[7].size() - fade, 0));
    // After Prev, from the start.
    SAME_SOUND(part[8].mid(fade), recording.mid(fade, part[8].size() - fade));
    // From 7 s to the recording's last sample, which fades out, heard before the end was said;
    // silence after.
    SAME_SOUND(part[9].mid(0, 1), recording.mid(part[8].size(), 1));
    const qsizetype rest = recording.size() - 7 * rate;
    QVERIFY2(part[9].size() > rest,
             qPrintable(QStringLiteral("%1 of %2").arg(part[9].size()).arg(rest)));
    const Samples from7000 = decoded(m_glide, m_player->length(), 7000);
    SAME_SOUND(part[9].mid(fade, rest - 2 * fade), from7000.mid(fade, rest - 2 * fade));
    SAME_SOUND(part[9].mid(rest - fade, fade), fadedOutFrom(from7000.mid(rest - fade, fade)));
    QCOMPARE(part[9].mid(rest), Samples(part[9].size() - rest, 0));
}

void TestSoundEngine::placeSaidIsPlaceHeard()
{
    // The output holds a quarter of a second after taking it, as a sound server does.
    constexpr int rate = 22050;
    constexpr int heldMs = 250;
    script.heldMs = heldMs;
    QCOMPARE(m_player->open(m_longRecording), 0);
    m_player->play();
    QVERIFY(m_playerReports.next());
    // What the output has taken runs ahead of the reports (it is looked at later), so a place
    // said is never ahead of it; it is behind by little more than a beat.
    QList<qint64> behind;
    for (int i = 0; i < 8; ++i) {
        const qsizetype before = m_playerReports.all.size();
        within(2000, [&] { return m_playerReports.all.size() > before; });
        const qint64 heardMs = script.taken().bytes.size() / 2 * 1000 / rate - heldMs;
        const qint64 said = m_playerReports.last().positionMs;
        QVERIFY2(said <= std::max<qint64>(0, heardMs) + 20,
                 qPrintable(QStringLiteral("said %1 ms, heard %2 ms").arg(said).arg(heardMs)));
        behind << heardMs - said;
    }
    std::sort(behind.begin(), behind.end());
    QVERIFY2(behind[behind.size() / 2] < 120,
             qPrintable(QString::number(behind[behind.size() / 2])));

    // The end is said once the last sample has been heard.
    m_player->seek(7000);
    QVERIFY(m_playerReports.next());
    QVERIFY(m_playerReports.next(3000));
    QCOMPARE(m_playerReports.last().reason, Reason::AtEnd);
    const SoundScript::Taken taken = script.taken();
    const qint64 tookMs = (taken.bytes.size() - taken.breaks.last()) / 2 * 1000 / rate;
    QVERIFY2(
        tookMs >= m_player->length() - 7000 + heldMs,
        qPrintable(
            QStringLiteral("%1 ms taken of %2 ms").arg(tookMs).arg(m_player->length() - 7000)));
}

void TestSoundEngine::placeSaidWhileTheEngineIsHeld()
{
    // The engine's thread is held for 1.5 s (a Record on a stalled server) while the recording
    // plays: the place said between reports moves on no further than the next report is due,
    // and never goes back while the recording plays, then or once the reports come again.
    QCOMPARE(m_player->open(m_longRecording), 0);
    m_player->play();
    QVERIFY(m_playerReports.next());
    pass(500);
    const auto recorder = TSoundRecorder::make();
    script.openWaitMs = 1500;
    recorder->record();
    qint64 before = m_player->position();
    qint64 furthest = 0;
    const qint64 until = soundClock->nowMs() + 2500;
    while (soundClock->nowMs() < until) {
        pass(10);
        const qint64 now = m_player->position();
        QVERIFY2(now >= before,
                 qPrintable(QStringLiteral("%1 ms after %2 ms").arg(now).arg(before)));
        before = now;
        furthest = std::max(furthest, now - m_playerReports.last().positionMs);
    }
    script.openWaitMs = 0;
    QCOMPARE(m_player->mode(), TMediaDevice::Mode::Playing);
    QVERIFY2(furthest <= TSoundEngine::progressMs + 60,
             qPrintable(QStringLiteral("%1 ms past the last report").arg(furthest)));
}

void TestSoundEngine::theEndsSilenceIsNoRecording()
{
    // The output and its server hold 0.4 s, as a busy server may. Near the end, the place said
    // goes on to the end and never back; the silence queued after the last sample is not the
    // recording.
    script.heldMs = 400;
    QCOMPARE(m_player->open(m_longRecording), 0);
    m_player->seek(m_player->length() - 700);
    QVERIFY(m_playerReports.next());
    m_player->play();
    QVERIFY(m_playerReports.next());
    QVERIFY(m_playerReports.next(3000));
    QCOMPARE(m_playerReports.last().reason, Reason::AtEnd);
    qint64 before = 0;
    for (const TSoundReport &report : m_playerReports.all) {
        if (report.mode != TSoundReport::Mode::Playing)
            continue;
        QVERIFY2(
            report.positionMs >= before,
            qPrintable(QStringLiteral("%1 ms after %2 ms").arg(report.positionMs).arg(before)));
        before = report.positionMs;
    }
    QVERIFY2(before > m_player->length() - 300, qPrintable(QString::number(before)));
}

void TestSoundEngine::placeKeptAfterALossIsPlaceHeard_data()
{
    QTest::addColumn<bool>("paused");
    QTest::newRow("playing") << false;
    QTest::newRow("paused") << true;
}

void TestSoundEngine::placeKeptAfterALossIsPlaceHeard()
{
    // The output holds a quarter of a second after taking it, as a sound server does, and goes
    // away: the place kept is where the sound heard stopped, and the next Play goes on from it,
    // skipping nothing that was never heard.
    QFETCH(bool, paused);
    constexpr int rate = 22050;
    constexpr int heldMs = 250;
    script.heldMs = heldMs;
    QCOMPARE(m_player->open(m_longRecording), 0);
    m_player->play();
    QVERIFY(m_playerReports.next());
    pass(1000);
    qint64 stood = 0;
    if (paused) {
        m_player->pause();
        QVERIFY(m_playerReports.next());
        stood = m_playerReports.last().positionMs;
        pass(200);
        ++script.generation;
    } else {
        ++script.generation;
        QVERIFY(m_playerReports.next());
        QCOMPARE(int(m_playerReports.last().error), int(TSoundError::OutputLost));
        stood = m_playerReports.last().positionMs;
        // What the output had played when it went, less what it held.
        const qint64 heardMs = script.taken().bytes.size() / 2 * 1000 / rate - heldMs;
        QVERIFY2(stood <= heardMs + 20 && stood >= heardMs - 100,
                 qPrintable(QStringLiteral("kept %1 ms, heard %2 ms").arg(stood).arg(heardMs)));
    }
    // Paused, the loss says nothing: Play opens the output of now.
    m_player->play();
    QVERIFY(m_playerReports.next());
    QCOMPARE(m_playerReports.last().reason, Reason::Started);
    QVERIFY2(std::abs(m_playerReports.last().positionMs - stood) <= 20,
             qPrintable(QStringLiteral("from %1 ms, stood at %2 ms")
                            .arg(m_playerReports.last().positionMs)
                            .arg(stood)));
}

void TestSoundEngine::playAtTheEndStartsFromTheStart()
{
    // Moved to the end while stopped (the bar dragged to its end), Play starts from the start,
    // as after playing to the end.
    m_player->seek(m_player->length());
    QVERIFY(m_playerReports.next());
    m_player->play();
    QVERIFY(m_playerReports.next());
    QCOMPARE(m_playerReports.last().reason, Reason::Started);
    QVERIFY2(m_playerReports.last().positionMs < 100,
             qPrintable(QString::number(m_playerReports.last().positionMs)));
}

void TestSoundEngine::changesHoldOnAGoneOutput_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("change");
    QTest::newRow("paused, moved") << "paused"
                                   << "move";
    QTest::newRow("playing, moved") << "playing"
                                    << "move";
    QTest::newRow("paused, slower") << "paused"
                                    << "speed";
    QTest::newRow("playing, slower") << "playing"
                                     << "speed";
}

void TestSoundEngine::changesHoldOnAGoneOutput()
{
    // The output goes away and the engine has not looked yet: the change holds, and the next
    // Play goes on from it.
    QFETCH(QString, mode);
    QFETCH(QString, change);
    constexpr int rate = 22050;
    QCOMPARE(m_player->open(m_glide), 0);
    const Samples recording = decoded(m_glide, m_player->length());
    m_player->play();
    QVERIFY(m_playerReports.next());
    pass(1000);
    if (mode == "paused") {
        m_player->pause();
        QVERIFY(m_playerReports.next());
    }
    const qint64 before = m_playerReports.last().positionMs;
    ++script.generation;
    if (change == "move")
        m_player->seek(4000);
    else
        m_player->setSpeed(0.75);
    QVERIFY(m_playerReports.next());
    if (mode == "playing") {
        // The loss is said first, then the change.
        if (m_playerReports.reasons().last() == Reason::Failed)
            QVERIFY(m_playerReports.next());
        const QList<Reason> reasons = m_playerReports.reasons();
        QCOMPARE(reasons.mid(reasons.size() - 2),
                 (QList<Reason>{Reason::Failed, change == "move" ? Reason::Moved : Reason::Speed}));
    }
    const TSoundReport said = m_playerReports.last();
    QCOMPARE(said.reason, change == "move" ? Reason::Moved : Reason::Speed);
    // Slower stays where the sound stood: paused, or where it went.
    qint64 stood = before;
    for (const TSoundReport &report : m_playerReports.all) {
        if (report.reason == Reason::Failed)
            stood = report.positionMs;
    }
    const qint64 expected = change == "move" ? 4000 : stood;
    QVERIFY2(std::abs(said.positionMs - expected) < 100,
             qPrintable(QStringLiteral("%1 against %2").arg(said.positionMs).arg(expected)));
    QCOMPARE(said.speed, change == "move" ? 1.0 : 0.75);

    m_player->play();
    QVERIFY(m_playerReports.next());
    QCOMPARE(m_playerReports.last().reason, Reason::Started);
    QVERIFY2(std::abs(m_playerReports.last().positionMs - said.positionMs) < 20,
             qPrintable(QString::number(m_playerReports.last().positionMs)));
    pass(400);
    const SoundScript::Taken taken = script.taken();
    const Samples heard = samplesOf(taken.bytes.mid(taken.breaks.last()));
    QVERIFY(heard.size() > rate / 5);
    if (change == "move") {
        // After its fade in out of silence.
        constexpr qsizetype fade = rate / 100;
        SAME_SOUND(
            heard.mid(fade),
            decoded(m_glide, m_player->length(), said.positionMs).mid(fade, heard.size() - fade));
    } else {
        const double pitch = pitchOf(heard, rate / 20, rate / 10, rate);
        const double own = pitchOf(recording, said.positionMs * rate / 1000, rate / 10, rate);
        QVERIFY2(std::abs(pitch / own - 1) < 0.03,
                 qPrintable(QStringLiteral("%1 Hz against %2 Hz").arg(pitch).arg(own)));
    }
}

void TestSoundEngine::noAnswerWithinItsTime()
{
    // Every open waits longer than the engine waits for an answer, as with a sound server
    // whose process is stopped.
    script.openWaitMs = 3500;
    const qint64 startMs = soundClock->nowMs();
    int beats = 0;
    const auto beat = soundClock->timer(this, SoundClock::Repeat::Every, [&] { ++beats; });
    beat->start(50);
    m_player->play();
    QVERIFY(m_playerReports.next(TSoundEngine::answerMs + 1000));
    // The engine's thread, which no open holds, answers a little before this side would.
    const qint64 answeredMs = soundClock->nowMs() - startMs;
    QVERIFY2(answeredMs >= TSoundEngine::answerMs - 300 &&
                 answeredMs <= TSoundEngine::answerMs + 1000,
             qPrintable(QString::number(answeredMs)));
    // Nothing on this thread waited meanwhile: the beat went on (at least half of it, on a
    // busy machine).
    QVERIFY2(beats >= answeredMs / 50 / 2, qPrintable(QString::number(beats)));
    QCOMPARE(int(m_playerReports.last().error), int(TSoundError::NoAnswer));
    QCOMPARE(m_player->mode(), TMediaDevice::Mode::Stopped);

    // Once the open comes back, too late, its stream is closed unheard and nothing more is
    // said of it; the next Play plays.
    script.openWaitMs = 0;
    pass(2000);
    QCOMPARE(script.outputsOpened.load(), 1);
    QCOMPARE(script.streamsOpen.load(), 0);
    QCOMPARE(m_playerReports.reasons(), QList<Reason>{Reason::Failed});
    m_player->play();
    QVERIFY(m_playerReports.next());
    QCOMPARE(m_playerReports.last().reason, Reason::Started);
}

void TestSoundEngine::lateCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("mode");
    QTest::newRow("Pause, carried out") << "pause" << int(TMediaDevice::Mode::Paused);
    QTest::newRow("a move, carried out") << "move" << int(TMediaDevice::Mode::Playing);
    QTest::newRow("slower, carried out") << "speed" << int(TMediaDevice::Mode::Playing);
    QTest::newRow("Prev, carried out") << "prev" << int(TMediaDevice::Mode::Stopped);
    QTest::newRow("Play, dropped") << "play" << int(TMediaDevice::Mode::Stopped);
}

void TestSoundEngine::lateCommands()
{
    // A recorder's microphone holds the engine's thread for longer than the player's command
    // may wait: this side answers the command itself, then follows what the engine does with
    // it once it comes to it.
    QFETCH(QString, command);
    QFETCH(int, mode);
    QCOMPARE(m_player->open(m_longRecording), 0);
    if (command != "play") {
        m_player->play();
        QVERIFY(m_playerReports.next());
        pass(300);
    }
    const auto recorder = TSoundRecorder::make();
    recorder->record();
    QVERIFY(within(1000, [&] { return recorder->mode() == TSoundRecorder::Mode::Recording; }));
    script.lookWaitMs = 2600;
    pass(100);
    if (command == "pause")
        m_player->pause();
    else if (command == "move")
        m_player->seek(6000);
    else if (command == "speed")
        m_player->setSpeed(0.75);
    else if (command == "prev")
        m_player->seekToStart();
    else
        m_player->play();
    QVERIFY(m_playerReports.next());
    QCOMPARE(int(m_playerReports.last().error), int(TSoundError::NoAnswer));
    script.openWaitMs = 0;
    const int outputs = script.outputsOpened;
    // The engine comes back; this side says what the sound does, and goes on saying it.
    pass(1500);
    QCOMPARE(int(m_player->mode()), mode);
    const qint64 took = script.taken().bytes.size();
    pass(400);
    QCOMPARE(int(m_player->mode()), mode);
    // A dropped command leaves this side's own answer as the last word.
    const TSoundReport last = m_playerReports.last();
    QCOMPARE(int(last.error),
             command == "play" ? int(TSoundError::NoAnswer) : int(TSoundError::NoError));
    if (command == "move")
        QVERIFY2(last.positionMs >= 6000, qPrintable(QString::number(last.positionMs)));
    if (command == "speed")
        QCOMPARE(last.speed, 0.75);
    if (mode != int(TMediaDevice::Mode::Playing))
        QCOMPARE(script.taken().bytes.size(), took);
    // Nothing was opened for the late command.
    QCOMPARE(script.outputsOpened.load(), outputs);
}

void TestSoundEngine::secondPressWhileTheFirstWaits()
{
    // The engine's thread is held (a microphone's driver that does not answer) while the
    // learner presses Play, and again a second later: this side answers both "no answer" at the
    // first one's time, and neither is carried out once the engine comes to them.
    QCOMPARE(m_player->open(m_longRecording), 0);
    const auto recorder = TSoundRecorder::make();
    recorder->record();
    QVERIFY(within(1000, [&] { return recorder->mode() == TSoundRecorder::Mode::Recording; }));
    script.lookWaitMs = 2600;
    pass(100);
    m_player->play();
    pass(1000);
    m_player->play();
    QVERIFY(m_playerReports.next());
    QCOMPARE(int(m_playerReports.last().error), int(TSoundError::NoAnswer));
    const int outputs = script.outputsOpened;
    script.openWaitMs = 0;
    // Past the second press's own two seconds.
    pass(2500);
    QCOMPARE(m_player->mode(), TMediaDevice::Mode::Stopped);
    QCOMPARE(script.outputsOpened.load(), outputs);
    QCOMPARE(m_playerReports.reasons(), QList<Reason>{Reason::Failed});
}

// The listening recording plays while a recorder's Record waits on a stalled sound server for
// longer than the player's queue lasts: the recording is fed all along, and says its place.
void TestSoundEngine::stalledOpenDoesNotStarveWhatPlays()
{
    const auto recorder = TSoundRecorder::make();
    QCOMPARE(m_player->open(m_longRecording), 0);
    m_player->play();
    QVERIFY(m_playerReports.next());
    pass(300);
    constexpr int stallMs = 1500;
    script.openWaitMs = stallMs;
    const qsizetype before = script.taken().bytes.size();
    const qsizetype reportsBefore = m_playerReports.all.size();
    const qint64 startMs = soundClock->nowMs();
    recorder->record();
    pass(stallMs);
    const qint64 wallMs = soundClock->nowMs() - startMs;
    const qint64 playedMs = (script.taken().bytes.size() - before) * 1000 / 2 / 22050;
    // Held by the open, the engine fed nothing past the output's queue (300 ms); free of it,
    // the output plays all along.
    QVERIFY2(playedMs > wallMs * 2 / 3,
             qPrintable(QStringLiteral("%1 ms played in %2 ms").arg(playedMs).arg(wallMs)));
    QVERIFY2(m_playerReports.all.size() - reportsBefore >= 3,
             qPrintable(QString::number(m_playerReports.all.size() - reportsBefore)));
    script.openWaitMs = 0;
}

void TestSoundEngine::recorderKeepsItsTake()
{
    const auto recorder = TSoundRecorder::make();
    Reports reports;
    recorder->reported = [&reports](const TSoundReport &report) { reports.all << report; };
    recorder->record();
    QVERIFY(reports.next());
    QCOMPARE(recorder->mode(), TSoundRecorder::Mode::Recording);
    QVERIFY(within(5000, [&] { return recorder->level() > 0.1; }));
    pass(500);
    recorder->stop();
    QVERIFY(reports.next());
    const qint64 take = recorder->recordedMs();
    QVERIFY2(take >= 400, qPrintable(QString::number(take)));

    // A Record that fails leaves the take as it was, and it plays back.
    for (const auto &[opens, refused, error] :
         {std::tuple(false, false, int(TSoundError::NoMicrophone)),
          std::tuple(true, true, int(TSoundError::MicrophoneRefused))}) {
        script.inputOpens = opens;
        script.inputRefused = refused;
        recorder->record();
        QVERIFY(reports.next());
        QCOMPARE(reports.last().reason, Reason::Failed);
        QCOMPARE(int(reports.last().error), error);
        QCOMPARE(recorder->recordedMs(), take);
    }
    recorder->playBack();
    QVERIFY(reports.next());
    QCOMPARE(recorder->mode(), TSoundRecorder::Mode::Playing);
    QVERIFY(within(5000, [&] { return recorder->playedMs() > 100; }));
    QVERIFY(reports.next(take + 2000));
    QCOMPARE(reports.last().reason, Reason::AtEnd);

    // A new take replaces the last one only once it has begun: stopped before its first
    // samples, the last take stays.
    script.inputOpens = true;
    script.inputRefused = false;
    script.inputHeld = true;
    recorder->record();
    QVERIFY(reports.next());
    QCOMPARE(reports.last().reason, Reason::Started);
    recorder->stop();
    QVERIFY(reports.next());
    QCOMPARE(recorder->recordedMs(), take);
}

namespace {

// The largest step from one sample to the next in a run of samples.
int largestStep(const Samples &samples)
{
    int largest = 0;
    for (qsizetype i = 1; i < samples.size(); ++i)
        largest = std::max(largest, std::abs(int(samples[i]) - int(samples[i - 1])));
    return largest;
}

} // namespace

void TestSoundEngine::everyChangeFades_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("Play from a place") << "play from";
    QTest::newRow("Pause") << "pause";
    QTest::newRow("resume") << "resume";
    QTest::newRow("Prev while playing") << "prev";
    QTest::newRow("a move") << "move";
    QTest::newRow("slower") << "speed";
    QTest::newRow("the end") << "end";
    QTest::newRow("a take's Play back") << "play back";
    QTest::newRow("a take's Stop while playing back") << "take stop";
    QTest::newRow("a take's end") << "take end";
}

// Where the sound starts, stops or changes, it fades over about 10 ms: no step from one sample
// heard to the next is larger than the tone's own (a 440 Hz tone, whose steps are small), also
// where the output opened, paused, ran dry or closed and so was silent.
void TestSoundEngine::everyChangeFades()
{
    QFETCH(QString, change);
    int ownStep = 0;
    if (change == "end") {
        // A recording whose sound runs on to its last sample, as one cut off mid-word: the
        // tone played up to 1.003 s of its 1.5 s.
        ownStep = largestStep(decoded(m_recording, 1500).mid(2205, 11025));
        Reports reports;
        TPlayerUnit unit(m_recording, 1003,
                         [&reports](const TSoundReport &report) { reports.all << report; });
        unit.play();
        QVERIFY(reports.next());
        QVERIFY(reports.next(3000));
        QCOMPARE(reports.last().reason, Reason::AtEnd);
        pass(100);
    } else if (!change.startsWith("take") && change != "play back") {
        QCOMPARE(m_player->open(m_longRecording), 0);
        ownStep = largestStep(decoded(m_longRecording, m_player->length()).mid(2205, 22050));
        if (change == "play from") {
            m_player->seek(1237);
            QVERIFY(m_playerReports.next());
        }
        m_player->play();
        QVERIFY(m_playerReports.next());
        pass(300);
        if (change == "pause" || change == "resume") {
            m_player->pause();
            QVERIFY(m_playerReports.next());
            pass(200);
        }
        if (change == "resume") {
            m_player->resume();
            QVERIFY(m_playerReports.next());
        } else if (change == "prev") {
            m_player->seekToStart();
            QVERIFY(m_playerReports.next());
        } else if (change == "move") {
            m_player->seek(3111);
            QVERIFY(m_playerReports.next());
        } else if (change == "speed") {
            m_player->setSpeed(0.75);
            QVERIFY(m_playerReports.next());
        }
        pass(300);
    } else {
        // The microphone's tone: 8000 high at 440 Hz and 44.1 kHz.
        ownStep = int(std::ceil(8000 * 2 * M_PI * 440 / 44100));
        const auto recorder = TSoundRecorder::make();
        Reports reports;
        recorder->reported = [&reports](const TSoundReport &report) { reports.all << report; };
        recorder->record();
        QVERIFY(reports.next());
        pass(change == "take end" ? 300 : 1000);
        recorder->stop();
        QVERIFY(reports.next());
        recorder->playBack();
        QVERIFY(reports.next());
        if (change == "take stop") {
            pass(300);
            recorder->stop();
            QVERIFY(reports.next());
        } else if (change == "take end") {
            QVERIFY(reports.next(3000));
            QCOMPARE(reports.last().reason, Reason::AtEnd);
        }
        pass(300);
    }
    const QList<Samples> heard = script.heard();
    QVERIFY(!heard.isEmpty());
    int largest = 0;
    for (const Samples &output : heard) {
        QVERIFY(output.size() > 1000);
        largest = std::max(largest, largestStep(output));
    }
    qInfo("largest step %d, the tone's own %d", largest, ownStep);
    // A tenth above the tone's own: a fade over 10 ms adds a 220th of the tone's height.
    QVERIFY2(
        largest <= ownStep + ownStep / 10,
        qPrintable(
            QStringLiteral("a step of %1 against the tone's own %2").arg(largest).arg(ownStep)));
}

void TestSoundEngine::oneSoundAtATime_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("then");
    QTest::newRow("Play back pauses the recording") << "play"
                                                    << "play back";
    QTest::newRow("Play stops a take playing back") << "play back"
                                                    << "play";
    QTest::newRow("a take's Play back stops another's") << "play back"
                                                        << "other play back";
}

void TestSoundEngine::oneSoundAtATime()
{
    QFETCH(QString, first);
    QFETCH(QString, then);
    QCOMPARE(m_player->open(m_longRecording), 0);
    const auto recorder = TSoundRecorder::make();
    const auto other = TSoundRecorder::make();
    Reports reports, otherReports;
    recorder->reported = [&reports](const TSoundReport &report) { reports.all << report; };
    other->reported = [&otherReports](const TSoundReport &report) { otherReports.all << report; };
    for (const auto &[take, itsReports] :
         {std::pair(recorder.get(), &reports), std::pair(other.get(), &otherReports)}) {
        take->record();
        QVERIFY(itsReports->next());
        pass(500);
        take->stop();
        QVERIFY(itsReports->next());
    }
    if (first == "play") {
        m_player->play();
        QVERIFY(m_playerReports.next());
    } else {
        recorder->playBack();
        QVERIFY(reports.next());
        QCOMPARE(recorder->mode(), TSoundRecorder::Mode::Playing);
    }
    pass(200);
    if (then == "play back") {
        recorder->playBack();
        QVERIFY(reports.next());
        QCOMPARE(recorder->mode(), TSoundRecorder::Mode::Playing);
        QVERIFY(within(5000, [&] { return m_player->mode() == TMediaDevice::Mode::Paused; }));
        QCOMPARE(m_playerReports.last().reason, Reason::Paused);
    } else if (then == "play") {
        m_player->play();
        QVERIFY(m_playerReports.next());
        QCOMPARE(m_player->mode(), TMediaDevice::Mode::Playing);
        QVERIFY(within(5000, [&] { return recorder->mode() == TSoundRecorder::Mode::Idle; }));
        QCOMPARE(reports.last().reason, Reason::Stopped);
    } else {
        other->playBack();
        QVERIFY(otherReports.next());
        QCOMPARE(other->mode(), TSoundRecorder::Mode::Playing);
        QVERIFY(within(5000, [&] { return recorder->mode() == TSoundRecorder::Mode::Idle; }));
        QCOMPARE(reports.last().reason, Reason::Stopped);
    }
    // Once the first one's fade has been played, one output alone plays on.
    pass(300);
    const QList<Samples> before = script.heard();
    pass(300);
    const QList<Samples> after = script.heard();
    int sounding = 0;
    for (qsizetype i = 0; i < after.size(); ++i) {
        if (after[i].size() > (i < before.size() ? before[i].size() : 0) + 100)
            ++sounding;
    }
    QVERIFY2(sounding <= 1, qPrintable(QStringLiteral("%1 outputs sound at once").arg(sounding)));
}

void TestSoundEngine::microphoneSilentOrGone_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("lost");
    QTest::newRow("silent for 1.2 s: goes on") << "silent 1200" << false;
    QTest::newRow("silent for 3.5 s: lost") << "silent 3500" << true;
    // Either side of 3 s and the longest wait for a block so far (a beat, here).
    QTest::newRow("silent for 2.9 s: goes on") << "silent 2900" << false;
    QTest::newRow("silent for 3.2 s: lost") << "silent 3200" << true;
    QTest::newRow("the input gone") << "gone" << true;
}

void TestSoundEngine::microphoneSilentOrGone()
{
    QFETCH(QString, what);
    QFETCH(bool, lost);
    const auto recorder = TSoundRecorder::make();
    Reports reports;
    recorder->reported = [&reports](const TSoundReport &report) { reports.all << report; };
    recorder->record();
    QVERIFY(reports.next());
    pass(300);
    if (what == "gone") {
        ++script.generation;
    } else {
        script.inputHeld = true;
        pass(what.section(' ', 1).toInt());
        script.inputHeld = false;
    }
    pass(500);
    QCOMPARE(recorder->mode() == TSoundRecorder::Mode::Idle, lost);
    if (lost) {
        QCOMPARE(reports.last().reason, Reason::Failed);
        QCOMPARE(int(reports.last().error), int(TSoundError::MicrophoneLost));
    } else {
        recorder->stop();
        QVERIFY(reports.next());
    }
    // What came before is kept.
    QVERIFY2(recorder->recordedMs() >= 250, qPrintable(QString::number(recorder->recordedMs())));
    QVERIFY(!reports.reasons().contains(Reason::Failed) || lost);
}

void TestSoundEngine::takeEndsAtTheLongestTake()
{
    // Five minutes of recording: the take ends by itself once it is as long as a take may be,
    // whole, and plays back.
    const auto recorder = TSoundRecorder::make();
    Reports reports;
    recorder->reported = [&reports](const TSoundReport &report) { reports.all << report; };
    recorder->record();
    QVERIFY(reports.next());
    const qint64 startMs = soundClock->nowMs();
    pass(TSoundEngine::longestTakeMs - 1000);
    QCOMPARE(recorder->mode(), TSoundRecorder::Mode::Recording);
    QVERIFY(reports.next(2000));
    QCOMPARE(reports.last().reason, Reason::Limit);
    QCOMPARE(recorder->mode(), TSoundRecorder::Mode::Idle);
    QCOMPARE(recorder->recordedMs(), TSoundEngine::longestTakeMs);
    // At the beat where the take came to its length.
    const qint64 tookMs = soundClock->nowMs() - startMs;
    QVERIFY2(tookMs >= TSoundEngine::longestTakeMs && tookMs <= TSoundEngine::longestTakeMs + 50,
             qPrintable(QString::number(tookMs)));
    recorder->playBack();
    QVERIFY(reports.next());
    QCOMPARE(recorder->mode(), TSoundRecorder::Mode::Playing);
    pass(500);
    recorder->stop();
    QVERIFY(reports.next());
    QCOMPARE(recorder->recordedMs(), TSoundEngine::longestTakeMs);
    QCOMPARE(reports.reasons(),
             (QList<Reason>{Reason::Started, Reason::Limit, Reason::Started, Reason::Stopped}));
}

void TestSoundEngine::reportsKeepTheirIntervals()
{
    // Playing, the player says its place every progressMs; recording, a recorder says its take
    // and level every beat; nothing says more, whatever the machine does meanwhile.
    QCOMPARE(m_player->open(m_longRecording), 0);
    QList<qint64> playerAt, recorderAt;
    Reports reports;
    m_player->setReportReceiver([&](const TSoundReport &report) {
        m_playerReports.all << report;
        if (report.reason == Reason::Progress)
            playerAt << soundClock->nowMs();
    });
    m_player->play();
    QVERIFY(m_playerReports.next());
    const qint64 playedAt = soundClock->nowMs();
    pass(2000);
    QCOMPARE(playerAt.size(), 2000 / TSoundEngine::progressMs);
    for (qsizetype i = 0; i < playerAt.size(); ++i)
        QCOMPARE(playerAt[i] - playedAt, (i + 1) * TSoundEngine::progressMs);

    m_player->pause();
    QVERIFY(m_playerReports.next());
    const auto recorder = TSoundRecorder::make();
    recorder->reported = [&](const TSoundReport &report) {
        reports.all << report;
        if (report.reason == Reason::Progress)
            recorderAt << soundClock->nowMs();
    };
    recorder->record();
    QVERIFY(reports.next());
    const qint64 recordedAt = soundClock->nowMs();
    pass(1000);
    QCOMPARE(recorderAt.size(), 1000 / 50);
    for (qsizetype i = 0; i < recorderAt.size(); ++i)
        QCOMPARE(recorderAt[i] - recordedAt, (i + 1) * 50);
    recorder->stop();
    QVERIFY(reports.next());
}

void TestSoundEngine::pluginThatCannotBeLoadedSaysWhy()
{
    // A file by the plugin's name that is no library: the back end is null, and why is kept
    // (and said on standard error), naming the library's own reason.
    const QString bogus = m_folder.filePath("libsoravin_sound.so");
    QFile file(bogus);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a library");
    file.close();
    const SoundPlugin::BackendFactory scripted = std::exchange(SoundPlugin::factory(), {});
    SoundPlugin::setPath(bogus);
    SoundPlugin plugin;
    const bool loaded = plugin.backend() != nullptr;
    const QString why = plugin.failure();
    // The player's Play and a recorder's Record over it fail, and their reports carry why.
    QList<TSoundReport> reports;
    const auto keep = [&reports](qint64, const TSoundReport &report) { reports << report; };
    RecordingPlayer(plugin, *soundClock, keep, m_recording, 1500).play(1, {});
    TakeRecorder(plugin, *soundClock, keep).record(2, {});
    SoundPlugin::factory() = scripted;
    SoundPlugin::setPath({});
    QVERIFY(!loaded);
    QVERIFY2(why.contains(bogus) || why.contains(QDir::toNativeSeparators(bogus)), qPrintable(why));
    QVERIFY2(why.size() > bogus.size() + 10, qPrintable(why));
    QCOMPARE(reports.size(), 2);
    for (const TSoundReport &report : reports) {
        QCOMPARE(report.reason, TSoundReport::Reason::Failed);
        QCOMPARE(int(report.error), int(TSoundError::NoSoundLibrary));
        QCOMPARE(report.detail, why);
    }
}

void TestSoundEngine::shutdownDoesNotWaitOnAStuckServer()
{
    // An open waits, as on a sound server whose process is stopped, and a stream's driver holds
    // the engine's thread: the program still ends at once.
    const auto recorder = TSoundRecorder::make();
    recorder->record();
    QVERIFY(within(1000, [&] { return recorder->mode() == TSoundRecorder::Mode::Recording; }));
    script.openWaitMs = 3000;
    m_player->play();
    pass(200);
    script.lookWaitMs = 3000;
    pass(200);
    // On the machine's clock: what the program's end waits for the thread.
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!TSoundEngine::instance().shutdown());
    QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
    // Commands after the end are refused quietly.
    m_player->play();
    pass(100);
    QCOMPARE(m_playerReports.reasons(), QList<Reason>{});
    // The thread ends by itself once the open has come back.
    pass(3000);
    QVERIFY(within(2000, [] { return TSoundEngine::instance().shutdown(10); }));
}

QTEST_GUILESS_MAIN(TestSoundEngine)
#include "tst_soundengine.moc"
