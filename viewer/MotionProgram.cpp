#include "viewer/MotionProgram.h"

#include "platform/scene/SceneObject.h"
#include "platform/skin/WindowTimer.h"

namespace viewer {

MotionProgram::MotionProgram(scene::SceneObject& sceneRoot, skin::WindowTimer& forwardTimer,
                             skin::WindowTimer& returnTimer, const MotionLayout& layout)
    : m_forward(forwardTimer), m_return(returnTimer), m_forwardSteps(sceneRoot, layout.forward),
      m_returnSteps(sceneRoot, layout.back),
      m_leading(&lookUpObject(sceneRoot, layout.leadingObject)),
      m_leadingProperty(layout.leadingProperty), m_forwardLimit(layout.forwardLimit),
      m_returnLimit(layout.returnLimit) {
    for (const RestValue& r : layout.rest)
        m_rest.push_back({&lookUpObject(sceneRoot, r.object), r});
    m_forward.onTimer = [this] { forwardTick(); };
    m_return.onTimer = [this] { returnTick(); };
}

void MotionProgram::returnToRest() {
    for (const BoundRest& r : m_rest)
        setPropertyValue(*r.object, r.rest.property, r.rest.value);
}

void MotionProgram::start() {
    returnToRest();
    m_forward.setEnabled(true);
}

void MotionProgram::stop() {
    m_forward.setEnabled(false);
    m_return.setEnabled(false);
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
