/*
 * Applies motion steps to scene objects and tells when one half of a motion has ended. Names are
 * resolved once, in the constructors of BoundSteps and MotionHalf, and each tick then works
 * through the stored pointers, so the scene objects must outlive both. A step reads one property,
 * adds its delta and stores the sum through the object's setter, so a later step of the same tick
 * sees what an earlier one stored.
 */
#include "viewer/core/MotionSteps.h"

#include "platform/scene/SceneObject.h"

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
    case Property::ScaleX:
        return object.scale().x;
    case Property::ScaleY:
        return object.scale().y;
    case Property::ScaleZ:
        return object.scale().z;
    }
    // Reached only by a value that matches no enumerator; setPropertyValue does nothing for such a
    // value.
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
    case Property::ScaleX:
        return object.setScaleCoordinate(0, value);
    case Property::ScaleY:
        return object.setScaleCoordinate(1, value);
    case Property::ScaleZ:
        return object.setScaleCoordinate(2, value);
    }
}

void applyStep(scene::SceneObject& object, const MotionStep& step) {
    const float current = propertyValue(object, step.property);
    float next;
    // Single rounds the delta to float and then the sum; Extended rounds the sum alone. The
    // results can differ in the last bit, which decides whether repeated ticks land exactly on a
    // limit.
    if (step.precision == Precision::Single)
        next = current + static_cast<float>(step.delta);
    else
        next = static_cast<float>(static_cast<long double>(current) + step.delta);
    setPropertyValue(object, step.property, next);
}

scene::SceneObject& lookUpObject(scene::SceneObject& root, const char* name) {
    scene::SceneObject* object = root.name() == name ? &root : root.findChild(name);
    if (!object)
        throw std::logic_error(std::string("motion names an unknown object: ") + name);
    return *object;
}

BoundSteps::BoundSteps(scene::SceneObject& root, std::span<const MotionStep> steps) {
    // Steps are copied in table order, and an unknown name throws here, before a step has moved
    // anything.
    for (const MotionStep& s : steps)
        m_steps.push_back({&lookUpObject(root, s.object), s});
}

void BoundSteps::apply() const {
    for (const Bound& s : m_steps)
        applyStep(*s.object, s.step);
}

MotionHalf::MotionHalf(scene::SceneObject& root, const MotionLayout& layout, bool forward)
    : m_steps(root, forward ? layout.forward : layout.back),
      m_leading(&lookUpObject(root, layout.leadingObject)),
      m_leadingProperty(layout.leadingProperty),
      m_limit(forward ? layout.forwardLimit : layout.returnLimit) {}

bool MotionHalf::tick() const {
    m_steps.apply();
    // Tested after the steps, with no tolerance: from 0 by 0.5 a limit of 1 is met on the second
    // tick, but 0.75 is stepped over.
    return propertyValue(*m_leading, m_leadingProperty) == m_limit;
}

} // namespace viewer
