#pragma once

// The steps of the motion programs as data, and how one step is applied, with no
// timers attached: the windows' tables and the tests that replay them use this.

#include <span>
#include <vector>

namespace scene {
class SceneObject;
} // namespace scene

namespace viewer {

enum class Property {
    PitchAngle,
    TurnAngle,
    RollAngle,
    PositionX,
    PositionY,
    PositionZ,
    ScaleX,
    ScaleY,
    ScaleZ,
};

// Steps written as single-precision constants are added in single precision; the
// extended ones are formed in extended precision and rounded to single when stored.
enum class Precision { Single, Extended };

struct MotionStep {
    const char* object;
    Property property;
    long double delta;
    Precision precision = Precision::Single;
};

struct RestValue {
    const char* object;
    Property property;
    float value;
};

struct MotionLayout {
    std::span<const RestValue> rest; // set by the start button, in this order
    std::span<const MotionStep> forward;
    std::span<const MotionStep> back;
    const char* leadingObject;
    Property leadingProperty;
    float forwardLimit;
    float returnLimit;
};

float propertyValue(const scene::SceneObject& object, Property property);
void setPropertyValue(scene::SceneObject& object, Property property, float value);
// Reads the value, adds the step at its precision and stores the sum.
void applyStep(scene::SceneObject& object, const MotionStep& step);

// The object of that name: `root` itself or one below it; std::logic_error
// when there is none (a fault of the layout).
scene::SceneObject& lookUpObject(scene::SceneObject& root, const char* name);

// Steps bound once to the objects they move, applied in order at each tick:
// one half of a motion program, or a motion with no limit (view rotation).
class BoundSteps {
public:
    BoundSteps(scene::SceneObject& root, std::span<const MotionStep> steps);
    void apply() const;

private:
    struct Bound {
        scene::SceneObject* object;
        MotionStep step;
    };
    std::vector<Bound> m_steps;
};

// One half of a motion program: its steps bound once, then at each tick the
// leading value compared for exact equality with the half's limit.
class MotionHalf {
public:
    MotionHalf(scene::SceneObject& root, const MotionLayout& layout, bool forward);
    // The steps applied once; true when the leading value has reached the limit.
    bool tick() const;

private:
    BoundSteps m_steps;
    scene::SceneObject* m_leading;
    Property m_leadingProperty;
    float m_limit;
};

} // namespace viewer
