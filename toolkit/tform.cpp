#include "toolkit/tform.h"

#include "toolkit/formhost.h"
#include "toolkit/tmediaplayer.h"
#include "toolkit/tprintdialog.h"
#include "toolkit/tpositionbar.h"
#include "toolkit/trecorder.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

#ifdef NDEBUG
bool designsChecked = false;
#else
bool designsChecked = true;
#endif
bool screenFitting = true;

// Pictures and captions are painted beneath every button, field and panel.
bool liesBeneath(const TControlDesign &control)
{
    return std::holds_alternative<TImageDesign>(control) ||
           std::holds_alternative<TLabelDesign>(control);
}

} // namespace

TForm::TForm() : QWidget(nullptr)
{
    setAttribute(Qt::WA_QuitOnClose, false);
}

void TForm::setDesignsChecked(bool checked)
{
    designsChecked = checked;
}

void TForm::build(TFormHost *host)
{
    m_host = host;
    const TFormDesign design = this->design();
    if (designsChecked) {
        const QStringList problems = designProblems(design);
        if (!problems.isEmpty())
            throw EDesignError(design.caption + QStringLiteral(": ") + problems.join("; "));
    }

    setWindowTitle(design.caption);
    setFont(makeFont(design.font));
    if (design.color.isValid()) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, design.color);
        setPalette(palette);
        setAutoFillBackground(true);
    }

    std::vector<std::pair<int, QWidget *>> tabStops;
    auto makeControl = [&](const TControlDesign &control) {
        std::visit(
            [&](const auto &item) {
                // The kind of control follows from the member the row stores it in. A print
                // dialog is no widget, only an object that the window owns.
                using Control =
                    std::remove_pointer_t<std::remove_pointer_t<decltype(item.control)>>;
                auto *widget = new Control(this);
                *item.control = widget;
                widget->applyDesign(item);
                if constexpr (requires { item.fillsWindow; }) {
                    if (item.fillsWindow)
                        widget->setGeometry(designedRect(control, design.clientSize));
                }
                if constexpr (requires { item.onClick; }) {
                    if (item.onClick) {
                        connect(widget, &QAbstractButton::clicked, this,
                                [this, handler = item.onClick] {
                                    const QPointer<QWidget> focused = focusWidget();
                                    m_host->runHandler(handler);
                                    keepFocusInPlace(focused);
                                });
                    }
                }
                if constexpr (requires { widget->setHandlerRunner({}); }) {
                    // What the control's own buttons ask for runs as a handler does, so an
                    // error shows in the error display.
                    widget->setHandlerRunner([this](const std::function<void()> &handler) {
                        m_host->runHandler(handler);
                    });
                }
                if constexpr (requires { widget->tabStops(); }) {
                    // A compound control takes its place in the keyboard order with each
                    // of its parts in turn.
                    if (item.tabOrder >= 0) {
                        for (QWidget *part : widget->tabStops())
                            tabStops.emplace_back(item.tabOrder, part);
                    }
                } else if constexpr (requires { item.tabOrder; }) {
                    if (item.tabOrder >= 0)
                        tabStops.emplace_back(item.tabOrder, widget);
                }
            },
            control);
    };
    // Laid in two passes, each in the order of the description, so that later controls lie
    // above earlier ones and pictures and captions beneath all the rest.
    for (const TControlDesign &control : design.controls) {
        if (liesBeneath(control))
            makeControl(control);
    }
    for (const TControlDesign &control : design.controls) {
        if (!liesBeneath(control))
            makeControl(control);
    }

    std::stable_sort(tabStops.begin(), tabStops.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    m_tabOrder.clear();
    for (const auto &[order, widget] : tabStops)
        m_tabOrder.push_back(widget);
    for (size_t i = 1; i < m_tabOrder.size(); ++i)
        setTabOrder(m_tabOrder[i - 1], m_tabOrder[i]);

    // The client area is the extent of the controls visible at creation, which the
    // description gives; showing or hiding controls later never changes it. The frame stays
    // fixed: the controls hold their places, so a larger window would only show empty space.
    setFixedSize(design.clientSize);
    m_design = design;
    fitScreen(true);

    // The window and its controls are made ready to show (polished) when the window is first
    // shown. Qt asks for it as each widget is made, and would otherwise polish the controls of
    // every window, most of them never opened, as soon as start-up reaches the event loop.
    QCoreApplication::removePostedEvents(this, QEvent::PolishRequest);
    for (QWidget *control : findChildren<QWidget *>())
        QCoreApplication::removePostedEvents(control, QEvent::PolishRequest);
}

void TForm::setScreenFitting(bool on)
{
    screenFitting = on;
}

