#pragma once

// A window's motion program of the shared pattern, with its forward and return
// timers made as the motion list declares them: names, interval, off at creation.

#include "viewer/core/MotionSteps.h"

#include <memory>
#include <span>

namespace skin {
class WindowTimer;
} // namespace skin
namespace viewer {
class MotionProgram;
class TFormMehanizm;
} // namespace viewer

namespace mechanisms {

// The motion `name` of the window's class; the timers are children of the
// window, stored in `forward` and `back`. `restOnStop` as for MotionProgram.
// std::logic_error when the motion list has no such motion.
std::unique_ptr<viewer::MotionProgram>
makeProgram(viewer::TFormMehanizm& window, const char* name, skin::WindowTimer*& forward,
            skin::WindowTimer*& back, std::span<const viewer::RestValue> restOnStop = {});

} // namespace mechanisms
