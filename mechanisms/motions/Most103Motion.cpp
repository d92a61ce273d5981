#include "mechanisms/motions/Most103Motion.h"

#include "mechanisms/motions/MotionHelpers.h"

namespace mechanisms {

DriveAxlePose driveAxlePose(std::int64_t countBefore) {
    const long double after = static_cast<long double>(countBefore) + 1.0L;
    return {static_cast<float>(countBefore), static_cast<float>(after * kDifferentialRate),
            static_cast<float>(after * kWheelCarrierRate), static_cast<float>(after * kPlanetRate)};
}

void setDriveAxlePose(scene::SceneObject& scene, const DriveAxlePose& pose) {
    using namespace motion_helpers;
    setValues(scene, {{"Moshestflanca", kPitch, pose.pinionPitch},
                      {"Mosdifervrah", kPitch, pose.differentialPitch},
                      {"GLMobortovredvrah", kPitch, pose.wheelCarrierPitch},
                      {"Mosshestsatelcilindr", kRoll, pose.planetRoll}});
}

} // namespace mechanisms
