// A long random walk through the program as a learner could take it: pressing what shows,
// closing windows, typing into answer fields and panels, moving with Tab, and data files
// going away and coming back. The walk is seeded and printed, so a failing walk can be
// walked again. Afterwards the program still runs, its memory has not grown, and neither the
// data folder nor the home folder holds anything new.
//
// SORAVIN_WALK_EVENTS sets the number of events (1000 by default), SORAVIN_WALK_SEED the seed,
// SORAVIN_WALK_PACE_MS a pause before each event, and SORAVIN_WALK_TRACE=1 prints every event.
//
// Built as tst_soundwalk (SORAVIN_WALK_REAL_SOUND), the program plays and records through the
// real sound library in a desktop session (session.sh), while the session's sound server goes
// away, comes back, stops answering and answers again at random times drawn from the same
// seed. No step may then keep the program from its events for more than a few seconds, and the
// only messages besides a missing file's are the sound's own.
#include "app/unhlavni.h"
#include "app/unmenu.h"
#include "learner.h"
#include "media/recordingdevice.h"
#include "system/soundoutput.h"
#include "media/soundrecorder.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#include <psapi.h>
#endif

#include <cstdlib>
#include <map>

namespace {

QString homeFolder;

qint64 environmentNumber(const char *name, qint64 fallback)
{
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    return ok && value > 0 ? value : fallback;
}

// A line of /proc/self/status, in kilobytes. On Windows the working set stands for the
// resident memory (VmRSS) and its peak for the high-water mark (VmHWM).
qint64 statusKilobytes(const char *field)
{
#ifdef Q_OS_WIN
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    return qint64(qstrcmp(field, "VmHWM") == 0 ? counters.PeakWorkingSetSize
                                                 : counters.WorkingSetSize) /
           1024;
#endif
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Every entry under folder: its path, and for a file its size and time of change. Folders
// are listed by name only, as taking a file away and back touches its folder's time.
QStringList listing(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo &info = it.fileInfo();
        QString entry = path.mid(folder.size());
        if (!info.isDir() || info.isSymLink())
            entry += QStringLiteral(" %1 %2")
                         .arg(info.size())
                         .arg(info.lastModified().toMSecsSinceEpoch());
        entries << entry;
    }
    entries.sort();
    return entries;
}

// What the learner does next, by how often each kind of step is chosen.
enum class Step { Press, Type, Tab, Close, Minimize, TakeAway, PutBack };
const std::pair<Step, int> stepWeights[] = {
    {Step::Press, 50},   {Step::Type, 15},    {Step::Tab, 10},    {Step::Close, 15},
    {Step::Minimize, 2}, {Step::TakeAway, 2}, {Step::PutBack, 6},
};

const QString typed = QStringLiteral("abc xyz ěščřžýáíé ůú.,?'-1");

#ifdef SORAVIN_WALK_REAL_SOUND
constexpr bool realSound = true;
#else
constexpr bool realSound = false;
#endif

// What the sound may say during a walk whose sound server misbehaves.
bool isSoundMessage(const QString &text)
{
    // The computer's sound, not the recording's file, which the walk never spoils.
    for (const TSoundError error : allSoundErrors) {
        if (error >= TSoundError::NoOutput && errorDisplayText(soundErrorText(error)) == text)
            return true;
    }
    return false;
}

// The session's sound server misbehaving at random times from the walk's seed: it goes away
// and comes back, or stops answering for a while and answers again. It runs beside the
// program as a shell of its own, so the program's thread never waits for it.
class SoundTrouble
{
public:
    explicit SoundTrouble(quint32 seed)
    {
        const QString session = qEnvironmentVariable("SORAVIN_SESSION");
        m_shell.setProcessEnvironment(sessionEnvironment());
        m_shell.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_shell.start("bash", {"-c", QString::fromLatin1(R"sh(
            RANDOM=%1
            while :; do
                sleep "$((RANDOM % 30 / 10)).$((RANDOM % 10))"
                case $((RANDOM % 3)) in
                0) "%2" --sound-stop; sleep "0.$((RANDOM % 10))"; "%2" --sound-start ;;
                1) "%2" --sound-stall; sleep "$((RANDOM % 4 / 2)).$((RANDOM % 10))"; "%2" --sound-resume ;;
                2) "%2" --sound-stall; sleep "0.$((RANDOM % 5))"; "%2" --sound-resume ;;
                esac
            done)sh")
                                                   .arg(seed % 32768)
                                                   .arg(session)});
    }
    ~SoundTrouble()
    {
        m_shell.kill();
        m_shell.waitForFinished(5000);
        // Whatever state it was left in, the server answers again.
        for (const char *command : {"--sound-resume", "--sound-start"}) {
            QProcess again;
            again.setProcessEnvironment(sessionEnvironment());
            again.start(qEnvironmentVariable("SORAVIN_SESSION"), {QString::fromLatin1(command)});
            again.waitForFinished(30000);
        }
    }

