// Draws every window of the program in every state its picture buttons lead to, as PNG files,
// so that a change meant to leave what the learner sees alone can be compared byte for byte:
//
//     QT_QPA_PLATFORM=offscreen screenshots OUTPUT_FOLDER [DATA_FOLDER]
//
// The program starts in DATA_FOLDER (the sample data folder by default) with the tests' silent
// sound; each window is drawn as it comes (NN-Window-00-start.png), then again after each press
// of one of its picture buttons (NN-Window-KK-BitBtnM.png), until every button that came into
// view was pressed once. The player's buttons are left alone: what they show follows the
// clock. Last, the Listening window with its transcript shown and a sentence lit, moved to
// while stopped (ZZ-Listening-lit.png).
#include "listening/unlisten.h"
#include "testsupport.h"
#include "toolkit/controls.h"
#include "toolkit/tapplication.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QTextStream>

namespace {

bool drawn(TForm *form, const QString &path)
{
    settle();
    const QImage image = form->grab().toImage();
    return !image.isNull() && image.save(path, "PNG");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication qt(argc, argv);
    const QStringList arguments = qt.arguments();
    if (arguments.size() < 2 || arguments.size() > 3) {
        QTextStream(stderr) << "usage: screenshots OUTPUT_FOLDER [DATA_FOLDER]\n";
        return 2;
    }
    const QDir output(QDir::current().absoluteFilePath(arguments[1]));
    if (!QDir().mkpath(output.path())) {
        QTextStream(stderr) << "cannot make " << output.path() << '\n';
        return 2;
    }
    const QString data = arguments.size() == 3 ? QDir::current().absoluteFilePath(arguments[2])
                                               : QStringLiteral(SORAVIN_SOURCE_DIR "/data");

    StartedProgram program(data);
    int written = 0;
    int order = 0;
    for (TForm *form : program.application().Forms()) {
        ++order;
        const QString window = QString::fromLatin1(form->metaObject()->className()).mid(1);
        const auto name = [&](int state, const QString &what) {
            return output.filePath(QStringLiteral("%1-%2-%3-%4.png")
                                       .arg(order, 2, 10, QLatin1Char('0'))
                                       .arg(window)
                                       .arg(state, 2, 10, QLatin1Char('0'))
                                       .arg(what));
        };
        form->Show();
        int state = 0;
        if (!drawn(form, name(state, QStringLiteral("start"))))
            return 1;
        ++written;
        // Each button once: first one that the last press brought into view (a page's ">>",
        // "HIDE" after "RESULTS"), else the last one that shows. A button that shows another
        // window changes nothing here, and that window is drawn in its own turn.
        const auto pressable = [form] {
            QList<TBitBtn *> buttons;
            for (TBitBtn *button : form->findChildren<TBitBtn *>()) {
                if (button->isVisible() && button->isEnabled() &&
                    button->faceLabel().compare(QLatin1String("PRINT"), Qt::CaseInsensitive) != 0)
                    buttons << button;
            }
            return buttons;
        };
        QList<TBitBtn *> pressed;
        QList<TBitBtn *> before;
        for (;;) {
            const QList<TBitBtn *> now = pressable();
            TBitBtn *next = nullptr;
            for (TBitBtn *button : now) {
                if (!pressed.contains(button) && !before.contains(button)) {
                    next = button;
                    break;
                }
            }
            for (auto it = now.rbegin(); !next && it != now.rend(); ++it) {
                if (!pressed.contains(*it))
                    next = *it;
            }
            if (!next)
                break;
            before = now;
            pressed << next;
            next->click();
            form->activateWindow();
            if (!drawn(form, name(++state, next->objectName())))
                return 1;
            ++written;
        }
        if (form != program.application().MainForm())
            form->Close();
    }
    // The transcript shown, and the player moved into its third sentence while stopped.
    FormListen->Show();
    FormListen->BitBtn1->click();
    FormListen->MediaPlayer1->seek(7535);
    QElapsedTimer waited;
    waited.start();
    while (FormListen->Follower1->litPlace() < 0 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (FormListen->Follower1->litPlace() < 0 ||
        !drawn(FormListen, output.filePath(QStringLiteral("ZZ-Listening-lit.png"))))
        return 1;
    ++written;
    FormListen->Close();
    for (const QString &message : program.messages)
        QTextStream(stderr) << "message: " << message << '\n';
    QTextStream(stdout) << written << " pictures in " << output.path() << '\n';
    return program.messages.isEmpty() ? 0 : 1;
}
