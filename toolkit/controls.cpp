#include "toolkit/controls.h"

#include "text/codepage.h"
#include "toolkit/paneltext.h"
#include "toolkit/pictures.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <cstring>

namespace {

// Background and text colours of labels, panels and fields; unset ones stay the system's.
template <class Design>
void applyColours(QWidget *control, QPalette::ColorRole background, QPalette::ColorRole text,
                  const Design &design)
{
    QPalette palette = control->palette();
    if (design.color.isValid())
        palette.setColor(background, design.color);
    if (design.font && design.font->color.isValid())
        palette.setColor(text, design.font->color);
    control->setPalette(palette);
}

} // namespace

void applyVisibility(QWidget *control, bool visible)
{
    if (!visible || control->isWindow() || control->parentWidget()->isVisible())
        control->setVisible(visible);
}

QRect scaledRect(const QRect &rect, double scale)
{
    if (scale == 1)
        return rect;
    const int left = qRound(rect.x() * scale), top = qRound(rect.y() * scale);
    return QRect(QPoint(left, top), QPoint(qRound((rect.x() + rect.width()) * scale) - 1,
                                           qRound((rect.y() + rect.height()) * scale) - 1));
}

TFontDesign scaledFont(TFontDesign font, double scale)
{
    font.pixelHeight = std::max(1, qRound(font.pixelHeight * scale));
    return font;
}

QFont makeFont(const TFontDesign &design)
{
    QFont font;
    if (design.family == QLatin1String("Arial Black")) {
        font.setFamily(QStringLiteral("Arial"));
        font.setWeight(QFont::Black);
    } else {
        font.setFamily(design.family);
        font.setWeight(design.bold ? QFont::Bold : QFont::Normal);
    }
    font.setPixelSize(design.pixelHeight);
    font.setItalic(design.italic);
    return font;
}

