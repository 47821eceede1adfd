#pragma once

#include "text/tstrings.h"
#include "toolkit/designs.h"

#include <QAbstractButton>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QWidget>

// The controls a window is built from. They are passive: a button reports that it was
// pressed, and the window that owns it decides what happens. Each control takes its look
// from its own kind of design; the window builder places it and keeps the keyboard order.

// The font a design names. Arial Black is Arial at its heaviest weight.
QFont makeFont(const TFontDesign &font);

// A window that does not fit its screen is drawn smaller by one factor: a place, a size and
// a font of its design at that factor. The edges are rounded, so controls that meet still meet.
QRect scaledRect(const QRect &rect, double scale);
TFontDesign scaledFont(TFontDesign font, double scale);

// Shows or hides a control as its design says. A control of a window not yet shown comes into
// view with its window, and is made ready to show (polished) then; only a hidden one, or one
// of a window already showing, is told now.
void applyVisibility(QWidget *control, bool visible);

// What every kind of design gives: the control's name, place and visibility, and, where the
// kind has one, its font. The rectangle of a window's backdrop is set by the window.
template <class Design> void applyCommon(QWidget *control, const Design &design)
{
    control->setObjectName(design.name);
    control->setGeometry(design.rect);
    applyVisibility(control, design.visible);
    if constexpr (requires { design.font; }) {
        if (design.font)
            control->setFont(makeFont(*design.font));
    }
}

// A built-in picture shown at its natural size from the control's top-left corner, clipped
// to the control and never stretched. The picture is decoded when it is first painted, in the
// size drawn for the density of the control's screen.
class TImage : public QWidget
{
    Q_OBJECT
public:
    explicit TImage(QWidget *parent = nullptr);

    void applyDesign(const TImageDesign &design);
    void setPictureName(const QString &name);
    const QString &pictureName() const { return m_pictureName; }
    // The decoded picture at its own size (decoding it now if it has not been painted yet);
    // on a screen of a higher density the control paints the picture drawn for it.
    QPixmap picture() const;
    // Drawn smaller in a window drawn smaller: the larger picture, scaled smoothly.
    void setScale(double scale);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_pictureName;
    double m_scale = 1;
};

// A push button whose face is a built-in picture carrying its label. The face is centred on
// the button and clipped by it, drawn one pixel right and down while the button is held.
// Space or Enter on the focused button presses it.
class TBitBtn : public QAbstractButton
{
    Q_OBJECT
public:
    explicit TBitBtn(QWidget *parent = nullptr);

    void applyDesign(const TBitBtnDesign &design);
    // The face picture and the label it carries; the label is the button's accessible name.
    void setFace(const QString &pictureName, const QString &label);
    const QString &faceLabel() const { return m_label; }
    const QString &faceName() const { return m_faceName; }
    // The face at its own size; on a screen of a higher density the button paints the face
    // drawn for it.
    QPixmap face() const;
    void setScale(double scale);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_faceName;
    QString m_label;
    double m_scale = 1;
};

// A control whose Qt text control (its editor) is made when it first comes into view, or
// when something asks for it. Every window is made at start-up, most are never opened, and a
// text control costs its fonts and a layout. Until then the control keeps what its window
// gives it. The editor fills the control, takes its place in the keyboard order and the
// keyboard for it, and is what a screen reader reads; it inherits the control's font and
// colours.
class TDeferredControl : public QWidget
{
    Q_OBJECT
public:
    bool hasEditor() const { return m_editor != nullptr; }
    // What the control is for; its editor is named so for screen readers.
    const QString &description() const { return m_description; }

protected:
    explicit TDeferredControl(QWidget *parent);
    void setDescription(const QString &description);
    // Makes the editor, a child of this control; called once.
    virtual QWidget *makeEditor() = 0;
    // The editor, made now if it has not been.
    QWidget *madeEditor();
    // The editor, or none while it has not been made.
    QWidget *existingEditor() const { return m_editor; }
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_editor = nullptr;
    QString m_description;
};

// A multi-line text panel over a list of 8-bit lines. Changes to the lines are shown once
// the current handler has finished, so a load of many lines redraws the panel only once;
// afterwards the panel shows the text from its first line, with the caret before it. The
// panel holds its lines from its window's creation and shows them when its editor is made.
class TMemo : public TDeferredControl
{
    Q_OBJECT
public:
    explicit TMemo(QWidget *parent = nullptr);

    // The most characters of one line that the panel shows; the lines keep all their bytes.
    // Qt lays a line out whole, so a file of one line of megabytes would otherwise hold the
    // program for many seconds and take most of a gigabyte; a paragraph of a teaching text
    // is a few hundred characters.
    static constexpr qsizetype maxShownLineLength = 65536;
    // The part of a line the panel shows: up to its first byte 0, and no longer than the
    // longest line it shows.
    static QByteArrayView shownPart(QByteArrayView line);

    void applyDesign(const TMemoDesign &design);
    TStrings &lines() { return m_lines; }
    const TStrings &lines() const { return m_lines; }
    bool isReadOnly() const { return m_readOnly; }
    bool hasScrollBar() const { return m_scrollBars == TScrollBars::Vertical; }

    // The text control that shows the lines, made now if it has not been, with the lines
    // brought up to date.
    QPlainTextEdit *editor();

    // Brings the shown text up to date with the lines now, instead of after the handler.
    void updateDisplay();
    // The text as shown, brought up to date first.
    QString displayedText();
    // How many of its lines, from the first, the panel shows whole at its top, as laid out
    // at its width in its font: all of them when the text fits. A panel without a scroll bar
    // hides the rest from a reader who does not think of scrolling.
    qsizetype linesShownWhole();

protected:
    QWidget *makeEditor() override;
    void showEvent(QShowEvent *event) override;

private:
    void linesChanged();

    TStrings m_lines;
    bool m_displayPending = false;
    // How the editor is made: the design is applied once, when the window is built.
    bool m_readOnly = false;
    TScrollBars m_scrollBars = TScrollBars::None;
    TBorder m_border = TBorder::Sunken;
    bool m_wordWrap = true;
};

// A single-line answer field.
class TEdit : public TDeferredControl
{
    Q_OBJECT
public:
    explicit TEdit(QWidget *parent = nullptr);

    void applyDesign(const TEditDesign &design);
    // The text control the learner types into, made now if it has not been.
    QLineEdit *editor();
    // What the learner typed.
    QString text() const;

protected:
    QWidget *makeEditor() override;
};

// A static caption on an opaque background. With auto-size it takes the size of its text,
// or, when it wraps words, keeps its width and takes the height of the wrapped text.
class TLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TLabel(QWidget *parent = nullptr);

    void applyDesign(const TLabelDesign &design);
    // In a window drawn smaller, fitted again to its text in the smaller lettering.
    void setScale(double scale);

protected:
    bool event(QEvent *event) override;

private:
    void fitToText();

    bool m_autoSize = true;
    bool m_fitted = false;
};
