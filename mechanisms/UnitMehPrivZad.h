#pragma once

// Window of the rear of the mechanical gearbox drive on the gearbox: gear
// selection slides the shaft and tilts the shank, gear engagement turns the
// shaft, moves the shank and swings the rod.

#include "mechanisms/RodDriveWindow.h"

namespace mechanisms {

class TFormMehPrivZad : public RodDriveWindow {
public:
    explicit TFormMehPrivZad(QWidget* parent = nullptr);
};

extern TFormMehPrivZad* FormMehPrivZad;

} // namespace mechanisms