TImage::TImage(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TImage::applyDesign(const TImageDesign &design)
{
    applyCommon(this, design);
    setPictureName(design.picture);
    setAccessibleDescription(design.description);
}

void TImage::setPictureName(const QString &name)
{
    m_pictureName = name;
    update();
}

QPixmap TImage::picture() const
{
    return Pictures::get(m_pictureName);
}

void TImage::setScale(double scale)
{
    m_scale = scale;
    update();
}

void TImage::paintEvent(QPaintEvent *)
{
    // Drawn smaller, the picture is the larger one of the pair, scaled down smoothly.
    const QPixmap shown = Pictures::get(m_pictureName, m_scale == 1 ? devicePixelRatioF() : 2);
    if (shown.isNull())
        return;
    QPainter painter(this);
    // A picture drawn for another density, as the larger one on a screen of 1.5, is scaled
    // to this one smoothly.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_scale == 1)
        painter.drawPixmap(0, 0, shown);
    else
        painter.drawPixmap(QRectF(QPointF(0, 0), shown.deviceIndependentSize() * m_scale), shown,
                           QRectF(shown.rect()));
}

TBitBtn::TBitBtn(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void TBitBtn::applyDesign(const TBitBtnDesign &design)
{
    applyCommon(this, design);
    setFace(design.face, design.label);
}

void TBitBtn::setFace(const QString &pictureName, const QString &label)
{
    m_faceName = pictureName;
    m_label = label;
    setAccessibleName(label);
    update();
}

QPixmap TBitBtn::face() const
{
    return Pictures::get(m_faceName);
}

void TBitBtn::setScale(double scale)
{
    m_scale = scale;
    update();
}

void TBitBtn::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    const int shift = isDown() ? 1 : 0;
    const QPixmap picture = Pictures::get(m_faceName, m_scale == 1 ? devicePixelRatioF() : 2);
    if (!picture.isNull()) {
        // Centred in the face's logical size, whichever density it was drawn for.
        const QSizeF drawn = picture.deviceIndependentSize() * m_scale;
        const QSize size = drawn.toSize();
        const int x = (width() - size.width()) / 2 + shift;
        const int y = (height() - size.height()) / 2 + shift;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_scale == 1)
            painter.drawPixmap(x, y, picture);
        else
            painter.drawPixmap(QRectF(QPointF(x, y), drawn), picture, QRectF(picture.rect()));
    } else {
        // Without its face the button still says what it does.
        QStyleOptionButton option;
        option.initFrom(this);
        option.text = m_label;
        if (isDown())
            option.state |= QStyle::State_Sunken;
        painter.drawControl(QStyle::CE_PushButton, option);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(4, 4, -4, -4);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void TBitBtn::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

TDeferredControl::TDeferredControl(QWidget *parent) : QWidget(parent)
{
    // Until the editor is made, the control holds its place in the keyboard order.
    setFocusPolicy(Qt::StrongFocus);
}

void TDeferredControl::setDescription(const QString &description)
{
    m_description = description;
    if (m_editor)
        m_editor->setAccessibleName(description);
}

QWidget *TDeferredControl::madeEditor()
{
    if (m_editor)
        return m_editor;
    QWidget *editor = makeEditor();
    m_editor = editor;
    editor->setObjectName(QStringLiteral("editor"));
    editor->setAccessibleName(m_description);
    editor->setGeometry(rect());
    editor->setFocusPolicy(focusPolicy());
    setTabOrder(this, editor);
    setFocusProxy(editor);
    return editor;
}

void TDeferredControl::showEvent(QShowEvent *event)
{
    // Made while the window is being shown, the editor comes into view with the control.
    if (!m_editor)
        madeEditor()->show();
    QWidget::showEvent(event);
}

void TDeferredControl::resizeEvent(QResizeEvent *event)
{
    if (m_editor)
        m_editor->setGeometry(rect());
    QWidget::resizeEvent(event);
}

TMemo::TMemo(QWidget *parent) : TDeferredControl(parent)
{
    m_lines.setOnChange([this] { linesChanged(); });
}

void TMemo::applyDesign(const TMemoDesign &design)
{
    applyCommon(this, design);
    applyColours(this, QPalette::Base, QPalette::Text, design);
    m_readOnly = design.readOnly;
    // A panel that shows a text is skipped by Tab, but its text can still be selected.
    setFocusPolicy(design.readOnly ? Qt::ClickFocus : Qt::StrongFocus);
    m_scrollBars = design.scrollBars;
    m_border = design.border;
    m_wordWrap = design.wordWrap;
    setDescription(design.description);
    for (const QString &line : design.lines)
        m_lines.add(encodeCp1250(line));
}

QPlainTextEdit *TMemo::editor()
{
    auto *editor = static_cast<QPlainTextEdit *>(madeEditor());
    updateDisplay();
    return editor;
}

QWidget *TMemo::makeEditor()
{
    auto *editor = new TPanelEditor(this);
    editor->setTabChangesFocus(true);
    // Text keeps a few pixels clear of the border and the scroll bar, little enough that a
    // panel still holds as many lines as its height has room for.
    editor->document()->setDocumentMargin(4);
    editor->setReadOnly(m_readOnly);
    if (m_readOnly)
        editor->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    editor->setVerticalScrollBarPolicy(
        m_scrollBars == TScrollBars::Vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (m_border == TBorder::None)
        editor->setFrameStyle(QFrame::NoFrame);
    editor->setLineWrapMode(m_wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // The new editor shows the lines as soon as it is placed.
    m_displayPending = true;
    return editor;
}

void TMemo::linesChanged()
{
    if (m_displayPending)
        return;
    m_displayPending = true;
    // A panel out of sight shows its lines when it comes into view: start-up loads texts into
    // windows that may never be opened.
    if (isVisible())
        QMetaObject::invokeMethod(this, &TMemo::updateDisplay, Qt::QueuedConnection);
}

void TMemo::showEvent(QShowEvent *event)
{
    TDeferredControl::showEvent(event);
    updateDisplay();
}

void TMemo::updateDisplay()
{
    auto *editor = static_cast<QPlainTextEdit *>(existingEditor());
    if (!m_displayPending || !editor)
        return;
    m_displayPending = false;

    // The lines are shown one under another, each as far as the panel shows it (shownPart).
    // No line break follows the last line: Qt lays lines out a pixel taller than the designed
    // spacing, and an empty line after the text would make a panel that just holds it scroll.
    // The text is decoded straight into one string.
    const qsizetype count = m_lines.count();
    qsizetype total = count > 0 ? count - 1 : 0;
    for (qsizetype i = 0; i < count; ++i)
        total += shownPart(m_lines.line(i)).size();
    QString shown(total, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(shown.data());
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            *out++ = u'\n';
        out = decodeCp1250Into(shownPart(m_lines.line(i)), out);
    }
    editor->setPlainText(shown);
    // A text is read from its beginning: the caret stands before the first line and the panel
    // shows that line at its top, with or without a scroll bar.
    QTextCursor caret = editor->textCursor();
    caret.movePosition(QTextCursor::Start);
    editor->setTextCursor(caret);
    editor->verticalScrollBar()->setValue(0);
    editor->horizontalScrollBar()->setValue(0);
}

QString TMemo::displayedText()
{
    return editor()->toPlainText();
}

QByteArrayView TMemo::shownPart(QByteArrayView line)
{
    line = line.first(std::min(line.size(), maxShownLineLength));
    const void *zero = std::memchr(line.data(), 0, size_t(line.size()));
    return zero ? line.first(static_cast<const char *>(zero) - line.data()) : line;
}

qsizetype TMemo::linesShownWhole()
{
    QPlainTextEdit *shown = editor();
    // A panel that has not been shown yet is given the resizes that showing it sends first:
    // the editor's places the viewport, the viewport's lays the text out at the viewport's
    // width.
    for (QWidget *widget : {static_cast<QWidget *>(shown), shown->viewport()}) {
        if (widget->testAttribute(Qt::WA_PendingResizeEvent)) {
            widget->setAttribute(Qt::WA_PendingResizeEvent, false);
            QResizeEvent resize(widget->size(), QSize());
            QCoreApplication::sendEvent(widget, &resize);
        }
    }
    // The first line starts below the document's margin; each line's height is that of its
    // rows as wrapped, the last one without the margin beneath it.
    const QTextDocument *document = shown->document();
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    const qreal room = shown->viewport()->height();
    qreal bottom = document->documentMargin();
    qsizetype whole = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        bottom += block.next().isValid()
                      ? layout->blockBoundingRect(block).height()
                      : layout->blockBoundingRect(block).height() - document->documentMargin();
        if (bottom > room)
            break;
        ++whole;
    }
    return std::min(whole, m_lines.count());
}

TEdit::TEdit(QWidget *parent) : TDeferredControl(parent) {}

void TEdit::applyDesign(const TEditDesign &design)
{
    applyCommon(this, design);
    applyColours(this, QPalette::Base, QPalette::Text, design);
    setDescription(design.description);
}

QLineEdit *TEdit::editor()
{
    return static_cast<QLineEdit *>(madeEditor());
}

QString TEdit::text() const
{
    const auto *editor = static_cast<const QLineEdit *>(existingEditor());
    return editor ? editor->text() : QString();
}

QWidget *TEdit::makeEditor()
{
    return new TFieldEditor(this);
}

TLabel::TLabel(QWidget *parent) : QLabel(parent)
{
    setAutoFillBackground(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::applyDesign(const TLabelDesign &design)
{
    applyCommon(this, design);
    applyColours(this, QPalette::Window, QPalette::WindowText, design);
    setWordWrap(design.wordWrap);
    setText(design.caption);
    m_autoSize = design.autoSize;
    // Fitted when first shown, with its window: measuring wrapped text takes time that start-up
    // need not spend on windows the learner may never open.
    m_fitted = false;
    if (isVisible())
        fitToText();
}

void TLabel::setScale(double)
{
    // The window has given the label its place and its lettering at the factor.
    if (m_fitted)
        fitToText();
}

bool TLabel::event(QEvent *event)
{
    if (event->type() == QEvent::Show && !m_fitted)
        fitToText();
    return QLabel::event(event);
}

void TLabel::fitToText()
{
    m_fitted = true;
    if (!m_autoSize)
        return;
    if (wordWrap())
        resize(width(), heightForWidth(width()));
    else
        resize(sizeHint());
}
