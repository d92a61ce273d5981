#pragma once

// Window of the drive axle of the MAZ-103 bus: the idle-time clock turns the
// gear train (pinion, differential with half-shafts, wheel-side reduction and
// its planet gears) at fixed rate ratios from one step counter; the view
// rotation spins the whole axle about its up axis.
//
// Its files: the controls and `--record` motions in UnitMost103.cpp; frame,
// scene tree and model list in mechanisms/layouts/Most103Layout; motion tables
// in mechanisms/motions/Most103Motion; shared with other windows: ClockWindow
// (its clock and tool groups); part models in models/generator/Most103.cpp,
// Most103Train.cpp; tests in tests/mechanisms/gui/Most103Test.cpp,
// ClockWindowsEndToEndTest.cpp; tests/mechanisms/DriveAxleKinematicsTest.cpp.

#include "mechanisms/ClockWindow.h"
#include "viewer/RecordMotion.h"

#include <cstdint>
#include <span>

namespace skin {
class SkinButton;
class SkinGroupBox;
} // namespace skin

namespace viewer {
template <typename W> struct WindowControl;
} // namespace viewer

namespace mechanisms {

class TFormMost103 : public ClockWindow {
public:
    explicit TFormMost103(QWidget* parent = nullptr);
    // The rows its controls are built from.
    static std::span<const viewer::WindowControl<TFormMost103>> controls();

    // What `transmission --record` can start: the gear train ("train").
    static const std::span<const viewer::RecordMotion> recordMotions;

    // The gear train: start and stop the clock; one step per idle turn.
    void bsSkinButton1Click();
    void bsSkinButton2Click();
    void GLCadencer1Progress(double deltaTime, double newTime) override;
    // View rotation.
    void bsSkinButton3Click();
    void bsSkinButton4Click();

    skin::SkinGroupBox* bsSkinGroupBox6 = nullptr;
    skin::SkinButton* bsSkinButton1 = nullptr;
    skin::SkinButton* bsSkinButton2 = nullptr;
    skin::SkinGroupBox* bsSkinGroupBox3 = nullptr;
    skin::SkinButton* bsSkinButton3 = nullptr;
    skin::SkinButton* bsSkinButton4 = nullptr;

    // Clock steps since start-up. 64 bits: it never wraps, however long the
    // train runs.
    std::int64_t StepCount = 0;
};

extern TFormMost103* FormMost103;

} // namespace mechanisms
