#pragma once

// Window of the rear of the mechanical gearbox drive on the gearbox: gear
// selection slides the shaft and tilts the shank, gear engagement turns the
// shaft, moves the shank and swings the rod.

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
