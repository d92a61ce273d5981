// The drive axle's gear train turned by the window's own pose function over
// full turns of the pinion, a step (one pinion degree) at a time: the first
// turn from rest and turns long after it, so a rate that drifts off its
// gears' ratio shows as teeth cutting in. Meshing gears never cut into each
// other and keep their teeth engaged, and the parts that turn against each
// other without teeth stay clear.

#include "mechanisms/motions/Most103Motion.h"
#include "tests/mechanisms/PartProbe.h"

#include "viewer/core/StlReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

namespace {

using namespace kinematics;

constexpr int kEngagementProbes = 64; // points along one tooth pitch
constexpr float kCutMargin = 12.0f;   // degrees

// A gear pair as designed: the driving gear's axis, the pitch point at mid
// face (world, at rest) and the zone round it where the teeth meet.
struct GearMesh {
    const char* name;
    const char* driver;
    const char* driven;
    glm::vec3 driverAxisPoint;
    glm::vec3 driverAxis;
    glm::vec3 drivenAxisPoint;
    glm::vec3 drivenAxis;
    int driverTeeth;
    Zone zone; // centred on the pitch point
    // Where the driven gear (turning about Z) is cut away with the housing,
    // in degrees from +X toward +Y: nothing there to engage (nor within
    // kCutMargin of it, which the probe's tooth pitch reaches into).
    float cutFrom = 0.0f, cutTo = 0.0f;
};

// Where the generator puts the train: the pinion turns about X through the
// origin, the differential (with the sun) and the wheel carrier about Z
// through (363, 0); the planets stand 83.4 and 83.1 from that axis.
constexpr float kSunPitch = 48.57f, kWheelRingPitch = 117.96f;
const glm::vec3 kAxle(363, 0, 0);
const glm::vec3 kPlanetAxis(295.5f, 49, -650), kTwinAxis(430.5f, -48.5f, -650);
const glm::vec3 kToPlanet = glm::normalize(glm::vec3(-67.5f, 49, 0));
const glm::vec3 kToTwin = glm::normalize(glm::vec3(67.5f, -48.5f, 0));
const glm::vec3 kZ(0, 0, 1);
const glm::vec3 kWheelCentre(363, 0, -650);
const char* const kPlanet = "Mosshestsatelcilindr";
const char* const kTwin = "Mosshestsatelcilindr (proxy)";
const char* const kCarrier = "GLMobortovredvrah";
const char* const kCarrierPart = "Mobortovredvrah";
// The differential's parts, each a free form under the turning differential.
const char* const kCase = "Mosdifervrah";
const char* const kRingGear = "Mosshestvedom";
const char* const kHalfShafts = "Mospoluosi";
const char* const kSun = "Mosshestsoln";

const GearMesh kGearMeshes[] = {
    {"pinion on ring gear",
     "Moshestflanca",
     kRingGear,
     {0, 0, 0},
     {1, 0, 0},
     kAxle,
     kZ,
     16,
     {{258.7f, 0, -61.8f}, 50, "Scene"}},
    {"sun on planet",
     kSun,
     kPlanet,
     kAxle,
     kZ,
     kPlanetAxis,
     kZ,
     14,
     {kWheelCentre + kSunPitch * kToPlanet, 40, kCarrier}},
    {"planet in ring gear",
     kPlanet,
     "Mobortovrednevr",
     kPlanetAxis,
     kZ,
     kAxle,
     kZ,
     10,
     {kWheelCentre + kWheelRingPitch * kToPlanet, 40, kCarrier},
     0,
     90},
    {"sun on proxy planet",
     kSun,
     kTwin,
     kAxle,
     kZ,
     kTwinAxis,
     kZ,
     14,
     {kWheelCentre + kSunPitch * kToTwin, 40, kCarrier}},
    {"proxy planet in ring gear",
     kTwin,
     "Mobortovrednevr",
     kTwinAxis,
     kZ,
     kAxle,
     kZ,
     10,
     {kWheelCentre + kWheelRingPitch * kToTwin, 40, kCarrier},
     0,
     90},
};

struct MeshReport {
    float worstDepth = 0.0f;
    std::int64_t worstStep = -1;
    float leastDriver = 1.0f, leastDriven = 1.0f, leastBoth = 2.0f;
    std::int64_t leastStep = -1;
};

class DriveAxleTrain : public ::testing::Test {
protected:
    static void SetUpTestSuite() { viewer::registerStlFormat(); }
};

// Full pinion turns, each from the step that finds the counter at `first`:
// the first from rest, one after 52 turns (where the carrier shows both
// planets' ring mesh outside the housing's cut), and one across the step
// where a 32-bit counter would wrap.
struct PinionTurn {
    const char* name;
    std::int64_t first;
};
const PinionTurn kPinionTurns[] = {
    {"first turn", 0},
    {"after 52 turns", 52 * 360},
    {"across 2^31", (std::int64_t{1} << 31) - 180},
};

TEST_F(DriveAxleTrain, GearsMeshWithoutCuttingInOverFullTurnsOfThePinionHoweverLongItRuns) {
    PartScene parts("TFormMost103");
    parts.addProxyCopy("GLProxyObject2", kPlanet, "Mosshestsatelcilindr.stl");
    parts.remember(kCarrier);

    struct Probed {
        const GearMesh& mesh;
        ProbedPart driver, driven;
        MeshReport report;
    };
    std::vector<std::unique_ptr<Probed>> probed;
    for (const GearMesh& g : kGearMeshes)
        probed.push_back(std::make_unique<Probed>(
            Probed{g,
                   ProbedPart(parts.part(g.driver), parts.rest(g.driver),
                              swept(g.zone, g.driverAxisPoint, g.driverAxis)),
                   ProbedPart(parts.part(g.driven), parts.rest(g.driven),
                              swept(g.zone, g.drivenAxisPoint, g.drivenAxis)),
                   {}}));

    for (const PinionTurn& turn : kPinionTurns) {
        for (auto& p : probed)
            p->report = {};
        // The first turn starts with the layout's pose at rest; each turn
        // then takes every step of a full pinion turn.
        for (std::int64_t step = turn.first; step <= turn.first + 360; ++step) {
            if (step > 0) {
                const mechanisms::DriveAxlePose pose = mechanisms::driveAxlePose(step - 1);
                mechanisms::setDriveAxlePose(parts.scene(), pose);
                parts.part(kTwin).setRollAngle(pose.planetRoll);
            }
            for (auto& p : probed) {
                const GearMesh& g = p->mesh;
                const glm::vec3 centre = parts.carried(g.zone.carrier, g.zone.centre);
                const float depth = penetration(p->driver, p->driven);
                if (depth > p->report.worstDepth) {
                    p->report.worstDepth = depth;
                    p->report.worstStep = step;
                }
                // Along one tooth pitch of the driver's pitch circle through the
                // pitch point: each gear's teeth fill their share, together most.
                const glm::vec3 fromDriven = centre - g.drivenAxisPoint;
                const float at = std::fmod(
                    glm::degrees(std::atan2(fromDriven.y, fromDriven.x)) + 360.0f, 360.0f);
                const float beyond = std::fmod(at - g.cutFrom + 360.0f + kCutMargin, 360.0f);
                if (g.cutTo > g.cutFrom && beyond < g.cutTo - g.cutFrom + 2.0f * kCutMargin)
                    continue;
                const glm::vec3 axisPoint = parts.carried(g.driver, g.driverAxisPoint);
                const glm::vec3 axis = glm::normalize(parts.carried(g.driver, g.driverAxis, 0.0f));
                const glm::vec3 r = centre - axisPoint - axis * glm::dot(centre - axisPoint, axis);
                const glm::vec3 t = glm::cross(axis, r);
                int inDriver = 0, inDriven = 0;
                for (int i = 0; i < kEngagementProbes; ++i) {
                    const float a = glm::two_pi<float>() / float(g.driverTeeth) *
                                    ((float(i) + 0.5f) / float(kEngagementProbes) - 0.5f);
                    const glm::vec3 q = centre - r + r * std::cos(a) + t * std::sin(a);
                    inDriver += p->driver.inside(q) ? 1 : 0;
                    inDriven += p->driven.inside(q) ? 1 : 0;
                }
                const float fDriver = float(inDriver) / kEngagementProbes;
                const float fDriven = float(inDriven) / kEngagementProbes;
                MeshReport& rep = p->report;
                if (fDriver + fDriven < rep.leastBoth)
                    rep.leastStep = step;
                rep.leastDriver = std::min(rep.leastDriver, fDriver);
                rep.leastDriven = std::min(rep.leastDriven, fDriven);
                rep.leastBoth = std::min(rep.leastBoth, fDriver + fDriven);
            }
        }
        for (const auto& p : probed) {
            const MeshReport& r = p->report;
            std::printf("[kinematics] TFormMost103 %-14s %-26s worst penetration %5.2f mm (step "
                        "%lld); pitch line "
                        "filled at least %.2f (driver %.2f, driven %.2f; step %lld)\n",
                        turn.name, p->mesh.name, r.worstDepth, static_cast<long long>(r.worstStep),
                        r.leastBoth, r.leastDriver, r.leastDriven,
                        static_cast<long long>(r.leastStep));
            SCOPED_TRACE(testing::Message() << turn.name << ", " << p->mesh.name);
            EXPECT_LE(r.worstDepth, kPenetrationTolerance) << "at step " << r.worstStep;
            EXPECT_GE(r.leastStep, 0) << "the cut hides the mesh for the whole turn";
            // Engaged: each gear's teeth cross the pitch line, and between them
            // they leave no more than the backlash empty.
            EXPECT_GE(r.leastDriver, 0.25f);
            EXPECT_GE(r.leastDriven, 0.25f);
            EXPECT_GE(r.leastBoth, 0.6f) << "at step " << r.leastStep;
        }
    }
}

// Parts that turn against each other without teeth: shafts in their bores,
// cases past their bearings, the carrier in its drum. Each pair is probed over
// the ring its turning part sweeps.
struct Clearance {
    const char* name;
    const char* turning;
    const char* other;
    Annulus ring;
    float cell;
};

const glm::vec3 kX(1, 0, 0);
const Clearance kClearances[] = {
    {"pinion in its housing",
     "Moshestflanca",
     "Moskorpreduk",
     {{0, 0, 0}, kX, -80, 300, 0, 100},
     kCell},
    {"pinion past the differential",
     "Moshestflanca",
     kCase,
     {{0, 0, 0}, kX, 200, 300, 0, 100},
     kCell},
    {"pinion past the ring gear",
     "Moshestflanca",
     kRingGear,
     {{0, 0, 0}, kX, 200, 300, 0, 100},
     kCell},
    {"differential in its bearings",
     kCase,
     "Mosdifernepodv",
     {kAxle, kZ, -160, 100, 0, 130},
     kCell},
    // The casing stands well clear: a coarser grid will do.
    {"differential in its housing", kCase, "Moskorpreduk", {kAxle, kZ, -600, 560, 0, 175}, 1.0f},
    {"ring gear in the housing", kRingGear, "Moskorpreduk", {kAxle, kZ, -600, 560, 0, 175}, 1.0f},
    {"half-shafts in the axle tubes",
     kHalfShafts,
     "Moskorpreduk",
     {kAxle, kZ, -600, 560, 0, 175},
     1.0f},
    {"half-shaft through the drum",
     kHalfShafts,
     "Mobortovrednevr",
     {kAxle, kZ, -710, -580, 0, 150},
     kCell},
    {"carrier round the half-shaft",
     kCarrierPart,
     kHalfShafts,
     {kAxle, kZ, -700, -600, 0, 110},
     kCell},
    {"carrier round the sun", kCarrierPart, kSun, {kAxle, kZ, -700, -600, 0, 110}, kCell},
    {"carrier in the drum",
     kCarrierPart,
     "Mobortovrednevr",
     {kAxle, kZ, -790, -580, 0, 180},
     kCell},
    {"planet on its pin", kPlanet, kCarrierPart, {kPlanetAxis, kZ, -50, 50, 0, 45}, kCell},
    {"proxy planet on its pin", kTwin, kCarrierPart, {kTwinAxis, kZ, -50, 50, 0, 45}, kCell},
};
constexpr int kClearanceStride = 10; // steps between the poses probed
// The layout's angles: the pinion stands at 2.5, the rest at 0.
constexpr mechanisms::DriveAxlePose kRestPose{2.5f, 0.0f, 0.0f, 0.0f};

TEST_F(DriveAxleTrain, PartsTurnClearOfEachOtherOverAFullTurnOfThePinion) {
    PartScene parts("TFormMost103");
    parts.addProxyCopy("GLProxyObject2", kPlanet, "Mosshestsatelcilindr.stl");
    for (const Clearance& c : kClearances) {
        const ProbedPart turning(parts.part(c.turning), parts.rest(c.turning), c.ring, c.cell);
        const ProbedPart other(parts.part(c.other), parts.rest(c.other), c.ring, c.cell);
        float worst = 0.0f;
        int worstStep = -1;
        // The layout's pose, then every few steps of a full pinion turn.
        mechanisms::setDriveAxlePose(parts.scene(), kRestPose);
        parts.part(kTwin).setRollAngle(kRestPose.planetRoll);
        for (int step = 0; step <= 360; step += kClearanceStride) {
            if (step > 0) {
                const mechanisms::DriveAxlePose pose = mechanisms::driveAxlePose(step - 1);
                mechanisms::setDriveAxlePose(parts.scene(), pose);
                parts.part(kTwin).setRollAngle(pose.planetRoll);
            }
            const float depth = penetration(turning, other);
            if (depth > worst) {
                worst = depth;
                worstStep = step;
            }
        }
        std::printf("[kinematics] TFormMost103 %-38s worst penetration %5.2f mm (step %d)\n",
                    c.name, worst, worstStep);
        EXPECT_LE(worst, std::max(kPenetrationTolerance, c.cell))
            << c.name << " at step " << worstStep;
    }
}

} // namespace
