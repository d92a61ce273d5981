#include "viewer/MotionProgram.h"

#include "platform/scene/SceneObject.h"
#include "platform/timing/WindowTimer.h"

namespace viewer {

MotionProgram::MotionProgram(scene::SceneObject& sceneRoot, skin::WindowTimer& forwardTimer,
                             skin::WindowTimer& returnTimer, const MotionLayout& layout,
                             std::span<const RestValue> restOnStop)
    : m_forward(forwardTimer), m_return(returnTimer), m_rest(bind(sceneRoot, layout.rest)),
      m_restOnStop(bind(sceneRoot, restOnStop)), m_forwardSteps(sceneRoot, layout.forward),
      m_returnSteps(sceneRoot, layout.back),
      m_leading(&lookUpObject(sceneRoot, layout.leadingObject)),
      m_leadingProperty(layout.leadingProperty), m_forwardLimit(layout.forwardLimit),
      m_returnLimit(layout.returnLimit) {}

std::vector<MotionProgram::BoundRest> MotionProgram::bind(scene::SceneObject& sceneRoot,
                                                          std::span<const RestValue> values) {
    std::vector<BoundRest> bound;
    for (const RestValue& r : values)
        bound.push_back({&lookUpObject(sceneRoot, r.object), r});
    return bound;
}

void MotionProgram::put(const std::vector<BoundRest>& values) {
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

bool MotionProgram::tick(const BoundSteps& steps, float limit) {
    steps.apply();
    return propertyValue(*m_leading, m_leadingProperty) == limit;
}

void MotionProgram::forwardTick() {
    if (tick(m_forwardSteps, m_forwardLimit)) {
        m_forward.setEnabled(false);
        m_return.setEnabled(true);
    }
}

void MotionProgram::returnTick() {
    if (tick(m_returnSteps, m_returnLimit)) {
        m_return.setEnabled(false);
        m_forward.setEnabled(true);
    }
}

} // namespace viewer
