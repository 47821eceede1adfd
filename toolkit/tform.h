#pragma once

#include "toolkit/controls.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

// A font as a window describes it: a family, a character height in pixels and a style.
// An invalid colour means the system's window-text colour.
struct TFontSpec
{
    QString family = QStringLiteral("MS Sans Serif");
    int pixelHeight = 11;
    bool bold = false;
    bool italic = false;
    QColor color = {};
};

QFont makeFont(const TFontSpec &font);

enum class TScrollBars { None, Vertical };
enum class TBorder { None, Sunken };

// Where the builder stores the control it makes; the kind of control follows from it.
using TControlRef = std::variant<TImage **, TBitBtn **, TMemo **, TEdit **, TLabel **>;

// One control of a window, as the window's description gives it. Fields that do not
// concern a kind of control are ignored for it.
struct TControlSpec
{
    TControlRef control;
    QString name;
    QRect rect;
    bool visible = true;
    // Picture of an image, or face of a button.
    QString picture = {};
    // Caption of a label, label of a button's face, fixed lines of a panel ('\n' between).
    QString text = {};
    // Unset: the window's own font.
    std::optional<TFontSpec> font = {};
    // Background of labels, panels and fields; invalid: the system's colour.
    QColor color = {};
    bool readOnly = true;
    TScrollBars scrollBars = TScrollBars::None;
    TBorder border = TBorder::Sunken;
    bool wordWrap = false;
    bool autoSize = true;
    // Place in the window's keyboard order; -1: not reached by Tab.
    int tabOrder = -1;
    // What a picture shows, or what a panel is for, for screen readers.
    QString description = {};
    std::function<void()> onClick = {};
};

// Names a control once: the member it is stored in and its name in the window.
#define TCONTROL(member) .control = &member, .name = QStringLiteral(#member)

// A whole window: caption, place on the screen, client area, colour, font and controls in
// stacking order (later ones lie above earlier ones).
struct TFormDesign
{
    QString caption;
    QPoint position;
    QSize clientSize;
    QColor color = {};
    TFontSpec font = {};
    std::vector<TControlSpec> controls = {};
};

class TApplication;

// A top-level window built from its description. Windows are created hidden, once, at
// start-up; Show brings one to the front, and closing one only hides it, except for the
// main window, whose closing ends the program.
class TForm : public QWidget
{
    Q_OBJECT
public:
    TForm();

    // Makes the window visible, raises and activates it. Never reloads or resets it.
    void Show();
    void Hide();
    // Closes the window as the learner does with the caption bar's close button.
    void Close();

protected:
    virtual TFormDesign design() = 0;
    // The creation handler; runs once, right after the window is built.
    virtual void FormCreate() {}

    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class TApplication;
    void build();

    std::vector<QWidget *> m_tabOrder;
    bool m_shownBefore = false;
};