private:
    // The sound server keeps its state in the session's home, not in the walk's.
    static QProcessEnvironment sessionEnvironment()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", qEnvironmentVariable("SORAVIN_SESSION_HOME"));
        return environment;
    }

    QProcess m_shell;
};

class Walk
{
public:
    Walk(quint32 seed, const QString &dataFolder) : m_random(seed), m_data(dataFolder)
    {
        QVERIFY(m_away.isValid());
        QDirIterator it(m_data + "/texty", QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            m_texts << it.next().mid(m_data.size() + 1);
        m_texts.sort();
        QVERIFY(!m_texts.isEmpty());
    }

    // Takes one step; returns what it did.
    QString step()
    {
        for (;;) {
            const Step kind = chooseKind();
            const QString done = take(kind);
            if (!done.isEmpty()) {
                settle();
                ++m_counts[kind];
                return done;
            }
        }
    }

    int awayCount() const { return int(m_takenAway.size()); }

    // Brings back every file taken away.
    void putAllBack()
    {
        while (!m_takenAway.isEmpty())
            putBack(0);
    }

    QString counts() const
    {
        static const char *const names[] = {"press",    "type",      "tab",     "close",
                                            "minimize", "take away", "put back"};
        QStringList parts;
        for (const auto &[kind, count] : m_counts)
            parts << QStringLiteral("%1 %2").arg(names[int(kind)]).arg(count);
        return parts.join(", ");
    }

private:
    Step chooseKind()
    {
        int total = 0;
        for (const auto &[kind, weight] : stepWeights)
            total += weight;
        int pick = int(m_random.bounded(total));
        for (const auto &[kind, weight] : stepWeights) {
            if (pick < weight)
                return kind;
            pick -= weight;
        }
        return Step::Press;
    }

    template <class T> T pickFrom(const QList<T> &list)
    {
        return list[qsizetype(m_random.bounded(quint32(list.size())))];
    }

    static QList<TForm *> visibleForms()
    {
        QList<TForm *> forms;
        for (TForm *form : Application->Forms()) {
            if (form->isVisible())
                forms << form;
        }
        return forms;
    }

    static QString nameOf(const QWidget *widget)
    {
        return widget->window()->objectName().isEmpty()
                   ? QString::fromLatin1(widget->window()->metaObject()->className()) + u'.' +
                         widget->objectName()
                   : widget->window()->objectName() + u'.' + widget->objectName();
    }

    // Does one step of the kind, or returns "" when the kind offers nothing now.
    QString take(Step kind)
    {
        switch (kind) {
        case Step::Press: {
            QList<QAbstractButton *> buttons;
            for (TForm *form : visibleForms())
                buttons << pressableButtons(form);
            if (buttons.isEmpty())
                return {};
            QAbstractButton *button = pickFrom(buttons);
            const QString name = nameOf(button);
            QTest::mouseClick(button, Qt::LeftButton);
            return "press " + name;
        }
        case Step::Type: {
            QList<QWidget *> fields;
            for (TForm *form : visibleForms())
                fields << typableFields(form);
            if (fields.isEmpty())
                return {};
            QWidget *field = pickFrom(fields);
            QString text;
            for (quint32 n = 1 + m_random.bounded(6u); n > 0; --n)
                text += typed[qsizetype(m_random.bounded(quint32(typed.size())))];
            // Letters beyond Latin-1 come as key events that carry their text.
            for (const QChar letter : text) {
                if (letter.unicode() < 0x80)
                    QTest::keyClick(field, char(letter.unicode()));
                else
                    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(letter),
                                        Qt::NoModifier);
            }
            if (m_random.bounded(4u) == 0)
                QTest::keyClick(field, Qt::Key_Backspace);
            return "type '" + text + "' into " + nameOf(field);
        }
        case Step::Tab: {
            QWidget *target = QApplication::focusWidget();
            if (!target) {
                const QList<TForm *> forms = visibleForms();
                if (forms.isEmpty())
                    return {};
                target = pickFrom(forms);
            }
            const bool back = m_random.bounded(3u) == 0;
            QTest::keyClick(target, back ? Qt::Key_Backtab : Qt::Key_Tab,
                            back ? Qt::ShiftModifier : Qt::NoModifier);
            return QStringLiteral("%1 from %2").arg(back ? "Shift+Tab" : "Tab", nameOf(target));
        }
        case Step::Close: {
            QList<TForm *> forms = visibleForms();
            forms.removeAll(Application->MainForm());
            if (forms.isEmpty())
                return {};
            TForm *form = pickFrom(forms);
            form->Close();
            return "close " + QString::fromLatin1(form->metaObject()->className());
        }
        case Step::Minimize: {
            TForm *main = Application->MainForm();
            main->setWindowState(main->windowState() | Qt::WindowMinimized);
            settle();
            main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
            return QStringLiteral("minimize and restore the title window");
        }
        case Step::TakeAway: {
            if (m_takenAway.size() >= 2)
                return {};
            const QString file = pickFrom(m_texts);
            for (const auto &[away, aside] : m_takenAway) {
                if (away == file)
                    return {};
            }
            const QString aside = m_away.filePath(QString::number(++m_asideCount));
            if (!QFile::rename(m_data + u'/' + file, aside))
                QTest::qFail(qPrintable("cannot take away " + file), __FILE__, __LINE__);
            m_takenAway.append({file, aside});
            return "take away " + file;
        }
        case Step::PutBack: {
            if (m_takenAway.isEmpty())
                return {};
            const qsizetype index = qsizetype(m_random.bounded(quint32(m_takenAway.size())));
            const QString file = m_takenAway[index].first;
            putBack(index);
            return "put back " + file;
        }
        }
        return {};
    }

