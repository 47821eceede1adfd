#include "toolkit/paneltext.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// A panel as a screen reader meets it: an editable text (read-only where the panel only shows
// a text) whose characters, caret and lines are where the panel draws them. Qt's own accessible
// text for a plain-text editor puts every line's first character in one place and finds no
// character at a point, so a magnifier that follows the caret shows the first line whatever
// line the learner reads, and a click-to-speak tool finds nothing.
class PanelAccessible final : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface
{
public:
    explicit PanelAccessible(TPanelEditor *editor)
        : QAccessibleWidget(editor, QAccessible::EditableText)
    {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface && !editor()->isReadOnly())
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.multiLine = true;
        state.selectableText = true;
        state.readOnly = editor()->isReadOnly();
        state.editable = !editor()->isReadOnly();
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return editor()->toPlainText();
        return QAccessibleWidget::text(kind);
    }

    // The text interface.
    void selection(int index, int *start, int *end) const override
    {
        const QTextCursor caret = editor()->textCursor();
        if (index == 0 && caret.hasSelection()) {
            *start = caret.selectionStart();
            *end = caret.selectionEnd();
        } else {
            *start = *end = 0;
        }
    }
    int selectionCount() const override { return editor()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index != 0)
            return;
        QTextCursor caret = editor()->textCursor();
        caret.clearSelection();
        editor()->setTextCursor(caret);
    }
    void setSelection(int index, int start, int end) override
    {
        if (index != 0)
            return;
        QTextCursor caret = editor()->textCursor();
        caret.setPosition(bounded(start));
        caret.setPosition(bounded(end), QTextCursor::KeepAnchor);
        editor()->setTextCursor(caret);
    }
    int cursorPosition() const override { return editor()->textCursor().position(); }
    void setCursorPosition(int position) override
    {
        QTextCursor caret = editor()->textCursor();
        caret.setPosition(bounded(position));
        editor()->setTextCursor(caret);
    }
    QString text(int start, int end) const override
    {
        start = bounded(start);
        end = end < 0 ? characterCount() : bounded(end);
        return start < end ? editor()->toPlainText().mid(start, end - start) : QString();
    }
    int characterCount() const override { return editor()->document()->characterCount() - 1; }

    QRect characterRect(int offset) const override
    {
        const QRect box = editor()->characterBox(offset);
        if (box.isNull())
            return box;
        return QRect(editor()->viewport()->mapToGlobal(box.topLeft()), box.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return editor()->characterAt(editor()->viewport()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int) override { editor()->scrollToCharacter(start); }

    QString attributes(int offset, int *start, int *end) const override
    {
        if (offset < 0 || offset > characterCount()) {
            *start = *end = -1;
            return QString();
        }
        // One font and one colour for the whole text.
        *start = 0;
        *end = characterCount();
        const QFontInfo font(editor()->font());
        return QStringLiteral("font-family:\"%1\";font-size:%2pt;font-weight:%3;font-style:%4;")
            .arg(font.family())
            .arg(std::lround(font.pointSizeF()))
            .arg(font.bold() ? QStringLiteral("bold") : QStringLiteral("normal"))
            .arg(font.italic() ? QStringLiteral("italic") : QStringLiteral("normal"));
    }

    // Lines are the panel's rows as it wraps them; the others are the shared ones.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *start,
                         int *end) const override
    {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAtOffset(offset, boundary, start, end);
        rowAround(bounded(offset), start, end);
        return text(*start, *end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *start,
                             int *end) const override
    {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textBeforeOffset(offset, boundary, start, end);
        rowAround(bounded(offset), start, end);
        if (*start == 0) {
            *start = *end = 0;
            return QString();
        }
        rowAround(*start - 1, start, end);
        return text(*start, *end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *start,
                            int *end) const override
    {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAfterOffset(offset, boundary, start, end);
        rowAround(bounded(offset), start, end);
        if (*end >= characterCount()) {
            *start = *end = characterCount();
            return QString();
        }
        rowAround(*end, start, end);
        return text(*start, *end);
    }

    // The editable text interface, for a panel the learner writes in.
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString &text) override
    {
        if (editor()->isReadOnly())
            return;
        QTextCursor cursor(editor()->document());
        cursor.setPosition(bounded(start));
        cursor.setPosition(bounded(end), QTextCursor::KeepAnchor);
        cursor.insertText(text);
    }

private:
    TPanelEditor *editor() const { return static_cast<TPanelEditor *>(widget()); }
    int bounded(int offset) const { return std::clamp(offset, 0, characterCount()); }

    // The row of the panel that holds offset, with the line break that ends it.
    void rowAround(int offset, int *start, int *end) const
    {
        const QTextBlock block = editor()->document()->findBlock(offset);
        // The panel lays out only the rows it has shown; asking for the block's place lays
        // the block out.
        editor()->document()->documentLayout()->blockBoundingRect(block);
        const QTextLayout *layout = block.layout();
        const QTextLine row =
            layout ? layout->lineForTextPosition(offset - block.position()) : QTextLine();
        if (!row.isValid()) {
            *start = block.position();
            *end = block.position() + block.length() - (block.next().isValid() ? 0 : 1);
            return;
        }
        *start = block.position() + row.textStart();
        *end = *start + row.textLength();
        if (row.lineNumber() == layout->lineCount() - 1 && block.next().isValid())
            ++*end;
    }
};

// A one-line answer field as a screen reader meets it. Qt's own accessible text for a line
// editor places the characters as if the field were never scrolled and its text stood at the
// field's top, and gives the caret place nearest a point, not the character under it.
class FieldAccessible final : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface
{
public:
    explicit FieldAccessible(TFieldEditor *editor)
        : QAccessibleWidget(editor, QAccessible::EditableText)
    {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface && !editor()->isReadOnly())
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectableText = true;
        state.readOnly = editor()->isReadOnly();
        state.editable = !editor()->isReadOnly();
        return state;
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return editor()->text();
        return QAccessibleWidget::text(kind);
    }

    void selection(int index, int *start, int *end) const override
    {
        if (index == 0 && editor()->hasSelectedText()) {
            *start = editor()->selectionStart();
            *end = editor()->selectionEnd();
        } else {
            *start = *end = 0;
        }
    }
    int selectionCount() const override { return editor()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            editor()->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0)
            editor()->setSelection(bounded(start), bounded(end) - bounded(start));
    }
    int cursorPosition() const override { return editor()->cursorPosition(); }
    void setCursorPosition(int position) override { editor()->setCursorPosition(position); }
    QString text(int start, int end) const override
    {
        start = bounded(start);
        end = end < 0 ? characterCount() : bounded(end);
        return start < end ? editor()->text().mid(start, end - start) : QString();
    }
    int characterCount() const override { return int(editor()->text().size()); }
    QRect characterRect(int offset) const override
    {
        const QRect box = editor()->characterBox(offset);
        return box.isNull() ? box : QRect(editor()->mapToGlobal(box.topLeft()), box.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return editor()->characterAt(editor()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int) override { editor()->setCursorPosition(start); }
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = *end = offset;
        return QString();
    }

    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString &text) override
    {
        if (editor()->isReadOnly())
            return;
        const QString answer = editor()->text();
        start = bounded(start);
        end = std::max(start, bounded(end));
        editor()->setText(answer.left(start) + text + answer.mid(end));
    }

