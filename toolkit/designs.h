#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

// How a window describes itself: its caption, place and client area, and its controls as a
// list of rows, one small design per kind of control. A row can only hold what its kind of
// control has, so a picture given scroll bars, or a field given a face, does not compile.

class TImage;
class TBitBtn;
class TLabel;
class TMemo;
class TEdit;
class TMediaPlayer;
class TRecorder;
class TPrintDialog;
class TPositionBar;

// A font as a window describes it: a family, a character height in pixels and a style.
// An invalid colour means the system's window-text colour.
struct TFontDesign
{
    QString family = QStringLiteral("MS Sans Serif");
    int pixelHeight = 11;
    bool bold = false;
    bool italic = false;
    QColor color = {};
};

enum class TScrollBars { None, Vertical };
enum class TBorder { None, Sunken };

// Names the control of a row once: the member the builder stores it in, and its name in the
// window, which is the member's own name. Every row starts with it.
#define TCONTROL(member) .control = &member, .name = QStringLiteral(#member)

// A built-in picture at its natural size from the control's corner, clipped to the control.
struct TImageDesign
{
    TImage **control;
    QString name;
    QRect rect = {};
    // The backdrop of a window: the control takes the window's whole client area.
    bool fillsWindow = false;
    bool visible = true;
    QString picture = {};
    // What the picture shows, for screen readers.
    QString description = {};
};

// A push button whose face is a built-in picture carrying its label.
struct TBitBtnDesign
{
    TBitBtn **control;
    QString name;
    QRect rect;
    bool visible = true;
    QString face = {};
    // The words on the face; a screen reader reads them as the button's name.
    QString label = {};
    // Place in the window's keyboard order; -1: not reached by Tab.
    int tabOrder = -1;
    std::function<void()> onClick = {};
};

// A static caption on an opaque background.
struct TLabelDesign
{
    TLabel **control;
    QString name;
    QRect rect;
    bool visible = true;
    QString caption = {};
    // Unset: the window's own font.
    std::optional<TFontDesign> font = {};
    // Invalid: the window's colour.
    QColor color = {};
    bool wordWrap = false;
    // The label takes the size of its text (keeping its width when it wraps words).
    bool autoSize = true;
};

// A multi-line text panel.
struct TMemoDesign
{
    TMemo **control;
    QString name;
    QRect rect;
    bool visible = true;
    // Lines built into the window, in its own words.
    QStringList lines = {};
    std::optional<TFontDesign> font = {};
    // Invalid: the system's colour for text fields.
    QColor color = {};
    // A read-only panel shows a text and is skipped by Tab; an editable one is an answer.
    bool readOnly = true;
    TScrollBars scrollBars = TScrollBars::None;
    TBorder border = TBorder::Sunken;
    bool wordWrap = true;
    int tabOrder = -1;
    // What the panel is for, for screen readers.
    QString description = {};
};

// A single-line answer field.
struct TEditDesign
{
    TEdit **control;
    QString name;
    QRect rect;
    bool visible = true;
    std::optional<TFontDesign> font = {};
    QColor color = {};
    int tabOrder = -1;
    // Which answer the field takes, for screen readers ("Answer 3").
    QString description = {};
};

// The audio player with its three buttons, Play, Pause and Prev.
struct TMediaPlayerDesign
{
    TMediaPlayer **control;
    QString name;
    QRect rect;
    bool visible = true;
    // The player's place in the keyboard order; its enabled buttons are reached in turn.
    int tabOrder = -1;
    // The window's own words for the device's error codes (an empty text leaves the
    // device's own).
    QString (*errorText)(int code) = nullptr;
};

// The position bar of a player: the slider of the place in the recording, the time heard and
// the whole length, and the button that plays it slower. Its slider and its button are reached
// in turn at its place in the keyboard order.
struct TPositionBarDesign
{
    TPositionBar **control;
    QString name;
    QRect rect;
    bool visible = true;
    int tabOrder = -1;
};

// The recorder of the learner's own voice: Record, Stop and Play back, the time and a level
// meter. Its buttons are reached in turn at its place in the keyboard order.
struct TRecorderDesign
{
    TRecorder **control;
    QString name;
    QRect rect = {};
    bool visible = true;
    int tabOrder = -1;
    // Run before each recording starts, for what the window must quiet first.
    std::function<void()> onRecord = {};
};

// The standard print dialog: no control on the screen, so it has no place in the window.
struct TPrintDialogDesign
{
    TPrintDialog **control;
    QString name;
};

using TControlDesign =
    std::variant<TImageDesign, TBitBtnDesign, TLabelDesign, TMemoDesign, TEditDesign,
                 TMediaPlayerDesign, TPositionBarDesign, TRecorderDesign, TPrintDialogDesign>;

// A whole window: caption, place on the screen, client area, colour, font and controls in
// stacking order (later ones lie above earlier ones).
struct TFormDesign
{
    QString caption;
    QPoint position;
    // The client area, which the controls visible at creation span exactly from the corner.
    QSize clientSize;
    QColor color = {};
    TFontDesign font = {};
    std::vector<TControlDesign> controls = {};
};

// What is wrong with a description: controls visible at creation that do not span the client
// area from its corner, a hidden control outside it, and names that are not the kind's name
// with an ordinal or that two controls share. Empty when the description is sound.
QStringList designProblems(const TFormDesign &design);

// Where a row places its control in a window of the given client area.
QRect designedRect(const TControlDesign &control, QSize clientSize);