    void putBack(qsizetype index)
    {
        const auto [file, aside] = m_takenAway.takeAt(index);
        QVERIFY2(QFile::rename(aside, m_data + u'/' + file), qPrintable(file));
    }

    QRandomGenerator m_random;
    QString m_data;
    QTemporaryDir m_away;
    QStringList m_texts;
    // Each file away and where it waits meanwhile.
    QList<std::pair<QString, QString>> m_takenAway;
    int m_asideCount = 0;
    std::map<Step, int> m_counts;
};

} // namespace

class TestWalk : public QObject
{
    Q_OBJECT
private slots:
    void randomWalk();
};

void TestWalk::randomWalk()
{
    const qint64 events = environmentNumber("SORAVIN_WALK_EVENTS", 1000);
    const auto seed = quint32(environmentNumber("SORAVIN_WALK_SEED", 20250611));
    const bool trace = qEnvironmentVariableIntValue("SORAVIN_WALK_TRACE") != 0;
    // With the real sound, the learner takes a moment between steps, so that the sound plays,
    // records and meets the sound server's troubles along the way.
    const int paceMs = int(environmentNumber("SORAVIN_WALK_PACE_MS", realSound ? 100 : 0));
    // Memory is compared between this event and the end.
    const qint64 reference = qMin<qint64>(1000, events / 2);
    qInfo("walk: seed %u, %lld events", seed, events);

    // The sample data folder, copied so that nothing can be written into the source tree.
    DataFolder folder;
    folder.copySampleData();
    const QStringList dataBefore = listing(folder.path());
    const QStringList homeBefore = listing(homeFolder);
    QCOMPARE(homeBefore, QStringList{});

    qint64 rssAtReference = 0;
    std::unique_ptr<SoundTrouble> trouble;
    if (realSound) {
        QVERIFY2(!qEnvironmentVariable("SORAVIN_SESSION").isEmpty(),
                 "run in a desktop session: tests/session.sh tst_soundwalk");
        trouble = std::make_unique<SoundTrouble>(seed);
    }
    // The longest that one step kept the program from its events.
    qint64 longestStepMs = 0;
    {
        StartedProgram program(folder.path());
        QCOMPARE(program.messages, QStringList{});
        program.application().ShowMainForm();
        settle();

        Walk walk(seed, folder.path());
        if (QTest::currentTestFailed())
            return;
        QStringList lastSteps;
        for (qint64 event = 1; event <= events; ++event) {
            const bool awayBefore = walk.awayCount() > 0;
            const qsizetype messagesBefore = program.messages.size();
            if (paceMs > 0)
                QTest::qWait(paceMs);
            QElapsedTimer stepClock;
            stepClock.start();
            const QString done = walk.step();
            longestStepMs = std::max(longestStepMs, stepClock.elapsed());
            if (QTest::currentTestFailed())
                return;
            if (trace)
                qInfo("%lld: %s", event, qPrintable(done));
            lastSteps << QStringLiteral("%1: %2").arg(event).arg(done);
            if (lastSteps.size() > 20)
                lastSteps.removeFirst();
            const QString where = "the last events:\n" + lastSteps.join(u'\n');

            // A message comes only from a read of a file that is away, and says so.
            QStringList shown = program.messages.mid(messagesBefore);
            if (realSound)
                shown.removeIf(isSoundMessage);
            if (!shown.isEmpty()) {
                QVERIFY2(awayBefore || walk.awayCount() > 0, qPrintable(where));
                QVERIFY2(shown == QStringList(shown.size(), "File not found."), qPrintable(where));
            }
            QVERIFY2(!program.application().Terminated(), qPrintable(where));
            QVERIFY2(FormHlavni->isVisible(), qPrintable(where));
            if (event == reference)
                rssAtReference = statusKilobytes("VmRSS");
            if (event == reference || event % 1000 == 0)
                qInfo("walk: at event %lld VmRSS %lld kB, VmHWM %lld kB", event,
                      statusKilobytes("VmRSS"), statusKilobytes("VmHWM"));
        }
        const qint64 rssAtEnd = statusKilobytes("VmRSS");
        qInfo("walk: at the end VmRSS %lld kB, VmHWM %lld kB; %lld messages; %s", rssAtEnd,
              statusKilobytes("VmHWM"), qint64(program.messages.size()), qPrintable(walk.counts()));
        qInfo("walk: the longest step took %lld ms", longestStepMs);
        // Nothing waits on the sound server: the engine answers for it within its time.
        QVERIFY2(longestStepMs < 3 * TSoundEngine::answerMs,
                 qPrintable(QStringLiteral("a step took %1 ms").arg(longestStepMs)));
        QVERIFY(rssAtReference > 0);
        QVERIFY2(
            rssAtEnd <= rssAtReference + 30 * 1024,
            qPrintable(QStringLiteral("from %1 kB to %2 kB").arg(rssAtReference).arg(rssAtEnd)));

        // The program still answers: the module menu opens from the title window.
        walk.putAllBack();
        FormMenu->Close();
        const qsizetype messagesBefore = program.messages.size();
        QTest::mouseClick(FormHlavni->BitBtn1, Qt::LeftButton);
        settle();
        QVERIFY(FormMenu->isVisible());
        QCOMPARE(program.messages.size(), messagesBefore);
    }
    settle();

    // Nothing was written: the data folder holds what it held, and the home folder is empty.
    QCOMPARE(listing(folder.path()), dataBefore);
    QCOMPARE(listing(homeFolder).join(u'\n'), QString());
}

