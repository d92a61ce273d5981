#pragma once

// Short names for the motion tables: a step written as a single-precision
// constant is `single`, one written as an extended-precision constant `extended`.

#include "platform/scene/SceneObject.h"
#include "viewer/core/MotionSteps.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace mechanisms::motion_helpers {

using viewer::MotionLayout;
using viewer::MotionStep;
using viewer::Precision;
using viewer::Property;
using viewer::RestValue;

constexpr MotionStep single(const char* object, Property property, long double delta) {
    return {object, property, delta, Precision::Single};
}
constexpr MotionStep extended(const char* object, Property property, long double delta) {
    return {object, property, delta, Precision::Extended};
}

// The return half that undoes a forward half: the same steps with their
// deltas negated, which is exact at either precision.
template <std::size_t N>
constexpr std::array<MotionStep, N> negated(const MotionStep (&forward)[N]) {
    std::array<MotionStep, N> back{};
    for (std::size_t i = 0; i < N; ++i)
        back[i] = {forward[i].object, forward[i].property, -forward[i].delta, forward[i].precision};
    return back;
}

constexpr auto kPitch = Property::PitchAngle;
constexpr auto kTurn = Property::TurnAngle;
constexpr auto kRoll = Property::RollAngle;
constexpr auto kX = Property::PositionX;
constexpr auto kY = Property::PositionY;
constexpr auto kZ = Property::PositionZ;
constexpr auto kScaleX = Property::ScaleX;
constexpr auto kScaleY = Property::ScaleY;

// Sets each value on the named object below the window's `Scene` cube, in
// order (the motions that set their angles absolutely).
inline void setValues(scene::SceneObject& scene, std::initializer_list<RestValue> values) {
    for (const RestValue& v : values) {
        scene::SceneObject* object = scene.findChild(v.object);
        if (!object)
            throw std::logic_error(std::string("the scene has no ") + v.object);
        viewer::setPropertyValue(*object, v.property, v.value);
    }
}

} // namespace mechanisms::motion_helpers
