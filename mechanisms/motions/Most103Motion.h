#pragma once

// The drive axle's gear train (`TFormMost103`): each clock step sets every
// moving part's angle absolutely from the step counter, so the parts never
// drift apart. Qt-free, so the window and the tests that replay the train
// share it.

#include <cstdint>

namespace scene {
class SceneObject;
} // namespace scene

namespace mechanisms {

// Degrees per step, as extended-precision constants; the pinion turns 1.
inline constexpr long double kDifferentialRate = -0.592L; // `Mosdifervrah` pitch
inline constexpr long double kWheelCarrierRate = 0.173L;  // `GLMobortovredvrah` pitch
inline constexpr long double kPlanetRate = 0.59L;         // `Mosshestsatelcilindr` roll

struct DriveAxlePose {
    float pinionPitch;       // `Moshestflanca`
    float differentialPitch; // `Mosdifervrah`
    float wheelCarrierPitch; // `GLMobortovredvrah`
    float planetRoll;        // `Mosshestsatelcilindr`
};

// The angles set by the step that finds the counter at `countBefore` (0 or
// more): the pinion's from the counter before the step's increment, the
// others' from the counter after it (each product formed in extended
// precision, stored single), all reduced by whole turns of their part.
DriveAxlePose driveAxlePose(std::int64_t countBefore);

// Sets the pose on the window's `Scene` cube, in the step's order.
void setDriveAxlePose(scene::SceneObject& scene, const DriveAxlePose& pose);

} // namespace mechanisms
