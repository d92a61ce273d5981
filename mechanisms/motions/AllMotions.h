#pragma once

// Every motion program of the shared pattern, window by window, for code that
// goes over all of them (tests, tools). The drive axle and Hooke's joint run
// on their idle-time clocks with angles set from a counter, so they have none.

#include "viewer/core/MotionSteps.h"

#include <span>

namespace mechanisms {

struct WindowMotion {
    const char* className;    // "TFormMasterOpora", ...
    const char* name;         // "selection", "engagement", "pedal"
    const char* forwardTimer; // "Timer1", ...
    const char* returnTimer;
    int intervalMs;
    const viewer::MotionLayout* layout;
};

// Each window binds its own by reference; `name` only labels them.
extern const WindowMotion kMasterOporaSelectionMotion;
extern const WindowMotion kMasterOporaEngagementMotion;
extern const WindowMotion kMehPereklSelectionMotion;
extern const WindowMotion kMehPereklEngagementMotion;
extern const WindowMotion kTyagaPeredSelectionMotion;
extern const WindowMotion kTyagaPeredEngagementMotion;
extern const WindowMotion kMehPrivZadSelectionMotion;
extern const WindowMotion kMehPrivZadEngagementMotion;
extern const WindowMotion kPrivSCbolPedalMotion;
extern const WindowMotion kOporaSelectionMotion;
extern const WindowMotion kOporaEngagementMotion;

extern const std::span<const WindowMotion> kAllMotions;

} // namespace mechanisms
