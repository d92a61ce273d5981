#include "viewer/MotionProgram.h"

#include "platform/scene/SceneObject.h"
#include "platform/skin/WindowTimer.h"

#include <stdexcept>
#include <string>

namespace viewer {

float propertyValue(const scene::SceneObject& object, Property property) {
    switch (property) {
    case Property::PitchAngle:
        return object.pitchAngle();
    case Property::TurnAngle:
        return object.turnAngle();
    case Property::RollAngle:
        return object.rollAngle();
    case Property::PositionX:
        return object.position().x;
    case Property::PositionY:
        return object.position().y;
    case Property::PositionZ:
        return object.position().z;
    }
    return 0.0f;
}

void setPropertyValue(scene::SceneObject& object, Property property, float value) {
    switch (property) {
    case Property::PitchAngle:
        return object.setPitchAngle(value);
    case Property::TurnAngle:
        return object.setTurnAngle(value);
    case Property::RollAngle:
        return object.setRollAngle(value);
    case Property::PositionX:
        return object.setPositionCoordinate(0, value);
    case Property::PositionY:
        return object.setPositionCoordinate(1, value);
    case Property::PositionZ:
        return object.setPositionCoordinate(2, value);
    }
}

void applyStep(scene::SceneObject& object, const MotionStep& step) {
    const float current = propertyValue(object, step.property);
    float next;
    if (step.precision == Precision::Single)
        next = current + static_cast<float>(step.delta);
    else
        next = static_cast<float>(static_cast<long double>(current) + step.delta);
    setPropertyValue(object, step.property, next);
}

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
