#pragma once

// Short names for the motion tables: a step written as a single-precision
// constant is `single`, one written as an extended-precision constant `extended`.

#include "viewer/MotionSteps.h"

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

constexpr auto kPitch = Property::PitchAngle;
constexpr auto kTurn = Property::TurnAngle;
constexpr auto kRoll = Property::RollAngle;
constexpr auto kX = Property::PositionX;
constexpr auto kY = Property::PositionY;
constexpr auto kZ = Property::PositionZ;
constexpr auto kScaleX = Property::ScaleX;
constexpr auto kScaleY = Property::ScaleY;

} // namespace mechanisms::motion_helpers
