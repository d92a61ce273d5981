#include "mechanisms/motions/Most103Motion.h"

#include "mechanisms/motions/MotionHelpers.h"

namespace mechanisms {

namespace {

// Steps after which a part has turned whole turns (0.592 x 45000 = 74 x 360,
// 0.173 x 360000 = 173 x 360, 0.59 x 36000 = 59 x 360). Taking the counter
// modulo these changes no angle, but keeps every product small enough for
// single precision however long the train runs: unreduced, the pinion's angle
// alone stops turning in 1-degree steps after 2^24 steps.
constexpr std::int64_t kPinionPeriod = 360;
constexpr std::int64_t kDifferentialPeriod = 45000;
constexpr std::int64_t kWheelCarrierPeriod = 360000;
constexpr std::int64_t kPlanetPeriod = 36000;

float turned(std::int64_t count, std::int64_t period, long double rate) {
    return static_cast<float>(static_cast<long double>(count % period) * rate);
}

} // namespace

DriveAxlePose driveAxlePose(std::int64_t countBefore) {
    const std::int64_t after = countBefore + 1;
    return {turned(countBefore, kPinionPeriod, 1.0L),
            turned(after, kDifferentialPeriod, kDifferentialRate),
            turned(after, kWheelCarrierPeriod, kWheelCarrierRate),
            turned(after, kPlanetPeriod, kPlanetRate)};
}

void setDriveAxlePose(scene::SceneObject& scene, const DriveAxlePose& pose) {
    using namespace motion_helpers;
    setValues(scene, {{"Moshestflanca", kPitch, pose.pinionPitch},
                      {"Mosdifervrah", kPitch, pose.differentialPitch},
                      {"GLMobortovredvrah", kPitch, pose.wheelCarrierPitch},
                      {"Mosshestsatelcilindr", kRoll, pose.planetRoll}});
}

} // namespace mechanisms
