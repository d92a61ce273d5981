#include "mechanisms/motions/Most103Motion.h"

#include "mechanisms/motions/MotionHelpers.h"

namespace mechanisms {

namespace {

// Reducing the counter by the part's period and the product by whole turns,
// both in integers, changes no angle but keeps every value small and exact
// however long the train runs: unreduced, single precision stops resolving
// the pinion's 1-degree steps after 2^24 steps.
float turned(std::int64_t count, StepRate rate) {
    const std::int64_t turn = 360 * rate.den;
    std::int64_t scaled = (count % rate.period()) * rate.num % turn; // degrees x den
    if (scaled > turn / 2)
        scaled -= turn;
    else if (scaled < -turn / 2)
        scaled += turn;
    return static_cast<float>(static_cast<long double>(scaled) / rate.den);
}

constexpr viewer::MotionStep kViewRotation[] = {{"Scene", viewer::Property::TurnAngle, 1.0L}};

} // namespace

constinit const std::span<const viewer::MotionStep> kMost103ViewRotation{kViewRotation};

DriveAxlePose driveAxlePose(std::int64_t countBefore) {
    const std::int64_t after = countBefore + 1;
    return {turned(countBefore, kPinionRate), turned(after, kDifferentialRate),
            turned(after, kWheelCarrierRate), turned(after, kPlanetRate)};
}

void setDriveAxlePose(scene::SceneObject& scene, const DriveAxlePose& pose) {
    using namespace motion_helpers;
    setValues(scene, {{"Moshestflanca", kPitch, pose.pinionPitch},
                      {"Mosdifervrah", kPitch, pose.differentialPitch},
                      {"GLMobortovredvrah", kPitch, pose.wheelCarrierPitch},
                      {"Mosshestsatelcilindr", kRoll, pose.planetRoll}});
}

} // namespace mechanisms
