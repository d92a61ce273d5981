#pragma once

// Window of the shift mechanism of the cable gearbox drive on the gearbox: gear
// selection slides the shaft and turns the two-arm lever, gear engagement turns
// the shaft and tilts the rod; the view rotation spins the whole assembly.
//
// Its files: the controls in UnitMehPerekl.cpp; frame, scene tree and model
// list in mechanisms/layouts/MehPereklLayout; motion tables in
// mechanisms/motions/MehPereklMotions; shared with other windows:
// GearShiftWindow (its motions, timers and `--record` motions); part models in
// models/generator/MehPerekl.cpp; tests in
// tests/mechanisms/gui/MehPereklTest.cpp, GearboxDriveEndToEndTest.cpp.

#include "mechanisms/GearShiftWindow.h"

#include <span>

namespace skin {
class SkinGroupBox;
class SkinLabel;
class SkinNumericEdit;
class SkinStdLabel;
} // namespace skin

namespace viewer {
template <typename W> struct WindowControl;
} // namespace viewer

namespace mechanisms {

class TFormMehPerekl : public GearShiftWindow {
public:
    explicit TFormMehPerekl(QWidget* parent = nullptr);
    // The rows its controls are built from.
    static std::span<const viewer::WindowControl<TFormMehPerekl>> controls();

    // View rotation.
    void bsSkinButton6Click();
    void bsSkinButton7Click();
    // Record: shows the recording panel bound to this window.
    void bsSkinButton5Click();

    skin::SkinGroupBox* bsSkinGroupBox2 = nullptr;
    skin::SkinLabel* bsSkinLabel1 = nullptr;
    skin::SkinLabel* bsSkinLabel2 = nullptr;
    skin::SkinLabel* bsSkinLabel3 = nullptr;
    skin::SkinLabel* bsSkinLabel5 = nullptr;
    skin::SkinLabel* bsSkinLabel6 = nullptr;
    skin::SkinLabel* bsSkinLabel7 = nullptr;
    skin::SkinLabel* bsSkinLabel8 = nullptr;
    skin::SkinStdLabel* bsSkinStdLabel1 = nullptr;
    skin::SkinStdLabel* bsSkinStdLabel2 = nullptr;
    skin::SkinStdLabel* bsSkinStdLabel3 = nullptr;
    skin::SkinStdLabel* bsSkinStdLabel4 = nullptr;
    skin::SkinNumericEdit* bsSkinNumericEdit1 = nullptr;
    skin::SkinNumericEdit* bsSkinNumericEdit2 = nullptr;
    skin::SkinNumericEdit* bsSkinNumericEdit3 = nullptr;
    skin::SkinNumericEdit* bsSkinNumericEdit4 = nullptr;
    skin::SkinButton* bsSkinButton5 = nullptr;
    skin::SkinButton* bsSkinButton6 = nullptr;
    skin::SkinButton* bsSkinButton7 = nullptr;
};

extern TFormMehPerekl* FormMehPerekl;

} // namespace mechanisms
