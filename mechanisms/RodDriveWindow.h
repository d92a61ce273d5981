#pragma once

// The panel the two rod-drive windows share: gear selection with read-out 1,
// gear engagement with read-outs 3 and 4 (there is no box 2), each with its
// caption and unit. The places, texts and what each box shows are the window's.

#include "mechanisms/GearShiftWindow.h"

namespace skin {
class SkinLabel;
class SkinNumericEdit;
class SkinStdLabel;
} // namespace skin

namespace mechanisms {

class RodDriveWindow : public GearShiftWindow {
public:
    using GearShiftWindow::GearShiftWindow;

    skin::SkinLabel* bsSkinLabel1 = nullptr; // headings of the two sections
    skin::SkinLabel* bsSkinLabel2 = nullptr;
    skin::SkinStdLabel* bsSkinStdLabel1 = nullptr; // captions of the read-outs
    skin::SkinStdLabel* bsSkinStdLabel3 = nullptr;
    skin::SkinStdLabel* bsSkinStdLabel4 = nullptr;
    skin::SkinNumericEdit* bsSkinNumericEdit1 = nullptr;
    skin::SkinNumericEdit* bsSkinNumericEdit3 = nullptr;
    skin::SkinNumericEdit* bsSkinNumericEdit4 = nullptr;
    skin::SkinLabel* bsSkinLabel7 = nullptr; // units of the read-outs
    skin::SkinLabel* bsSkinLabel5 = nullptr;
    skin::SkinLabel* bsSkinLabel6 = nullptr;
};

} // namespace mechanisms
