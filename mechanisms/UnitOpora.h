#pragma once

// Window of the support of the rod drive: gear selection pitches the rod, its
// clamp, the large bellows and the small boots; gear engagement slides the
// first three along X while the boots stretch. Each stop puts its program's
// parts back to rest. No recorder.
//
// Its files: the controls in UnitOpora.cpp (no `--record` motions); frame,
// scene tree and model list in mechanisms/layouts/OporaLayout; motion tables in
// mechanisms/motions/OporaMotions; shared with other windows: GearShift (its
// motions and timers); part models in models/generator/Opora.cpp; tests in
// tests/mechanisms/gui/OporaTest.cpp, ClutchAndSupportEndToEndTest.cpp.

#include "mechanisms/GearShift.h"
#include "viewer/TFormMehanizm.h"

#include <optional>
#include <span>

namespace skin {
class SkinButton;
class SkinGroupBox;
class SkinLabel;
class SkinSlider;
class WindowTimer;
} // namespace skin

namespace viewer {
template <typename W> struct WindowControl;
} // namespace viewer

namespace mechanisms {

class TFormOpora : public viewer::TFormMehanizm {
public:
    explicit TFormOpora(QWidget* parent = nullptr);
    // The rows its controls are built from.
    static std::span<const viewer::WindowControl<TFormOpora>> controls();
    // The rows of its tool groups, built after them.
    static std::span<const viewer::WindowControl<TFormOpora>> toolControls();
    ~TFormOpora() override;

    // Gear selection ("Выбора передачи").
    void bsSkinButton1Click();
    void bsSkinButton2Click();
    void Timer1Timer();
    void Timer2Timer();
    // Gear engagement ("Включения передачи"): started by button 10, stopped by 9.
    void bsSkinButton10Click();
    void bsSkinButton9Click();
    void Timer4Timer();
    void Timer5Timer();
    // Measurement and transparency, routed to pickTools().
    void bsSkinButton6Click();
    void bsSkinSlider1Change();

    skin::SkinGroupBox* bsSkinGroupBox1 = nullptr; // the frame's control panel
    skin::SkinGroupBox* bsSkinGroupBox2 = nullptr;
    skin::SkinGroupBox* bsSkinGroupBox3 = nullptr;
    skin::SkinLabel* bsSkinLabel1 = nullptr;
    skin::SkinLabel* bsSkinLabel2 = nullptr;
    skin::SkinLabel* bsSkinLabel5 = nullptr;
    skin::SkinLabel* bsSkinLabel6 = nullptr;
    skin::SkinButton* bsSkinButton1 = nullptr;
    skin::SkinButton* bsSkinButton2 = nullptr;
    skin::SkinButton* bsSkinButton10 = nullptr;
    skin::SkinButton* bsSkinButton9 = nullptr;
    skin::SkinButton* bsSkinButton6 = nullptr;
    skin::SkinSlider* bsSkinSlider1 = nullptr;
    skin::WindowTimer* Timer1 = nullptr;
    skin::WindowTimer* Timer2 = nullptr;
    skin::WindowTimer* Timer4 = nullptr;
    skin::WindowTimer* Timer5 = nullptr;

private:
    // The gear-shift pattern, made after the controls; its buttons are 1/2 and 10/9.
    std::optional<GearShift> m_gears;
};

extern TFormOpora* FormOpora;

} // namespace mechanisms
