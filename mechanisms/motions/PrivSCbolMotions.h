#pragma once

// Motion program of the clutch drive (`TFormPrivSCbol`): the pedal pressed on
// Timer1 and released on Timer2, both at 40 ms.
//
// The pedal follows the shared pattern; its start resets nothing (`rest` is
// empty), so a stopped pedal resumes pressing from where it stood. The
// spring's Y scale is one of its steps.
//
// Left to the window:
// - Timer3 (1 ms, from creation) writes the frame-rate caption at every tick
//   and then applies kPrivSCbolSteadyTurn: no limit, no start or stop.
// - View rotation (bsSkinButton3/4, Timer6 at 1 ms) applies
//   kPrivSCbolViewRotation each tick, no limit.
// - Read-out 3 (Timer7) is read back from read-out 2's box and divided by
//   1.59, not taken from the sleeve in the scene: not motion.

#include "viewer/core/MotionSteps.h"

#include <span>

namespace mechanisms {

extern const viewer::MotionLayout kPrivSCbolPedal; // bsSkinButton1/2, Timer1/2
inline constexpr int kPrivSCbolPedalInterval = 40; // ms
// One tick of Timer3 after its caption step: flywheel, discs and flange.
extern const std::span<const viewer::MotionStep> kPrivSCbolSteadyTurn;
// One tick of Timer6.
extern const std::span<const viewer::MotionStep> kPrivSCbolViewRotation;

} // namespace mechanisms
