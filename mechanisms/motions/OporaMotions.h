#pragma once

// Motion programs of the rod-drive support (`TFormOpora`): gear selection on
// Timer1/Timer2, gear engagement on Timer4/Timer5, all at 1 ms.
//
// The ticks and limits follow the shared pattern; each start button puts back
// the values the OTHER program moves (`rest` is what the start sets).
//
// Left to the window: the stop buttons do more than MotionProgram::stop().
// After both timers are off, bsSkinButton2Click (selection stop) sets
// kOporaSelectionStop and bsSkinButton9Click (engagement stop) sets
// kOporaEngagementStop, in that order, so the program's own parts jump back
// to rest. Each is the other program's start table.

#include "viewer/core/MotionSteps.h"

#include <span>

namespace mechanisms {

extern const viewer::MotionLayout kOporaSelection;  // bsSkinButton1/2, Timer1/2
extern const viewer::MotionLayout kOporaEngagement; // bsSkinButton10/9, Timer4/5
extern const std::span<const viewer::RestValue> kOporaSelectionStop;
extern const std::span<const viewer::RestValue> kOporaEngagementStop;

} // namespace mechanisms
