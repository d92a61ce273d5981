#include "mechanisms/WindowPrograms.h"

#include "mechanisms/motions/AllMotions.h"
#include "platform/scene/DummyCube.h"
#include "platform/timing/WindowTimer.h"
#include "viewer/MotionProgram.h"
#include "viewer/TFormMehanizm.h"

namespace mechanisms {

std::unique_ptr<viewer::MotionProgram> makeProgram(viewer::TFormMehanizm& window, const char* name,
                                                   skin::WindowTimer*& forward,
                                                   skin::WindowTimer*& back,
                                                   std::span<const viewer::RestValue> restOnStop) {
    const WindowMotion& motion = windowMotion(window.layout().className, name);
    forward = window.addTimer(motion.forwardTimer, motion.intervalMs, false, {});
    back = window.addTimer(motion.returnTimer, motion.intervalMs, false, {});
    return std::make_unique<viewer::MotionProgram>(*window.Scene, *forward, *back, *motion.layout,
                                                   restOnStop);
}

} // namespace mechanisms
