#pragma once

// What the four gearbox-drive windows share: gear selection started and
// stopped by bsSkinButton1/bsSkinButton2 on Timer1/Timer2, gear engagement by
// bsSkinButton3/bsSkinButton4 on Timer4/Timer5, both on the gear-shift pattern
// with the window's own motions. The window's unit builds the buttons from its
// control table.

#include "mechanisms/GearShift.h"
#include "viewer/RecordMotion.h"
#include "viewer/TFormMehanizm.h"

#include <span>

namespace skin {
class SkinButton;
class WindowTimer;
} // namespace skin

namespace mechanisms {

class GearShiftWindow : public viewer::TFormMehanizm {
public:
    GearShiftWindow(const viewer::FrameLayout& layout, const GearShiftMotions& motions,
                    QWidget* parent = nullptr);
    ~GearShiftWindow() override;

    // What `transmission --record` can start: "selection" (the default) and
    // "engagement", pressing the start buttons 1 and 3.
    static const std::span<const viewer::RecordMotion> recordMotions;

    // Gear selection: the start puts back the values its table lists, then Timer1 on.
    void bsSkinButton1Click();
    void bsSkinButton2Click();
    void Timer1Timer();
    void Timer2Timer();
    // Gear engagement.
    void bsSkinButton3Click();
    void bsSkinButton4Click();
    void Timer4Timer();
    void Timer5Timer();

    skin::SkinButton* bsSkinButton1 = nullptr;
    skin::SkinButton* bsSkinButton2 = nullptr;
    skin::SkinButton* bsSkinButton3 = nullptr;
    skin::SkinButton* bsSkinButton4 = nullptr;
    skin::WindowTimer* Timer1 = nullptr;
    skin::WindowTimer* Timer2 = nullptr;
    skin::WindowTimer* Timer4 = nullptr;
    skin::WindowTimer* Timer5 = nullptr;

private:
    GearShift m_gears;
};

} // namespace mechanisms
