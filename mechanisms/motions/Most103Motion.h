#pragma once

// The drive axle's gear train (`TFormMost103`): each clock step sets every
// moving part's angle absolutely from the step counter, so the parts never
// drift apart. Qt-free, so the window and the tests that replay the train
// share it.

#include "viewer/core/MotionSteps.h"

#include <cstdint>
#include <numeric>
#include <span>

namespace scene {
class SceneObject;
} // namespace scene

namespace mechanisms {

// The train's tooth counts: the bevel pair, and the wheel-side planetary
// (sun on the half-shaft, planets on the carrier, ring fixed in the drum).
inline constexpr int kPinionTeeth = 16, kRingGearTeeth = 27;
inline constexpr int kSunTeeth = 14, kPlanetTeeth = 10, kWheelRingTeeth = 34;

// Degrees a part turns per step, an exact fraction.
struct StepRate {
    std::int64_t num, den;
    constexpr StepRate(std::int64_t n, std::int64_t d)
        : num(n / std::gcd(n, d)), den(d / std::gcd(n, d)) {}
    constexpr StepRate times(std::int64_t n, std::int64_t d) const { return {num * n, den * d}; }
    constexpr long double value() const { return static_cast<long double>(num) / den; }
    // Steps after which the part has turned whole turns.
    constexpr std::int64_t period() const { return 360 * den / std::gcd(num, 360 * den); }
};

// The rates are the gears' own ratios, so the teeth stay in mesh however long
// the train runs; they differ from the rounded decimals 0.592, 0.173 and 0.59
// by at most 0.6 %. The pinion turns 1 degree a step; the ring gear (the
// differential, and with it the sun) turns 16/27 of that the other way; with
// the ring fixed the carrier takes sun / (sun + ring) of the sun's turn, and
// each planet rolls ring / planet of the carrier's turn about its own pin.
inline constexpr StepRate kPinionRate{1, 1};                                // `Moshestflanca` pitch
inline constexpr StepRate kDifferentialRate{-kPinionTeeth, kRingGearTeeth}; // `Mosdifervrah` pitch
inline constexpr StepRate kWheelCarrierRate = // `GLMobortovredvrah` pitch
    StepRate{kPinionTeeth, kRingGearTeeth}.times(kSunTeeth, kSunTeeth + kWheelRingTeeth);
inline constexpr StepRate kPlanetRate =
    kWheelCarrierRate.times(kWheelRingTeeth, kPlanetTeeth); // `Mosshestsatelcilindr` roll

struct DriveAxlePose {
    float pinionPitch;       // `Moshestflanca`
    float differentialPitch; // `Mosdifervrah`
    float wheelCarrierPitch; // `GLMobortovredvrah`
    float planetRoll;        // `Mosshestsatelcilindr`
};

// The angles set by the step that finds the counter at `countBefore` (0 or
// more): the pinion's from the counter before the step's increment, the
// others' from the counter after it, each the exact product reduced into
// -180 ... 180 before it is rounded to single precision.
DriveAxlePose driveAxlePose(std::int64_t countBefore);

// Sets the pose on the window's `Scene` cube, in the step's order.
void setDriveAxlePose(scene::SceneObject& scene, const DriveAxlePose& pose);

// View rotation (bsSkinButton3/4): one tick of Timer6, no limit.
extern const std::span<const viewer::MotionStep> kMost103ViewRotation;

} // namespace mechanisms
