#pragma once

// A window's own controls as data: kind, parent, place, text, hint, font and
// picture, built in the table's order on top of the frame's controls.

#include "viewer/core/FrameLayout.h"

#include <span>
#include <stdexcept>
#include <string>

#include <QWidget>

namespace viewer {

enum class ControlKind {
    GroupBox,
    Label,
    StdLabel,
    Button,
    Slider,
    NumericEdit,
    RadioGroup,
    RecordGroup
};
enum class ButtonPicture { None, Start, Stop, Record, Measure };

// A recording window's group "Запись AVI" (ControlKind::RecordGroup): where
// its start button `bsSkinButton5` and stop button `bsSkinButton6` sit in it,
// and the title of the window's save dialog `bsSkinSaveDialog1`.
struct RecordGroupLayout {
    Point start{16, 48};
    Point stop{80, 48};
    const char* saveDialogTitle = "Save file";
};

struct ControlLayout {
    const char* name;
    ControlKind kind;
    const char* parent;    // nullptr for the window, else a control built before it
    Rect place;            // a zero width and height keep the control's own size
    const char* text = ""; // caption of a group or a button, text of a label (UTF-8)
    const char* hint = "";
    bool showHint = true;
    int fontPixels = 0; // bold `fontFamily` of this pixel height; 0 keeps the parent's font
    ButtonPicture picture = ButtonPicture::None;
    const char* fontFamily = "Arial";
    int decimals = 2;                        // a read-out's digits after the decimal separator
    bool integer = false;                    // a read-out that shows whole numbers, halves to even
    std::span<const char* const> items = {}; // a radio group's items (UTF-8)
    int columns = 1;
    int itemIndex = -1;            // the item selected at creation, -1 none
    RecordGroupLayout record = {}; // ControlKind::RecordGroup only
};

// Table rows for the kinds the mechanism windows use, with the conventions
// their panels share: framed labels and read-outs centred, buttons 33 x 33
// showing their hints, plain labels in bold "MS Sans Serif" 11 pixels high.
// A window's unit takes them all with `using namespace viewer::control_rows`.
namespace control_rows {

constexpr const char* kPanel = "bsSkinGroupBox1"; // the frame's control panel
constexpr int kButtonSize = 33;

constexpr ControlLayout groupBox(const char* name, const char* parent, Rect place,
                                 const char* caption, int fontPixels) {
    return {.name = name,
            .kind = ControlKind::GroupBox,
            .parent = parent,
            .place = place,
            .text = caption,
            .fontPixels = fontPixels};
}
constexpr ControlLayout framedLabel(const char* name, const char* parent, Rect place,
                                    const char* text, int fontPixels = 12) {
    return {.name = name,
            .kind = ControlKind::Label,
            .parent = parent,
            .place = place,
            .text = text,
            .fontPixels = fontPixels};
}
constexpr ControlLayout plainLabel(const char* name, const char* parent, Rect place,
                                   const char* text) {
    return {.name = name,
            .kind = ControlKind::StdLabel,
            .parent = parent,
            .place = place,
            .text = text,
            .fontPixels = 11,
            .fontFamily = "MS Sans Serif"};
}
constexpr ControlLayout pictureButton(const char* name, const char* parent, Point at,
                                      const char* hint, ButtonPicture picture) {
    return {.name = name,
            .kind = ControlKind::Button,
            .parent = parent,
            .place = {at.x, at.y, kButtonSize, kButtonSize},
            .hint = hint,
            .picture = picture};
}
// The start and stop buttons of a motion program, with the hints all windows give them.
constexpr ControlLayout startButton(const char* name, const char* parent, Point at) {
    return pictureButton(name, parent, at, "Включить анимацию", ButtonPicture::Start);
}
constexpr ControlLayout stopButton(const char* name, const char* parent, Point at) {
    return pictureButton(name, parent, at, "Остановить анимацию", ButtonPicture::Stop);
}
// A button showing its caption instead of a picture.
constexpr ControlLayout textButton(const char* name, const char* parent, Rect place,
                                   const char* caption, const char* hint, int fontPixels) {
    return {.name = name,
            .kind = ControlKind::Button,
            .parent = parent,
            .place = place,
            .text = caption,
            .hint = hint,
            .fontPixels = fontPixels};
}
constexpr ControlLayout slider(const char* name, const char* parent, Rect place) {
    return {.name = name, .kind = ControlKind::Slider, .parent = parent, .place = place};
}
// Radio buttons filled column by column, `selected` checked at creation.
constexpr ControlLayout radioGroup(const char* name, const char* parent, Rect place,
                                   const char* caption, std::span<const char* const> items,
                                   int columns, int selected, int fontPixels) {
    return {.name = name,
            .kind = ControlKind::RadioGroup,
            .parent = parent,
            .place = place,
            .text = caption,
            .fontPixels = fontPixels,
            .items = items,
            .columns = columns,
            .itemIndex = selected};
}
// The same row with a hint the control shows.
constexpr ControlLayout withHint(ControlLayout row, const char* hint) {
    row.hint = hint;
    return row;
}
// The same row with a hint the control keeps but does not show.
constexpr ControlLayout hintNotShown(ControlLayout row, const char* hint) {
    row = withHint(row, hint);
    row.showHint = false;
    return row;
}
// A read-out: shows what the program writes, black bold Arial 12 pixels high.
constexpr ControlLayout readOut(const char* name, const char* parent, Rect place,
                                int decimals = 2) {
    return {.name = name,
            .kind = ControlKind::NumericEdit,
            .parent = parent,
            .place = place,
            .fontPixels = 12,
            .decimals = decimals};
}
// A read-out of whole numbers.
constexpr ControlLayout integerReadOut(const char* name, const char* parent, Rect place) {
    ControlLayout row = readOut(name, parent, place, 0);
    row.integer = true;
    return row;
}

} // namespace control_rows

// The row of a group "Запись AVI": the group with its picture and its two
// 33 x 33 buttons (record start and stop pictures, hints "Включить запись" and
// "Остановить запись" shown), which start and stop the window's recording
// through its save dialog.
constexpr ControlLayout recordGroup(const char* name, const char* parent, Rect place,
                                    RecordGroupLayout buttons, int fontPixels = 0) {
    return {.name = name,
            .kind = ControlKind::RecordGroup,
            .parent = parent,
            .place = place,
            .text = "Запись AVI",
            .fontPixels = fontPixels,
            .record = buttons};
}

// Builds one control as a child of `window` or of the control named as its
// parent (the frame's `bsSkinGroupBox1` included), shown. Throws
// std::logic_error for a parent that does not exist yet. A record group needs a
// mechanism window with a recorder.
QWidget* buildControl(QWidget& window, const ControlLayout& control);
// Builds the controls in the table's order.
void buildControls(QWidget& window, std::span<const ControlLayout> controls);

// A control of the window by its layout name; std::logic_error when missing.
template <typename T> T* control(const QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        throw std::logic_error(std::string("no control named ") + name);
    return found;
}

} // namespace viewer
