#pragma once

// The Hooke's joint's motion (`TFormSharnirGuka`): the drive angle falls by a
// step set by the speed slider, the driven yoke follows by the joint's
// arctangent law and the cross rocks about its driving trunnions. Qt-free, so
// the window and the tests that turn the joint share it.

#include <array>

namespace scene {
class SceneObject;
} // namespace scene

namespace mechanisms {

// pi as the formulas take it, in extended precision.
inline constexpr long double kJointPi = 3.14159265358979323851L;

// One item of the joint-angle radio group.
struct JointAngle {
    float turnAngle;   // `GLVilkaKV` turn, degrees
    long double beta;  // the same angle in radians
    float rollDivisor; // the cross's roll is its pivot's folded pitch over this
};
extern const std::array<JointAngle, 8> kJointAngles;

// `DriveAngle` after one step at speed `speed` (the slider, 0 to 100).
double advanceDriveAngle(double driveAngle, int speed);
// `VilkaKV` pitch for the drive angle (unwrapped) at joint-angle item `item`.
float drivenYokePitch(double driveAngle, int item);
// `Krestovina` roll for its pivot's stored (normalised) pitch.
float crossRoll(float pivotPitch, int item);

struct HookeJointPose {
    float drivingPitch;    // `FlanM_VilkaKV`: the drive angle before the step
    float crossPivotPitch; // `GLKrestovina`: the drive angle after it
    float drivenPitch;     // `VilkaKV`
    float crossRoll;       // `Krestovina`
};

struct HookeJointStep {
    double driveAngle; // after the step
    HookeJointPose pose;
};

// One step of the motion from `driveAngle`.
HookeJointStep hookeJointStep(double driveAngle, int speed, int item);

// Sets the pose on the window's `Scene` cube, in the step's order.
void setHookeJointPose(scene::SceneObject& scene, const HookeJointPose& pose);

} // namespace mechanisms
