#pragma once

// A window's motion program of the shared pattern, with its forward and return
// timers made as the motion list declares them: names, interval, off at creation,
// each running the window's own handler.

#include "viewer/core/MotionSteps.h"

#include <functional>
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

struct WindowMotion;

// Where a made timer is kept and the handler it runs.
struct TimerSlot {
    skin::WindowTimer*& timer;
    std::function<void()> handler;
};

// The timers are children of the window; `restOnStop` as for MotionProgram.
std::unique_ptr<viewer::MotionProgram>
makeProgram(viewer::TFormMehanizm& window, const WindowMotion& motion, TimerSlot forward,
            TimerSlot back, std::span<const viewer::RestValue> restOnStop = {});

} // namespace mechanisms
