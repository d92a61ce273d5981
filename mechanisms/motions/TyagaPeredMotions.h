#pragma once

// Motion programs of the front of the rod drive (`TFormTyagaPered`): gear
// selection on Timer1/Timer2 at 40 ms, gear engagement on Timer4/Timer5 at 1 ms.
//
// Both follow the shared pattern. Each start button puts back the values the
// OTHER program moves, and holds at 0 angles no program moves (the pivot's
// roll for selection, the two turn angles for engagement); `rest` is what the
// start sets.
//
// Left to the window:
// - The intervals differ between the programs: kTyagaPeredSelectionInterval
//   and kTyagaPeredEngagementInterval.
// - Timer6 (1 ms, running from creation) copies the shift window's `Scene`
//   turn plus 0.3 into this window's `Scene`: not a step, it reads another
//   window's scene.
// - Read-outs (Timer7, 100 ms) are not motion.

#include "viewer/core/MotionSteps.h"

namespace mechanisms {

extern const viewer::MotionLayout kTyagaPeredSelection;  // bsSkinButton1/2, Timer1/2
extern const viewer::MotionLayout kTyagaPeredEngagement; // bsSkinButton3/4, Timer4/5
inline constexpr int kTyagaPeredSelectionInterval = 40;  // ms
inline constexpr int kTyagaPeredEngagementInterval = 1;

} // namespace mechanisms
