#include "toolkit/tform.h"

#include "toolkit/codepage.h"
#include "toolkit/tapplication.h"

#include <QCloseEvent>
#include <QPalette>

#include <algorithm>

namespace {

template <class... Ts> struct Overloaded : Ts...
{
    using Ts::operator()...;
};

bool isGraphicControl(const TControlRef &ref)
{
    return std::holds_alternative<TImage **>(ref) || std::holds_alternative<TLabel **>(ref);
}

void setColours(QWidget *widget, QPalette::ColorRole background, QPalette::ColorRole text,
                const TControlSpec &item)
{
    QPalette palette = widget->palette();
    if (item.color.isValid())
        palette.setColor(background, item.color);
    if (item.font && item.font->color.isValid())
        palette.setColor(text, item.font->color);
    widget->setPalette(palette);
}

} // namespace

QFont makeFont(const TFontSpec &item)
{
    QFont font;
    // Arial Black is Arial at its heaviest weight.
    if (item.family == QLatin1String("Arial Black")) {
        font.setFamily(QStringLiteral("Arial"));
        font.setWeight(QFont::Black);
    } else {
        font.setFamily(item.family);
        font.setWeight(item.bold ? QFont::Bold : QFont::Normal);
    }
    font.setPixelSize(item.pixelHeight);
    font.setItalic(item.italic);
    return font;
}

TForm::TForm() : QWidget(nullptr)
{
    setAttribute(Qt::WA_QuitOnClose, false);
}

void TForm::build()
{
    const TFormDesign design = this->design();

    setWindowTitle(design.caption);
    setFont(makeFont(design.font));
    if (design.color.isValid()) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, design.color);
        setPalette(palette);
        setAutoFillBackground(true);
    }

    std::vector<std::pair<int, QWidget *>> tabStops;
    auto makeControl = [&](const TControlSpec &item) {
        QWidget *widget = std::visit(
            Overloaded{
                [&](TImage **slot) -> QWidget * {
                    auto *image = new TImage(this);
                    image->setPictureName(item.picture);
                    image->setAccessibleDescription(item.description);
                    return *slot = image;
                },
                [&](TLabel **slot) -> QWidget * {
                    auto *label = new TLabel(this);
                    setColours(label, QPalette::Window, QPalette::WindowText, item);
                    label->setWordWrap(item.wordWrap);
                    label->setText(item.text);
                    return *slot = label;
                },
                [&](TBitBtn **slot) -> QWidget * {
                    auto *button = new TBitBtn(this);
                    button->setFace(item.picture, item.text);
                    if (item.onClick) {
                        connect(button, &QAbstractButton::clicked, this,
                                [handler = item.onClick] { Application->RunHandler(handler); });
                    }
                    return *slot = button;
                },
                [&](TMemo **slot) -> QWidget * {
                    auto *memo = new TMemo(this);
                    setColours(memo, QPalette::Base, QPalette::Text, item);
                    memo->setReadOnly(item.readOnly);
                    if (item.readOnly) {
                        memo->setFocusPolicy(Qt::ClickFocus);
                        memo->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                                      Qt::TextSelectableByKeyboard);
                    }
                    memo->setVerticalScrollBarPolicy(item.scrollBars == TScrollBars::Vertical
                                                         ? Qt::ScrollBarAlwaysOn
                                                         : Qt::ScrollBarAlwaysOff);
                    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                    if (item.border == TBorder::None)
                        memo->setFrameStyle(QFrame::NoFrame);
                    memo->setLineWrapMode(item.wordWrap ? QPlainTextEdit::WidgetWidth
                                                        : QPlainTextEdit::NoWrap);
                    memo->setAccessibleName(item.description);
                    if (!item.text.isEmpty()) {
                        for (const QString &line : item.text.split(QLatin1Char('\n')))
                            memo->lines().add(encodeCp1250(line));
                        memo->updateDisplay();
                    }
                    return *slot = memo;
                },
                [&](TEdit **slot) -> QWidget * {
                    auto *edit = new TEdit(this);
                    setColours(edit, QPalette::Base, QPalette::Text, item);
                    edit->setAccessibleName(item.description);
                    return *slot = edit;
                },
            },
            item.control);

        widget->setObjectName(item.name);
        if (item.font)
            widget->setFont(makeFont(*item.font));
        widget->setGeometry(item.rect);
        if (auto *label = qobject_cast<TLabel *>(widget))
            label->setAutoSize(item.autoSize);
        widget->setVisible(item.visible);
        if (item.tabOrder >= 0)
            tabStops.emplace_back(item.tabOrder, widget);
    };

    // Pictures and captions are laid first, so that every button, field and panel lies
    // above them whatever its place in the description.
    for (const TControlSpec &item : design.controls) {
        if (isGraphicControl(item.control))
            makeControl(item);
    }
    for (const TControlSpec &item : design.controls) {
        if (!isGraphicControl(item.control))
            makeControl(item);
    }

    std::stable_sort(tabStops.begin(), tabStops.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    m_tabOrder.clear();
    for (const auto &[order, widget] : tabStops)
        m_tabOrder.push_back(widget);
    for (size_t i = 1; i < m_tabOrder.size(); ++i)
        setTabOrder(m_tabOrder[i - 1], m_tabOrder[i]);

    // The client area is the extent of the visible controls, which starts at the top-left
    // corner; showing or hiding controls later never changes it.
    QRect extent;
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisibleTo(this))
            extent |= child->geometry();
    }
    const QSize client =
        extent.isEmpty() ? design.clientSize : QSize(extent.right() + 1, extent.bottom() + 1);
    setFixedSize(client);
    move(design.position);
}

void TForm::Show()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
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
    // Closing hides the window with everything in it; only the main window ends the program.
    event->accept();
    if (Application && Application->MainForm() == this)
        Application->Terminate();
}

void TForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shownBefore)
        return;
    m_shownBefore = true;
    if (focusWidget())
        return;
    for (QWidget *widget : m_tabOrder) {
        if (widget->isVisibleTo(this) && widget->isEnabled()) {
            widget->setFocus(Qt::ActiveWindowFocusReason);
            break;
        }
    }
}
