#pragma once

// Motion programs of the rear of the rod drive (`TFormMehPrivZad`): gear
// selection on Timer1/Timer2 at 40 ms, gear engagement on Timer4/Timer5 at 1 ms.
//
// Both follow the shared pattern. Each start button puts back the values the
// OTHER program moves; `rest` is what the start sets.
//
// Left to the window: the two intervals (kMehPrivZadSelectionInterval,
// kMehPrivZadEngagementInterval); read-outs (Timer7, 100 ms) are not motion.

#include "viewer/core/MotionSteps.h"

namespace mechanisms {

extern const viewer::MotionLayout kMehPrivZadSelection;  // bsSkinButton1/2, Timer1/2
extern const viewer::MotionLayout kMehPrivZadEngagement; // bsSkinButton3/4, Timer4/5
inline constexpr int kMehPrivZadSelectionInterval = 40;  // ms
inline constexpr int kMehPrivZadEngagementInterval = 1;

} // namespace mechanisms