private:
    TFieldEditor *editor() const { return static_cast<TFieldEditor *>(widget()); }
    int bounded(int offset) const { return std::clamp(offset, 0, characterCount()); }
};

QAccessibleInterface *panelAccessibility(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("TPanelEditor"))
        return new PanelAccessible(static_cast<TPanelEditor *>(object));
    if (className == QLatin1String("TFieldEditor"))
        return new FieldAccessible(static_cast<TFieldEditor *>(object));
    return nullptr;
}

} // namespace

TPanelEditor::TPanelEditor(QWidget *parent) : QPlainTextEdit(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(panelAccessibility);
        return true;
    }();
    Q_UNUSED(installed);
}

QPointF TPanelEditor::blockOrigin(const QTextBlock &block) const
{
    // The panel paints each block's layout at the top left of the block's place, the blocks
    // one under another from the first one it shows, moved by the scrolling. Qt's own place of
    // a block stops counting two panels' heights away from what shows, so the heights are
    // added up here, as the painting adds them.
    const QAbstractTextDocumentLayout *layout = document()->documentLayout();
    const QTextBlock top = firstVisibleBlock();
    QPointF origin = blockBoundingGeometry(top).translated(contentOffset()).topLeft();
    if (block.blockNumber() >= top.blockNumber()) {
        for (QTextBlock before = top; before.isValid() && before != block; before = before.next())
            origin.ry() += layout->blockBoundingRect(before).height();
    } else {
        for (QTextBlock above = top.previous(); above.isValid(); above = above.previous()) {
            origin.ry() -= layout->blockBoundingRect(above).height();
            if (above == block)
                break;
        }
    }
    // Laid out now if it has not been.
    layout->blockBoundingRect(block);
    return origin + block.layout()->position();
}

