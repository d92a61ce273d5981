/*
 * Runs a back-and-forth motion with two timers, one for each half. The constructor binds the rest
 * values to their objects once, so the scene objects and both timers must outlive the program.
 * When the tick of one half reports its end, that half's timer goes off and the other's goes on,
 * which repeats until stop().
 */
#include "viewer/MotionProgram.h"

#include "platform/scene/SceneObject.h"
#include "platform/timing/WindowTimer.h"

namespace viewer {

MotionProgram::MotionProgram(scene::SceneObject& sceneRoot, skin::WindowTimer& forwardTimer,
                             skin::WindowTimer& returnTimer, const MotionLayout& layout,
                             std::span<const RestValue> restOnStop)
    : m_forward(forwardTimer), m_return(returnTimer), m_rest(bind(sceneRoot, layout.rest)),
      m_restOnStop(bind(sceneRoot, restOnStop)), m_forwardHalf(sceneRoot, layout, true),
      m_returnHalf(sceneRoot, layout, false) {}

std::vector<MotionProgram::BoundRest> MotionProgram::bind(scene::SceneObject& sceneRoot,
                                                          std::span<const RestValue> values) {
    std::vector<BoundRest> bound;
    for (const RestValue& r : values)
        bound.push_back({&lookUpObject(sceneRoot, r.object), r});
    return bound;
}

void MotionProgram::put(const std::vector<BoundRest>& values) {
    // Applied in order, so the later of two values for the same property stands; an empty list
    // changes nothing.
    for (const BoundRest& r : values)
        setPropertyValue(*r.object, r.rest.property, r.rest.value);
}

void MotionProgram::returnToRest() {
    put(m_rest);
}

void MotionProgram::start() {
    returnToRest();
    m_forward.setEnabled(true);
}

void MotionProgram::stop() {
    m_forward.setEnabled(false);
    m_return.setEnabled(false);
    put(m_restOnStop);
}

void MotionProgram::forwardTick() {
    if (m_forwardHalf.tick()) {
        // The forward half is done: from here the return timer drives the motion until
        // returnTick() switches back.
        m_forward.setEnabled(false);
        m_return.setEnabled(true);
    }
}

void MotionProgram::returnTick() {
    if (m_returnHalf.tick()) {
        m_return.setEnabled(false);
        m_forward.setEnabled(true);
    }
}

} // namespace viewer
