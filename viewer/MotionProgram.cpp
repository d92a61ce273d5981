#include "viewer/MotionProgram.h"

#include "platform/scene/SceneObject.h"
#include "platform/skin/WindowTimer.h"

#include <stdexcept>
#include <string>

namespace viewer {

namespace {
scene::SceneObject& lookUp(scene::SceneObject& root, const char* name) {
    scene::SceneObject* object = root.name() == name ? &root : root.findChild(name);
    if (!object)
        throw std::logic_error(std::string("motion names an unknown object: ") + name);
    return *object;
}
} // namespace

MotionProgram::MotionProgram(scene::SceneObject& sceneRoot, skin::WindowTimer& forwardTimer,
                             skin::WindowTimer& returnTimer, const MotionLayout& layout)
    : m_root(sceneRoot), m_forward(forwardTimer), m_return(returnTimer),
      m_leading(&lookUp(sceneRoot, layout.leadingObject)),
      m_leadingProperty(layout.leadingProperty), m_forwardLimit(layout.forwardLimit),
      m_returnLimit(layout.returnLimit) {
    for (const RestValue& r : layout.rest)
        m_rest.push_back({&lookUp(sceneRoot, r.object), r});
    m_forwardSteps = bind(layout.forward);
    m_returnSteps = bind(layout.back);
    m_forward.onTimer = [this] { forwardTick(); };
    m_return.onTimer = [this] { returnTick(); };
}

std::vector<MotionProgram::BoundStep> MotionProgram::bind(std::span<const MotionStep> steps) {
    std::vector<BoundStep> bound;
    for (const MotionStep& s : steps)
        bound.push_back({&lookUp(m_root, s.object), s});
    return bound;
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

bool MotionProgram::tick(const std::vector<BoundStep>& steps, float limit) {
    for (const BoundStep& s : steps)
        applyStep(*s.object, s.step);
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
