#pragma once

// Window of the hydropneumatic clutch drive: the pedal pressed and released
// moves its spring, pusher, the fork lever, the booster pusher and the release
// sleeve; flywheel, discs and flange turn steadily from creation on.
//
// Its files: the controls and `--record` motions in UnitPrivSCbol.cpp; frame,
// scene tree and model list in mechanisms/layouts/PrivSCbolLayout; motion
// tables in mechanisms/motions/PrivSCbolMotions; part models in
// models/generator/PrivSCbol.cpp; tests in
// tests/mechanisms/gui/PrivSCbolTest.cpp, ClutchAndSupportEndToEndTest.cpp.

#include "viewer/RecordMotion.h"
#include "viewer/TFormMehanizm.h"

#include <memory>
#include <span>

namespace skin {
class SkinButton;
class SkinGroupBox;
class SkinLabel;
class SkinNumericEdit;
class SkinSlider;
class SkinStdLabel;
class WindowTimer;
} // namespace skin
namespace viewer {
class MotionProgram;
} // namespace viewer

namespace viewer {
template <typename W> struct WindowControl;
} // namespace viewer

namespace mechanisms {

class TFormPrivSCbol : public viewer::TFormMehanizm {
public:
    explicit TFormPrivSCbol(QWidget* parent = nullptr);
    // The rows its controls are built from.
    static std::span<const viewer::WindowControl<TFormPrivSCbol>> controls();
    // The rows of its tool groups, built after them.
    static std::span<const viewer::WindowControl<TFormPrivSCbol>> toolControls();
    ~TFormPrivSCbol() override;

    // What `transmission --record` can start: "pedal" (the default) and the
    // view "rotation".
    static const std::span<const viewer::RecordMotion> recordMotions;

    // Pedal ("Нажатие педали"): the start resets nothing, so a stopped pedal
    // resumes pressing from where it stands.
    void bsSkinButton1Click();
    void bsSkinButton2Click();
    void Timer1Timer();
    void Timer2Timer();
    // View rotation.
    void bsSkinButton3Click();
    void bsSkinButton4Click();
    // Measurement and transparency, routed to pickTools().
    void bsSkinButton7Click();
    void bsSkinSlider1Change();

    skin::SkinGroupBox* bsSkinGroupBox1 = nullptr; // the frame's control panel
    skin::SkinGroupBox* bsSkinGroupBox3 = nullptr;
    skin::SkinGroupBox* bsSkinGroupBox4 = nullptr;
    skin::SkinGroupBox* bsSkinGroupBox5 = nullptr;
    skin::SkinLabel* bsSkinLabel1 = nullptr;
    skin::SkinLabel* bsSkinLabel2 = nullptr;
    skin::SkinLabel* bsSkinLabel3 = nullptr;
    skin::SkinLabel* bsSkinLabel5 = nullptr;
    skin::SkinLabel* bsSkinLabel6 = nullptr;
    skin::SkinLabel* bsSkinLabel7 = nullptr;
    skin::SkinStdLabel* bsSkinStdLabel1 = nullptr;
    skin::SkinStdLabel* bsSkinStdLabel3 = nullptr;
    skin::SkinStdLabel* bsSkinStdLabel4 = nullptr;
    skin::SkinNumericEdit* bsSkinNumericEdit1 = nullptr;
    skin::SkinNumericEdit* bsSkinNumericEdit3 = nullptr;
    skin::SkinNumericEdit* bsSkinNumericEdit4 = nullptr;
    skin::SkinButton* bsSkinButton1 = nullptr;
    skin::SkinButton* bsSkinButton2 = nullptr;
    skin::SkinButton* bsSkinButton3 = nullptr;
    skin::SkinButton* bsSkinButton4 = nullptr;
    skin::SkinButton* bsSkinButton7 = nullptr;
    skin::SkinSlider* bsSkinSlider1 = nullptr;
    skin::WindowTimer* Timer1 = nullptr;
    skin::WindowTimer* Timer2 = nullptr;

private:
    std::unique_ptr<viewer::MotionProgram> m_pedal;
};

extern TFormPrivSCbol* FormPrivSCbol;

} // namespace mechanisms
