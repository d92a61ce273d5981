/*
 * Computes one step of the joint's pose from a drive angle, a speed and a joint-angle item, and
 * writes that pose to the scene. The drive angle is lowered first; the cross pivot, driven yoke
 * and cross roll then follow the lowered angle, while the driving yoke keeps the angle from before
 * the step. No state is kept here, so the caller must pass the returned drive angle into the next
 * step.
 */
#include "mechanisms/motions/SharnirGukaMotion.h"

#include "mechanisms/motions/MotionHelpers.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace mechanisms {

namespace {

constexpr long double radians(int degrees) {
    return static_cast<long double>(degrees) * kJointPi / 180.0L;
}

const JointAngle& jointAngle(int item) {
    if (item < 0 || item >= static_cast<int>(kJointAngles.size()))
        throw std::out_of_range("joint-angle item " + std::to_string(item));
    return kJointAngles[static_cast<std::size_t>(item)];
}

} // namespace

const std::array<JointAngle, 8> kJointAngles{{
    {0.0f, radians(0), 15.0f},
    {5.0f, radians(5), 10.0f},
    {10.0f, radians(10), 6.0f},
    {15.0f, radians(15), 5.0f},
    {20.0f, radians(20), 4.0f},
    {25.0f, radians(25), 3.0f},
    {30.0f, radians(30), 2.8f},
    {35.0f, radians(35), 2.5f},
}};

double advanceDriveAngle(double driveAngle, int speed) {
    // Speed 50 gives 5 * 0.3, a fall of 1.5 degrees; speed 0 leaves the angle unchanged.
    return static_cast<double>(static_cast<long double>(driveAngle) -
                               static_cast<long double>(speed) / 10.0L * 0.3L);
}

float drivenYokePitch(double driveAngle, int item) {
    const long double t = std::tan(static_cast<long double>(driveAngle) * kJointPi / 180.0L);
    // With 1 as its second argument atan2 stays within -90..90, so the pitch lies between -180 and
    // 0. At item 6 (30 degrees) a drive angle of 45 gives about 49.1 - 90 = -40.9.
    const long double driven = std::atan2(t / std::cos(jointAngle(item).beta), 1.0L);
    return static_cast<float>(driven * 180.0L / kJointPi - 90.0L);
}

float crossRoll(float pivotPitch, int item) {
    // Folds the pivot's pitch into -90..90: one rocking cycle per revolution.
    const long double m = pivotPitch;
    // A pitch of 120 folds to 60 and -120 to -60; at item 0 the divisor 15 turns 60 into a roll of
    // 4.
    long double folded = m;
    if (m > 90.0f)
        folded = 180.0L - m;
    else if (m <= -90.0f)
        folded = -180.0L - m;
    return static_cast<float>(folded / static_cast<long double>(jointAngle(item).rollDivisor));
}

HookeJointStep hookeJointStep(double driveAngle, int speed, int item) {
    HookeJointStep step{};
    step.pose.drivingPitch = static_cast<float>(driveAngle);
    step.driveAngle = advanceDriveAngle(driveAngle, speed);
    step.pose.crossPivotPitch = static_cast<float>(step.driveAngle);
    step.pose.drivenPitch = drivenYokePitch(step.driveAngle, item);
    // The roll reads the pivot's pitch back as the scene stores it.
    step.pose.crossRoll = crossRoll(scene::normalizeAngle(step.pose.crossPivotPitch), item);
    return step;
}

void setHookeJointPose(scene::SceneObject& scene, const HookeJointPose& pose) {
    using namespace motion_helpers;
    setValues(scene, {{"FlanM_VilkaKV", kPitch, pose.drivingPitch},
                      {"GLKrestovina", kPitch, pose.crossPivotPitch},
                      {"VilkaKV", kPitch, pose.drivenPitch},
                      {"Krestovina", kRoll, pose.crossRoll}});
}

} // namespace mechanisms
