#include "toolkit/tapplication.h"

#include "toolkit/tmediaplayer.h"

#include "toolkit/exceptions.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

TApplication *Application = nullptr;

namespace {

// A picture is a graphic to a screen reader, named by what it shows. A window is a window
// (a frame), so that places in it can be told relative to it: the accessibility bus gives a
// character's box "in its window" from the window that holds it.
QAccessibleInterface *pictureAccessibility(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("TImage"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    if (className == QLatin1String("TForm"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

TApplication::TApplication()
{
    Q_ASSERT(!Application);
    Application = this;
}

TApplication::~TApplication()
{
    destroyForms();
    Application = nullptr;
}

void TApplication::Initialize()
{
    m_title = applicationTitleFor(QCoreApplication::applicationFilePath());
    QApplication::setQuitOnLastWindowClosed(false);
    // The windows are designed in MS Sans Serif and Arial; these stand in where missing.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(pictureAccessibility);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
}

void TApplication::adopt(TForm *form, std::function<void()> clearReference)
{
    m_forms.push_back({std::unique_ptr<TForm>(form), std::move(clearReference)});
}

std::vector<TForm *> TApplication::Forms() const
{
    std::vector<TForm *> forms;
    forms.reserve(m_forms.size());
    for (const Owned &owned : m_forms)
        forms.push_back(owned.get());
    return forms;
}

void TApplication::ShowMainForm()
{
    if (TForm *main = MainForm())
        main->Show();
}

namespace {

// Waits for the first paint in the main window, then lets the players get ready once the
// events of that paint are done: whatever waits for the learner comes after the title window
// is up.
class FirstPaint final : public QObject
{
public:
    explicit FirstPaint(QWidget *main) : QObject(main), m_main(main)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == m_main) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                TMediaPlayer::programStarted();
                deleteLater();
            });
        }
        return false;
    }

private:
    QWidget *m_main;
};

} // namespace

void TApplication::Run()
{
    if (TForm *main = MainForm())
        new FirstPaint(main);
    ShowMainForm();
    if (!m_terminated)
        QApplication::exec();
    destroyForms();
}

void TApplication::Terminate()
{
    m_terminated = true;
    QCoreApplication::quit();
}

void TApplication::formClosed(TForm *form)
{
    if (form == MainForm())
        Terminate();
}

void TApplication::formMinimizedChanged(TForm *form, bool minimized)
{
    if (form != MainForm())
        return;
    // Minimizing the title window minimizes the program: every window that is showing goes
    // with it, and comes back when it is restored.
    if (minimized) {
        for (TForm *other : Forms()) {
            if (other != form && other->isVisible() && !other->isMinimized()) {
                m_minimizedWithMain.emplace_back(other);
                other->setWindowState(other->windowState() | Qt::WindowMinimized);
            }
        }
    } else {
        const auto restored = std::exchange(m_minimizedWithMain, {});
        for (const QPointer<TForm> &other : restored) {
            if (other && other->isMinimized())
                other->setWindowState(other->windowState() & ~Qt::WindowMinimized);
        }
    }
}

void TApplication::destroyForms()
{
    // Later windows go first; each global reference is cleared as its window goes.
    while (!m_forms.empty()) {
        Owned owned = std::move(m_forms.back());
        m_forms.pop_back();
        owned.clearReference();
        owned.form.reset();
    }
}

void TApplication::runHandler(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        ShowException(error);
    } catch (...) {
        ShowException(Exception(QStringLiteral("Unknown error")));
    }
}

void TApplication::ShowException(const std::exception &error)
{
    const auto *known = dynamic_cast<const Exception *>(&error);
    const QString text =
        errorDisplayText(known ? known->message() : QString::fromLocal8Bit(error.what()));
    if (m_messageSink) {
        m_messageSink(m_title, text);
        return;
    }

    // The box belongs to the application; afterwards the learner is back where they were.
    QPointer<QWidget> active = QApplication::activeWindow();
    QPointer<QWidget> focus = QApplication::focusWidget();
    QMessageBox box(QMessageBox::Critical, m_title, text, QMessageBox::Ok);
    if (known && !known->detail().isEmpty())
        box.setDetailedText(known->detail());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (active)
        active->activateWindow();
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

QString applicationTitleFor(const QString &programFile)
{
    QString name = QFileInfo(programFile).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}

QString errorDisplayText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}