// Under AddressSanitizer, freed memory waits in a quarantine of 256 MB before it is reused,
// which a walk of many events fills; a small one keeps the comparison of memory about the
// program. The environment's ASAN_OPTIONS still have the last word.
extern "C" const char *__asan_default_options()
{
    return "quarantine_size_mb=16";
}

// The test has a home folder of its own, made empty before Qt starts, so that anything the
// program writes there is seen. It runs in a session as a desktop gives one: with a runtime
// folder of its own, where the sound system keeps its sockets (without one, the PulseAudio
// library records a folder in /tmp under ~/.config/pulse when the recording is first played).
#ifdef Q_OS_WIN
// On Windows a program writes its own files in its folder under the user's %APPDATA%, which
// Qt names; the test looks there. (The whole profile is no measure under Wine: its folders
// lead into the Linux home.)
int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    homeFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    TestWalk test;
    return QTest::qExec(&test, argc, argv);
}
#else
int main(int argc, char **argv)
{
    const QByteArray sessionRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray sessionHome = qgetenv("HOME");
    char home[] = "/tmp/soravin-walk-home-XXXXXX";
    char runtime[] = "/tmp/soravin-walk-runtime-XXXXXX";
    if (!mkdtemp(home) || !mkdtemp(runtime))
        return 2;
    homeFolder = QString::fromLocal8Bit(home);
    setenv("HOME", home, 1);
    setenv("XDG_RUNTIME_DIR", runtime, 1);
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
                                 "XDG_STATE_HOME", "PULSE_RUNTIME_PATH"})
        unsetenv(variable);

    int result = 0;
    if (realSound) {
        // The session's sound server, whose sockets lie in the session's runtime folder.
        QDir(QString::fromLocal8Bit(runtime)).removeRecursively();
        setenv("XDG_RUNTIME_DIR", sessionRuntime.constData(), 1);
        // A desktop user's PulseAudio client key lies in their home, where the sound server
        // made it; the session's server keeps it in the session's home. The client library
        // would make one in the walk's empty home.
        setenv("PULSE_COOKIE", (sessionHome + "/.config/pulse/cookie").constData(), 1);
        setenv("SORAVIN_SESSION_HOME", sessionHome.constData(), 1);
    }
    {
        QApplication application(argc, argv);
#ifdef SORAVIN_WALK_REAL_SOUND
        TSoundEngine::setBackendFactory({});
        TSoundEngine::setPluginPath(QStringLiteral(SORAVIN_PLUGIN));
        TRecordingDevice::setOutputCheck(hasSoundOutput);
        TSoundRecorder::setFactory({});
#endif
        TestWalk test;
        result = QTest::qExec(&test, argc, argv);
    }
    QDir(homeFolder).removeRecursively();
    QDir(QString::fromLocal8Bit(runtime)).removeRecursively();
    return result;
}
#endif

#include "tst_walk.moc"
