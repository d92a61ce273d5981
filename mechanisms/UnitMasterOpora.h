#pragma once

// Window of the master support of the cable gearbox drive: gear selection and
// gear engagement swing the housing, cross-piece, shackle, lever and joints.
//
// Its files: the controls in UnitMasterOpora.cpp; frame, scene tree and model
// list in mechanisms/layouts/MasterOporaLayout; motion tables in
// mechanisms/motions/MasterOporaMotions; shared with other windows:
// GearShiftWindow (its motions, timers and `--record` motions); part models in
// models/generator/MasterOpora.cpp; tests in
// tests/mechanisms/gui/MasterOporaTest.cpp.

#include "mechanisms/GearShiftWindow.h"

#include <span>

namespace skin {
class SkinGroupBox;
class SkinLabel;
class SkinSlider;
} // namespace skin

namespace viewer {
template <typename W> struct WindowControl;
} // namespace viewer

namespace mechanisms {

class TFormMasterOpora : public GearShiftWindow {
public:
    explicit TFormMasterOpora(QWidget* parent = nullptr);
    // The rows its controls are built from.
    static std::span<const viewer::WindowControl<TFormMasterOpora>> controls();
    // The rows of its tool groups, built after them.
    static std::span<const viewer::WindowControl<TFormMasterOpora>> toolControls();
    ~TFormMasterOpora() override;

    // Record.
    void bsSkinButton5Click();
    // Measurement and transparency, routed to pickTools().
    void bsSkinButton6Click();
    void bsSkinSlider1Change();

    skin::SkinGroupBox* bsSkinGroupBox1 = nullptr; // the frame's control panel
    skin::SkinGroupBox* bsSkinGroupBox2 = nullptr;
    skin::SkinGroupBox* bsSkinGroupBox3 = nullptr;
    skin::SkinLabel* bsSkinLabel1 = nullptr;
    skin::SkinLabel* bsSkinLabel2 = nullptr;
    skin::SkinLabel* bsSkinLabel3 = nullptr;
    skin::SkinLabel* bsSkinLabel5 = nullptr;
    skin::SkinLabel* bsSkinLabel6 = nullptr;
    skin::SkinButton* bsSkinButton5 = nullptr;
    skin::SkinButton* bsSkinButton6 = nullptr;
    skin::SkinSlider* bsSkinSlider1 = nullptr;
};

extern TFormMasterOpora* FormMasterOpora;

} // namespace mechanisms
