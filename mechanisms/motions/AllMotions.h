#pragma once

// Every motion program of the shared pattern, window by window, for code that
// goes over all of them (tests, tools). The drive axle and Hooke's joint run
// on their idle-time clocks with angles set from a counter, so they have none.

#include "viewer/core/MotionSteps.h"

#include <span>

namespace mechanisms {

struct WindowMotion {
    const char* className;     // "TFormMasterOpora", ...
    const char* name;          // "selection", "engagement", "pedal"
    const char* forwardTimer;  // "Timer1", ...
    const char* returnTimer;
    int intervalMs;
    const viewer::MotionLayout* layout;
};

extern const std::span<const WindowMotion> kAllMotions;

// The motion of that name of a window; std::logic_error when it has none.
const WindowMotion& windowMotion(const char* className, const char* name);

} // namespace mechanisms
