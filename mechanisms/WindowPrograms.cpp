/*
 * Turns one motion's declaration into two timers and the program that drives them. Both timers
 * come first, because the program is built on references to them; each handler is moved out of its
 * slot.
 */
#include "mechanisms/WindowPrograms.h"

#include "mechanisms/motions/AllMotions.h"
#include "platform/scene/DummyCube.h"
#include "platform/timing/WindowTimer.h"
#include "viewer/MotionProgram.h"
#include "viewer/TFormMehanizm.h"

namespace mechanisms {

std::unique_ptr<viewer::MotionProgram> makeProgram(viewer::TFormMehanizm& window,
                                                   const WindowMotion& motion, TimerSlot forward,
                                                   TimerSlot back,
                                                   std::span<const viewer::RestValue> restOnStop) {
    // The slot holds a reference, so this assignment sets the caller's own timer pointer, not a
    // copy.
    forward.timer =
        window.addTimer(motion.forwardTimer, motion.intervalMs, false, std::move(forward.handler));
    back.timer =
        window.addTimer(motion.returnTimer, motion.intervalMs, false, std::move(back.handler));
    return std::make_unique<viewer::MotionProgram>(*window.Scene, *forward.timer, *back.timer,
                                                   *motion.layout, restOnStop);
}

} // namespace mechanisms
