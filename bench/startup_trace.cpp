// The program's start-up phase by phase, up to the title window on the screen and painted:
// for each phase the time since launch, the resident and peak memory and the page faults so
// far, on one line each ("phase<TAB>ms<TAB>rss kB<TAB>peak kB<TAB>minor faults"). Run it in a
// data folder; the launch time comes from SORAVIN_LAUNCH (seconds since the epoch, as bash's
// EPOCHREALTIME gives it just before it starts the program). With --bare it shows an empty
// window of the title window's size in place of the program, as the baseline does; built with
// TRACE_BARE_ONLY it is that bare window alone, linked to Qt's widgets alone.
#ifndef TRACE_BARE_ONLY
#include "app/unhlavni.h"
#include "app/windowset.h"
#include "media/recordingdevice.h"
#include "toolkit/tapplication.h"
#endif

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace {

double launch = 0;

double now()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

long statusField(const char *field)
{
    FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long value = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            value = std::atol(line + length + 1);
            break;
        }
    }
    std::fclose(status);
    return value;
}

void phase(const char *name)
{
    const double at = now();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s\t%.2f\t%ld\t%ld\t%ld\n", name, (at - launch) * 1000, statusField("VmRSS"),
                statusField("VmHWM"), usage.ru_minflt);
}

// Follows the window: shown (its show event comes once it is mapped), exposed, then painted.
class TraceWindow : public QObject
{
public:
    explicit TraceWindow(QWidget *window)
    {
        window->installEventFilter(this);
        window->winId();
        window->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            phase("window shown");
        if (event->type() == QEvent::Expose && !watched->isWidgetType() &&
            static_cast<QWindow *>(watched)->isExposed() && !m_exposed) {
            m_exposed = true;
            phase("window exposed");
            // The window paints as it handles the expose; the program ends after that.
            QTimer::singleShot(0, qApp, [] {
                phase("window painted");
                std::fflush(stdout);
                ::_exit(0);
            });
        }
        return false;
    }

private:
    bool m_exposed = false;
};

} // namespace

int main(int argc, char *argv[])
{
    const char *launched = std::getenv("SORAVIN_LAUNCH");
    launch = launched ? std::atof(launched) : now();
    phase("main entered (libraries loaded)");
#ifdef TRACE_BARE_ONLY
    Q_UNUSED(argc);
    const bool bare = true;
#else
    const bool bare = argc > 1 && std::strcmp(argv[1], "--bare") == 0;
#endif
    int qtArgc = 1;
    QApplication qt(qtArgc, argv);
    phase("QApplication made (display connected)");
    if (bare) {
        QWidget window;
        window.setFixedSize(1017, 702);
        window.move(1, 0);
        TraceWindow trace(&window);
        window.show();
        return qt.exec();
    }
#ifndef TRACE_BARE_ONLY
    TSoundEngine::setPluginPath(QStringLiteral(SORAVIN_PLUGIN));
    TApplication application;
    Application->Initialize();
    phase("TApplication initialized");
    Application->setFormCreatedHook([](TForm *form) {
        static char name[128];
        std::snprintf(name, sizeof name, "window %s made", form->metaObject()->className());
        phase(name);
    });
    createWindowSet();
    TraceWindow trace(FormHlavni);
    QTimer::singleShot(0, [] { phase("first events handled"); });
    Application->Run();
#endif
    return 0;
}
