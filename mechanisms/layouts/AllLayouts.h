#pragma once

// The eight mechanism windows' layouts in the order start-up creates the
// windows, for code that goes over all of them (the model generator, tests).

#include "viewer/core/FrameLayout.h"

#include <span>

namespace mechanisms {

struct WindowLayout {
    const char* unitName; // "UnitTyagaPered", ...
    const char* formName; // the program-wide reference, "FormTyagaPered", ...
    const viewer::FrameLayout* frame;
};

extern const std::span<const WindowLayout> kAllLayouts;

} // namespace mechanisms
