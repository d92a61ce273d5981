// The Hooke's joint turned by the window's own motion over a full turn of the
// drive, a degree at a time, at every joint angle: the cross stays in both
// yokes and no part cuts into another.

#include "mechanisms/motions/SharnirGukaMotion.h"
#include "tests/mechanisms/PartProbe.h"

#include "viewer/core/StlReader.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

namespace {

using namespace kinematics;

// The cross's trunnions at mid-ear (cross frame at rest = world): the Z pair
// rides in the driving yoke, the Y pair in the driven one.
struct Trunnion {
    const char* name;
    glm::vec3 atEar;
    const char* yoke;
};
const Trunnion kTrunnions[] = {
    {"+Z trunnion in driving yoke", {0, 0, 56.5f}, "FlanM_VilkaKV"},
    {"-Z trunnion in driving yoke", {0, 0, -56.5f}, "FlanM_VilkaKV"},
    {"+Y trunnion in driven yoke", {0, 56.5f, 0}, "VilkaKV"},
    {"-Y trunnion in driven yoke", {0, -56.5f, 0}, "VilkaKV"},
};
constexpr float kEarReach = 45.0f; // mm from a trunnion's axis to its ear's rim, at most
constexpr int kFullSpeed = 100;    // the slider's top: the driving yoke lags the cross most

class HookeJoint : public ::testing::Test {
protected:
    static void SetUpTestSuite() { viewer::registerStlFormat(); }
};

TEST_F(HookeJoint, CrossStaysInTheYokesAtEveryJointAngle) {
    // Every part can reach the others only near the joint's centre.
    const glm::vec3 x(1, 0, 0);
    const Annulus joint{{0, 0, 0}, x, -100.0f, 100.0f, 0.0f, 100.0f};
    PartScene parts("TFormSharnirGuka");
    const ProbedPart driving(parts.part("FlanM_VilkaKV"), parts.rest("FlanM_VilkaKV"), joint);
    const ProbedPart driven(parts.part("VilkaKV"), parts.rest("VilkaKV"), joint);
    const ProbedPart cross(parts.part("Krestovina"), parts.rest("Krestovina"), joint);

    for (int item = 0; item < int(mechanisms::kJointAngles.size()); ++item) {
        const float jointAngle = mechanisms::kJointAngles[std::size_t(item)].turnAngle;
        parts.object("GLVilkaKV").setTurnAngle(jointAngle);
        float worst = 0.0f;
        int worstAt = 0;
        std::string worstPair = "none", loose;
        for (int degree = 0; degree < 360; ++degree) {
            const mechanisms::HookeJointStep step =
                mechanisms::hookeJointStep(-double(degree), kFullSpeed, item);
            mechanisms::setHookeJointPose(parts.scene(), step.pose);
            const std::pair<const char*, float> depths[] = {
                {"cross in driving yoke", penetration(cross, driving)},
                {"cross in driven yoke", penetration(cross, driven)},
                {"driving yoke in driven yoke", penetration(driving, driven)},
            };
            for (const auto& [pair, depth] : depths)
                if (depth > worst) {
                    worst = depth;
                    worstPair = pair;
                    worstAt = -degree;
                }
            // Each trunnion has its ear all round it.
            for (const Trunnion& t : kTrunnions) {
                const glm::vec3 p = parts.carried("Krestovina", t.atEar);
                const glm::vec3 axis = glm::normalize(parts.carried("Krestovina", t.atEar, 0.0f));
                const glm::vec3 e1 = glm::normalize(
                    glm::cross(axis, std::abs(axis.x) < 0.9f ? x : glm::vec3(0, 1, 0)));
                const glm::vec3 e2 = glm::cross(axis, e1);
                for (int k = 0; k < 8; ++k) {
                    const float a = glm::radians(45.0f * float(k));
                    const auto hit = parts.part(t.yoke).rayCastIntersect(
                        scene::Ray{p, std::cos(a) * e1 + std::sin(a) * e2});
                    if ((!hit || hit->distance > kEarReach) && loose.empty())
                        loose = std::string(t.name) + " at drive angle " + std::to_string(-degree);
                }
            }
        }
        std::printf("[kinematics] TFormSharnirGuka joint %2.0f deg: worst penetration %5.2f mm (%s "
                    "at drive %d)%s%s\n",
                    jointAngle, worst, worstPair.c_str(), worstAt,
                    loose.empty() ? "" : "; loose: ", loose.c_str());
        EXPECT_LE(worst, kPenetrationTolerance)
            << "joint " << jointAngle << ": " << worstPair << " at drive " << worstAt;
        EXPECT_TRUE(loose.empty()) << "joint " << jointAngle << ": " << loose;
    }
}

} // namespace