double TForm::fittingScale(QSize clientSize, QSize frame, QSize available)
{
    if (clientSize.isEmpty())
        return 1;
    const double across = double(available.width() - frame.width()) / clientSize.width();
    const double down = double(available.height() - frame.height()) / clientSize.height();
    return std::clamp(std::min(across, down), smallestScale, 1.0);
}

void TForm::fitScreen(bool place)
{
    // The screen the window is on, once it has one; before, the one its place lies on.
    QScreen *screen = windowHandle() ? windowHandle()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::screenAt(m_design.position);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Before the window is first shown its frame is not known: a usual title bar and border.
    const QSize frame = m_shownBefore ? frameGeometry().size() - size() : QSize(8, 31);
    const QRect free = screen->availableGeometry();
    const double scale = screenFitting ? fittingScale(m_design.clientSize, frame, free.size()) : 1;
    const bool changed = scale != m_scale;
    if (changed)
        applyScale(scale);
    if (!place && !changed)
        return;
    // The window stands at its place (or where it was) where it fits there, else as near as it
    // can within the free part of its screen. A window of its own size that its design places
    // over the screen's top or left edge stays so; one drawn smaller stands wholly within.
    const QPoint at = place ? m_design.position : pos();
    const QSize whole = size() + frame;
    const int left = m_scale < 1 ? free.left() : std::min(free.left(), at.x());
    const int top = m_scale < 1 ? free.top() : std::min(free.top(), at.y());
    move(std::clamp(at.x(), left, std::max(left, free.right() + 1 - whole.width())),
         std::clamp(at.y(), top, std::max(top, free.bottom() + 1 - whole.height())));
}

void TForm::applyScale(double scale)
{
    m_scale = scale;
    setFont(makeFont(scaledFont(m_design.font, scale)));
    for (const TControlDesign &control : m_design.controls) {
        std::visit(
            [&](const auto &item) {
                if constexpr (requires { item.rect; }) {
                    QWidget *widget = *item.control;
                    widget->setGeometry(scaledRect(designedRect(control, m_design.clientSize), scale));
                    if constexpr (requires { item.font; }) {
                        if (item.font)
                            widget->setFont(makeFont(scaledFont(*item.font, scale)));
                    }
                    if constexpr (requires { (*item.control)->setScale(scale); })
                        (*item.control)->setScale(scale);
                }
            },
            control);
    }
    setFixedSize(scaledRect(QRect(QPoint(0, 0), m_design.clientSize), scale).size());
}

void TForm::keepFocusInPlace(QWidget *focused)
{
    if (!focused || focused->isVisibleTo(this))
        return;
    // A handler hid the control that had the keyboard. The focus goes to the control that now
    // stands in its place (the other button of a pair), else on in the keyboard order.
    auto usable = [this](QWidget *control) {
        return control->isVisibleTo(this) && control->isEnabled();
    };
    QWidget *next = nullptr;
    for (QWidget *control : m_tabOrder) {
        if (usable(control) && control->geometry().intersects(focused->geometry())) {
            next = control;
            break;
        }
    }
    const auto at = std::find(m_tabOrder.begin(), m_tabOrder.end(), focused);
    for (size_t step = 1; !next && at != m_tabOrder.end() && step < m_tabOrder.size(); ++step) {
        QWidget *control = m_tabOrder[(size_t(at - m_tabOrder.begin()) + step) % m_tabOrder.size()];
        if (usable(control))
            next = control;
    }
    if (next)
        next->setFocus(Qt::TabFocusReason);
}

void TForm::Show()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    fitScreen(false);
    show();
    raise();
    activateWindow();
}

void TForm::Hide()
{
    hide();
}

void TForm::Close()
{
    close();
}

void TForm::closeEvent(QCloseEvent *event)
{
    // Closing hides the window with everything in it; the owner decides what else follows.
    event->accept();
    if (m_host)
        m_host->formClosed(this);
}

void TForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && m_host)
        m_host->formMinimizedChanged(this, isMinimized());
}

void TForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_followsScreen && windowHandle()) {
        // Moved to another screen, the window is drawn at the factor that fits there.
        m_followsScreen = true;
        connect(windowHandle(), &QWindow::screenChanged, this, [this] { fitScreen(false); });
    }
    if (m_shownBefore)
        return;
    m_shownBefore = true;
    // Its frame is known now.
    fitScreen(false);
    if (focusWidget())
        return;
    for (QWidget *widget : m_tabOrder) {
        if (widget->isVisibleTo(this) && widget->isEnabled()) {
            widget->setFocus(Qt::ActiveWindowFocusReason);
            break;
        }
    }
}
