#pragma once

// The motion pattern the mechanism windows share: a forward and a return timer,
// ordered steps on named objects, and one leading value compared for exact
// equality with the limit of each half.

#include "viewer/core/MotionSteps.h"

#include <span>
#include <vector>

namespace skin {
class WindowTimer;
} // namespace skin

namespace viewer {

class MotionProgram {
public:
    // The timers' handlers are the owner's to set: they run forwardTick() and
    // returnTick(). Object names are looked up once below `sceneRoot`; a missing
    // one is a layout fault and throws std::logic_error. `restOnStop` are the values the
    // stop puts back once both timers are off (none: the parts stay).
    MotionProgram(scene::SceneObject& sceneRoot, skin::WindowTimer& forwardTimer,
                  skin::WindowTimer& returnTimer, const MotionLayout& layout,
                  std::span<const RestValue> restOnStop = {});

    // Rest values first, then the forward timer on (a running one is not restarted).
    void start();
    // Both timers off, then the stop's rest values, if the program has any.
    void stop();
    // Puts the rest values back without touching the timers (a start of another
    // program of the same window does this).
    void returnToRest();

    void forwardTick();
    void returnTick();

private:
    struct BoundRest {
        scene::SceneObject* object;
        RestValue rest;
    };
    static std::vector<BoundRest> bind(scene::SceneObject& sceneRoot,
                                       std::span<const RestValue> values);
    static void put(const std::vector<BoundRest>& values);

    skin::WindowTimer& m_forward;
    skin::WindowTimer& m_return;
    std::vector<BoundRest> m_rest;
    std::vector<BoundRest> m_restOnStop;
    MotionHalf m_forwardHalf;
    MotionHalf m_returnHalf;
};

} // namespace viewer
