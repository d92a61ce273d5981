#pragma once

// Window of the Hooke's joint: while the window is shown the idle-time clock
// turns the driving yoke at the speed of the slider; the driven yoke follows
// unevenly at the joint angle picked in the radio group, the cross rocks, and
// three read-outs show both yokes' angles and their difference.
//
// Its files: the controls and `--record` motions in UnitSharnirGuka.cpp; frame,
// scene tree and model list in mechanisms/layouts/SharnirGukaLayout; motion
// tables in mechanisms/motions/SharnirGukaMotion; shared with other windows:
// ClockWindow (its clock and tool groups); part models in
// models/generator/SharnirGuka.cpp; tests in
// tests/mechanisms/gui/SharnirGukaTest.cpp, ClockWindowsEndToEndTest.cpp;
// tests/mechanisms/HookeJointKinematicsTest.cpp.

#include "mechanisms/ClockWindow.h"
#include "viewer/RecordMotion.h"

#include <span>

#include <span>

namespace skin {
class SkinButton;
class SkinGroupBox;
class SkinLabel;
class SkinNumericEdit;
class SkinRadioGroup;
class SkinSlider;
class SkinStdLabel;
} // namespace skin

namespace viewer {
template <typename W> struct WindowControl;
} // namespace viewer

namespace mechanisms {

class TFormSharnirGuka : public ClockWindow {
public:
    explicit TFormSharnirGuka(QWidget* parent = nullptr);
    // The rows its controls are built from.
    static std::span<const viewer::WindowControl<TFormSharnirGuka>> controls();

    // What `transmission --record` can start: the joint "turning" at half
    // speed and 30 degrees.
    static const std::span<const viewer::RecordMotion> recordMotions;

    // The clock runs while the window is shown.
    void FormShow();
    void FormClose();
    void GLCadencer1Progress(double deltaTime, double newTime) override;
    // The joint angle: `GLVilkaKV` turned to the selected item's angle.
    void bsSkinRadioGroup1Click();
    // Back to the start pose; the speed stays, so a turning joint turns on.
    void bsSkinButton8Click();

    // The difference read-out's value for a raw difference of the yokes'
    // angles: folded so that it is never negative and half-turn offsets vanish.
    static double foldedDifference(double d);

    skin::SkinGroupBox* bsSkinGroupBox6 = nullptr;
    skin::SkinSlider* bsSkinSlider2 = nullptr;
    skin::SkinStdLabel* bsSkinStdLabel1 = nullptr;
    skin::SkinNumericEdit* bsSkinNumericEdit1 = nullptr;
    skin::SkinLabel* bsSkinLabel7 = nullptr;
    skin::SkinStdLabel* bsSkinStdLabel2 = nullptr;
    skin::SkinNumericEdit* bsSkinNumericEdit2 = nullptr;
    skin::SkinLabel* bsSkinLabel1 = nullptr;
    skin::SkinStdLabel* bsSkinStdLabel3 = nullptr;
    skin::SkinNumericEdit* bsSkinNumericEdit3 = nullptr;
    skin::SkinLabel* bsSkinLabel3 = nullptr;
    skin::SkinRadioGroup* bsSkinRadioGroup1 = nullptr;
    skin::SkinButton* bsSkinButton8 = nullptr;

    // Degrees, never wrapped: it falls without bound while the joint turns.
    double DriveAngle = 0.0;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void writeReadOuts();
};

extern TFormSharnirGuka* FormSharnirGuka;

} // namespace mechanisms
