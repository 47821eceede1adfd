#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointF>
#include <QRect>

class QTextBlock;

// The text control of a text panel. It is Qt's plain-text editor with its own accessible text
// for screen readers, magnifiers and click-to-speak tools: each character's box on the screen
// as the panel draws it, on every line and wherever the panel is scrolled, the character at a
// point of the screen, the caret's box, the text line by line as it is wrapped, and the
// scrolling to a part of the text.
class TPanelEditor : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TPanelEditor(QWidget *parent = nullptr);

    // The box of the character at offset (a line's end stands for its line break, the text's
    // end for the caret after the last character), in the viewport's coordinates, as the
    // panel draws it now; an empty box for an offset outside the text.
    QRect characterBox(int offset) const;
    // The character whose box holds point (in the viewport's coordinates), or -1.
    int characterAt(QPoint point) const;
    // Scrolls the panel, with the caret left where it is, so that the line holding offset
    // shows; a line already showing stays where it is.
    void scrollToCharacter(int offset);

private:
    // Where a block's layout stands in the viewport, as the panel paints it.
    QPointF blockOrigin(const QTextBlock &block) const;
};

// The text control of a one-line answer field: Qt's line editor, whose accessible text tells
// each character's box where the field draws it, however far a long answer has scrolled it.
class TFieldEditor : public QLineEdit
{
    Q_OBJECT
public:
    explicit TFieldEditor(QWidget *parent = nullptr);

    // The box of the character at offset (the answer's end for the caret after it), in the
    // field's coordinates; an empty box for an offset outside the answer.
    QRect characterBox(int offset) const;
    // The character whose box holds point (in the field's coordinates), or -1.
    int characterAt(QPoint point) const;
};