QRect TPanelEditor::characterBox(int offset) const
{
    const QTextDocument *text = document();
    if (offset < 0 || offset >= text->characterCount())
        return QRect();
    const QTextBlock block = text->findBlock(offset);
    if (!block.isValid())
        return QRect();
    // The block's place lays it out when it has not been yet.
    const QPointF origin = blockOrigin(block);
    const QTextLayout *layout = block.layout();
    const int inBlock = offset - block.position();
    const QTextLine row = layout->lineForTextPosition(inBlock);
    if (!row.isValid())
        return QRect();
    const qreal left = row.cursorToX(inBlock);
    // A line break, or the caret after the text, is a space wide.
    const qreal right = inBlock < row.textStart() + row.textLength()
                            ? row.cursorToX(inBlock + 1)
                            : left + QFontMetricsF(font()).horizontalAdvance(u' ');
    // Rounded as the panel rounds its caret, so a character's box starts where the caret
    // before it stands and ends where the caret after it stands.
    const int x1 = qRound(origin.x() + std::min(left, right));
    const int x2 = qRound(origin.x() + std::max(left, right));
    const int y1 = qRound(origin.y() + row.y());
    const int y2 = qRound(origin.y() + row.y() + row.height());
    return QRect(x1, y1, std::max(1, x2 - x1), std::max(1, y2 - y1));
}

int TPanelEditor::characterAt(QPoint point) const
{
    if (!viewport()->rect().contains(point))
        return -1;
    // The caret place nearest the point is before or after the character under it.
    const int nearest = cursorForPosition(point).position();
    for (int offset : {nearest, nearest - 1}) {
        if (characterBox(offset).contains(point))
            return offset;
    }
    return -1;
}

void TPanelEditor::scrollToCharacter(int offset)
{
    const QRect box = characterBox(offset);
    if (box.isNull() || viewport()->rect().contains(box))
        return;
    // The scroll bar counts the rows of the text as wrapped; the row goes to the top.
    const QTextBlock block = document()->findBlock(offset);
    const QTextLine row = block.layout()->lineForTextPosition(offset - block.position());
    verticalScrollBar()->setValue(block.firstLineNumber() + (row.isValid() ? row.lineNumber() : 0));
}

TFieldEditor::TFieldEditor(QWidget *parent) : QLineEdit(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(panelAccessibility);
        return true;
    }();
    Q_UNUSED(installed);
}

QRect TFieldEditor::characterBox(int offset) const
{
    const QString shown = displayText();
    if (offset < 0 || offset > shown.size())
        return QRect();
    // The answer laid out on one line in the field's font, as the field lays it out.
    QTextLayout layout(shown, font());
    QTextOption option = layout.textOption();
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine row = layout.createLine();
    layout.endLayout();
    // The field draws its caret 5 pixels right of the left edge of its caret's rectangle, on
    // the row that the rectangle spans but for its last pixel; the caret's place in the layout
    // gives where the layout stands in the field, scrolled as it is.
    const QRect caret = cursorRect();
    const int origin = caret.left() + 5 - qRound(row.cursorToX(cursorPosition()));
    const int left = origin + qRound(row.cursorToX(offset));
    const int right = offset < shown.size()
                          ? origin + qRound(row.cursorToX(offset + 1))
                          : left + qRound(QFontMetricsF(font()).horizontalAdvance(u' '));
    return QRect(std::min(left, right), caret.top(), std::max(1, std::abs(right - left)),
                 std::max(1, caret.height() - 1));
}

int TFieldEditor::characterAt(QPoint point) const
{
    if (!rect().contains(point))
        return -1;
    // Qt asks for a field that may change; finding the place changes nothing.
    const int nearest = const_cast<TFieldEditor *>(this)->cursorPositionAt(point);
    for (int offset : {nearest, nearest - 1}) {
        if (characterBox(offset).contains(point))
            return offset;
    }
    return -1;
}
