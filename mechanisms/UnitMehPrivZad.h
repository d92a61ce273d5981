#pragma once

// Window of the rear of the mechanical gearbox drive on the gearbox: gear
// selection slides the shaft and tilts the shank, gear engagement turns the
// shaft, moves the shank and swings the rod.
//
// Its files: the controls in UnitMehPrivZad.cpp; frame, scene tree and model
// list in mechanisms/layouts/MehPrivZadLayout; motion tables in
// mechanisms/motions/MehPrivZadMotions; shared with other windows:
// RodDriveWindow.h (its panel) on GearShiftWindow (its motions, timers and
// `--record` motions); part models in models/generator/MehPrivZad.cpp; tests in
// tests/mechanisms/gui/MehPrivZadTest.cpp, GearboxDriveEndToEndTest.cpp.

#include "mechanisms/RodDriveWindow.h"

#include <span>

namespace viewer {
template <typename W> struct WindowControl;
} // namespace viewer

namespace mechanisms {

class TFormMehPrivZad : public RodDriveWindow {
public:
    explicit TFormMehPrivZad(QWidget* parent = nullptr);
    // The rows its controls are built from.
    static std::span<const viewer::WindowControl<TFormMehPrivZad>> controls();
};

extern TFormMehPrivZad* FormMehPrivZad;

} // namespace mechanisms
