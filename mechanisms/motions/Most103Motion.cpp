#include "mechanisms/motions/Most103Motion.h"

#include "platform/scene/SceneObject.h"

#include <stdexcept>
#include <string>

namespace mechanisms {

namespace {

scene::SceneObject& part(scene::SceneObject& scene, const char* name) {
    scene::SceneObject* o = scene.findChild(name);
    if (!o)
        throw std::logic_error(std::string("the drive axle's scene has no ") + name);
    return *o;
}

} // namespace

DriveAxlePose driveAxlePose(std::int64_t countBefore) {
    const long double after = static_cast<long double>(countBefore) + 1.0L;
    return {static_cast<float>(countBefore), static_cast<float>(after * kDifferentialRate),
            static_cast<float>(after * kWheelCarrierRate), static_cast<float>(after * kPlanetRate)};
}

void setDriveAxlePose(scene::SceneObject& scene, const DriveAxlePose& pose) {
    part(scene, "Moshestflanca").setPitchAngle(pose.pinionPitch);
    part(scene, "Mosdifervrah").setPitchAngle(pose.differentialPitch);
    part(scene, "GLMobortovredvrah").setPitchAngle(pose.wheelCarrierPitch);
    part(scene, "Mosshestsatelcilindr").setRollAngle(pose.planetRoll);
}

} // namespace mechanisms
