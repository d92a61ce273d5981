#pragma once

// Window of the front of the rod gearbox drive at the driver's lever: gear
// selection pitches the lever with its shaft and tilts the bushing, gear
// engagement rolls the lever, slides shaft and bushing and turns the rod.
//
// Its files: the controls in UnitTyagaPered.cpp; frame, scene tree and model
// list in mechanisms/layouts/TyagaPeredLayout; motion tables in
// mechanisms/motions/TyagaPeredMotions; shared with other windows:
// RodDriveWindow.h (its panel) on GearShiftWindow (its motions, timers and
// `--record` motions); part models in models/generator/TyagaPered.cpp; tests in
// tests/mechanisms/gui/TyagaPeredTest.cpp, GearboxDriveEndToEndTest.cpp.

#include "mechanisms/RodDriveWindow.h"

#include <span>

namespace viewer {
template <typename W> struct WindowControl;
} // namespace viewer

namespace mechanisms {

class TFormTyagaPered : public RodDriveWindow {
public:
    explicit TFormTyagaPered(QWidget* parent = nullptr);
    // The rows its controls are built from.
    static std::span<const viewer::WindowControl<TFormTyagaPered>> controls();
};

extern TFormTyagaPered* FormTyagaPered;

} // namespace mechanisms
