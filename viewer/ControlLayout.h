#pragma once

// A window's own controls as data: kind, parent, place, text, hint, font and
// picture, built in the table's order on top of the frame's controls.

#include "viewer/FrameLayout.h"

#include <span>
#include <stdexcept>
#include <string>

#include <QWidget>

namespace viewer {

enum class ControlKind { GroupBox, Label, Button, Slider, RecordGroup };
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
    const char* parent;  // nullptr for the window, else a control built before it
    Rect place;          // a zero width and height keep the control's own size
    const char* text = ""; // caption of a group, text of a label (UTF-8)
    const char* hint = "";
    bool showHint = true;
    int fontPixels = 0;  // bold Arial of this pixel height; 0 keeps the parent's font
    ButtonPicture picture = ButtonPicture::None;
    RecordGroupLayout record = {}; // ControlKind::RecordGroup only
};

// The row of a group "Запись AVI": the group with its two 33 x 33 buttons
// (start and stop pictures, hints "Включить запись" and "Остановить запись"
// shown), which start and stop the window's recording through its save dialog.
constexpr ControlLayout recordGroup(const char* name, const char* parent, Rect place,
                                    RecordGroupLayout buttons, int fontPixels = 0) {
    return {name,       ControlKind::RecordGroup, parent, place, "Запись AVI", "", true,
            fontPixels, ButtonPicture::None,      buttons};
}

// Builds the controls as children of `window` or of the control named as their
// parent (the frame's `bsSkinGroupBox1` included). Framed labels are centred.
// A record group needs a mechanism window with a recorder. Throws
// std::logic_error for a parent that does not exist yet.
void buildControls(QWidget& window, std::span<const ControlLayout> controls);

// A control of the window by its layout name; std::logic_error when missing.
template <typename T> T* control(const QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        throw std::logic_error(std::string("no control named ") + name);
    return found;
}

} // namespace viewer
