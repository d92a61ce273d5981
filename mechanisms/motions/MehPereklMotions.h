#pragma once

// Motion programs of the cable-drive shift mechanism (`TFormMehPerekl`): gear
// selection on Timer1/Timer2, gear engagement on Timer4/Timer5, all at 1 ms.
//
// Both follow the shared pattern. Each start button puts back the values the
// OTHER program moves (its own resume where they stood), so `rest` here is
// what the start sets, not the program's own parts.
//
// Left to the window:
// - The stop of selection turns Timer2 off before Timer1; the order shows
//   nowhere, MotionProgram::stop() serves.
// - View rotation (bsSkinButton6/7, Timer6 at 1 ms) has no limit: each tick
//   applies kMehPereklViewRotation to `Scene`.
// - Read-outs (Timer7, 100 ms) are not motion.

#include "viewer/core/MotionSteps.h"

#include <span>

namespace mechanisms {

extern const viewer::MotionLayout kMehPereklSelection;  // bsSkinButton1/2, Timer1/2
extern const viewer::MotionLayout kMehPereklEngagement; // bsSkinButton3/4, Timer4/5
// One tick of Timer6.
extern const std::span<const viewer::MotionStep> kMehPereklViewRotation;

} // namespace mechanisms
