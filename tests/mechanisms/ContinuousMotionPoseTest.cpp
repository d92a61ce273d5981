// The poses the drive axle's gear train and the Hooke's joint's motion set,
// step by step, with the precision the windows use.

#include "mechanisms/layouts/Most103Layout.h"
#include "mechanisms/layouts/SharnirGukaLayout.h"
#include "mechanisms/motions/Most103Motion.h"
#include "mechanisms/motions/SharnirGukaMotion.h"

#include "platform/scene/DummyCube.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "viewer/core/SceneLayout.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

namespace {

// --- drive axle ---

// The gears' own ratios: the ring gear turns 16/27 of the pinion; with the
// wheel ring fixed the carrier turns 14/48 of the sun (on the differential),
// and a planet rolls 34/10 of the carrier against it.
constexpr long double kDifferential = -16.0L / 27.0L;
constexpr long double kCarrier = 16.0L / 27.0L * 14.0L / 48.0L;
constexpr long double kPlanet = kCarrier * 34.0L / 10.0L;

// Where a part turning `rate` degrees a step stands after `steps`, as the
// scene stores it: the exact product reduced into -180 ... 180.
float storedAngle(std::int64_t steps, long double rate) {
    return scene::normalizeAngle(static_cast<float>(std::fmod(steps * rate, 360.0L)));
}

// The rates round to the decimals the train is described by, within 0.6 %.
TEST(DriveAxlePose, RatesAreTheGearRatiosCloseToTheirRoundedDecimals) {
    const std::pair<long double, long double> cases[] = {
        {mechanisms::kDifferentialRate.value(), -0.592L},
        {mechanisms::kWheelCarrierRate.value(), 0.173L},
        {mechanisms::kPlanetRate.value(), 0.59L},
    };
    for (const auto& [rate, rounded] : cases) {
        EXPECT_NEAR(double(rate / rounded), 1.0, 0.006) << double(rate);
    }
}

// The angles are reduced by whole turns of their part, so they are compared
// as the scene stores them. The cases pass the steps after which the
// differential (1215), the carrier (14580) and the planet (72900) have made
// whole turns, and run far beyond them.
TEST(DriveAxlePose, AfterNStepsEachPartStandsAtNTimesItsRate) {
    // The pinion lags a step: it takes the counter before the increment.
    const std::int64_t cases[] = {1,     2,     1000,  1215,      1216,         14580,
                                  14581, 72900, 72901, 123456789, 9000000000123};
    for (const std::int64_t steps : cases) {
        SCOPED_TRACE(steps);
        const mechanisms::DriveAxlePose p = mechanisms::driveAxlePose(steps - 1);
        EXPECT_NEAR(scene::normalizeAngle(p.pinionPitch), storedAngle(steps - 1, 1.0L), 1e-4f);
        EXPECT_NEAR(scene::normalizeAngle(p.differentialPitch), storedAngle(steps, kDifferential),
                    1e-4f);
        EXPECT_NEAR(scene::normalizeAngle(p.wheelCarrierPitch), storedAngle(steps, kCarrier),
                    1e-4f);
        EXPECT_NEAR(scene::normalizeAngle(p.planetRoll), storedAngle(steps, kPlanet), 1e-4f);
    }
}

// A 32-bit counter would wrap to -2^31 here; every part still turns by its own
// rate, resolved in single precision.
TEST(DriveAxlePose, CounterRunsPastTheOld32BitLimitWithoutWrapping) {
    const std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    for (const std::int64_t count : {limit - 1, limit, limit + 1}) {
        SCOPED_TRACE(count);
        const mechanisms::DriveAxlePose before = mechanisms::driveAxlePose(count - 1);
        const mechanisms::DriveAxlePose at = mechanisms::driveAxlePose(count);
        const auto turned = [](float from, float to) { return scene::normalizeAngle(to - from); };
        EXPECT_NEAR(turned(before.pinionPitch, at.pinionPitch), 1.0f, 1e-4f);
        EXPECT_NEAR(turned(before.differentialPitch, at.differentialPitch), float(kDifferential),
                    1e-4f);
        EXPECT_NEAR(turned(before.wheelCarrierPitch, at.wheelCarrierPitch), float(kCarrier), 1e-4f);
        EXPECT_NEAR(turned(before.planetRoll, at.planetRoll), float(kPlanet), 1e-4f);
    }
}

class SceneTree {
public:
    explicit SceneTree(const viewer::FrameLayout& frame) {
        m_scene = &m_root.addChild<scene::DummyCube>("Scene", 1.0f);
        viewer::buildSceneObjects(*m_scene, frame.scene);
    }
    scene::SceneObject& scene() { return *m_scene; }
    scene::SceneObject& operator[](const char* name) { return *m_scene->findChild(name); }

private:
    scene::Scene m_root;
    scene::DummyCube* m_scene = nullptr;
};

TEST(DriveAxlePose, SetsTheFourAnglesAsTheSceneStoresThem) {
    SceneTree tree(mechanisms::kMost103Frame);
    mechanisms::setDriveAxlePose(tree.scene(), mechanisms::driveAxlePose(199));
    EXPECT_EQ(tree["Moshestflanca"].pitchAngle(), -161.0f);
    // 200 x -16/27, 200 x 14/81 and 200 x 238/405 degrees.
    EXPECT_FLOAT_EQ(tree["Mosdifervrah"].pitchAngle(), -118.518518f);
    EXPECT_FLOAT_EQ(tree["GLMobortovredvrah"].pitchAngle(), 34.567901f);
    EXPECT_FLOAT_EQ(tree["Mosshestsatelcilindr"].rollAngle(), 117.530864f);
}

// --- Hooke's joint ---

TEST(HookeJointPose, DriveAngleFallsByThreeHundredthsOfADegreePerSpeedUnit) {
    const std::pair<int, double> cases[] = {{0, 0.0}, {10, -0.3}, {50, -1.5}, {100, -3.0}};
    for (const auto& [speed, change] : cases)
        EXPECT_DOUBLE_EQ(mechanisms::advanceDriveAngle(-7.5, speed), -7.5 + change)
            << "speed " << speed;
}

TEST(HookeJointPose, DrivenYokeFollowsTheJointsTangentLaw) {
    for (int item = 0; item < int(mechanisms::kJointAngles.size()); ++item) {
        const double beta = glm::radians(5.0 * item);
        EXPECT_NEAR(double(mechanisms::kJointAngles[std::size_t(item)].beta), beta, 1e-15);
        for (const double drive : {0.0, -30.0, -60.0, -135.0, -200.0, -1000.5}) {
            SCOPED_TRACE(testing::Message() << "item " << item << ", drive " << drive);
            const double driven =
                glm::radians(double(mechanisms::drivenYokePitch(drive, item)) + 90.0);
            // tan(driven) = tan(drive) / cos(beta), the driven angle in -90..90.
            EXPECT_NEAR(std::tan(driven) * std::cos(beta), std::tan(glm::radians(drive)), 1e-4);
            EXPECT_GT(driven, -glm::half_pi<double>());
            EXPECT_LT(driven, glm::half_pi<double>());
        }
    }
}

TEST(HookeJointPose, AtNoJointAngleTheDrivenYokeTakesTheDriveAngleFoldedIntoAHalfTurn) {
    const std::pair<double, float> cases[] = {
        {0.0, -90.0f}, {-30.0, -120.0f}, {-120.0, -30.0f}, {-725.0, -95.0f}};
    for (const auto& [drive, pitch] : cases)
        EXPECT_NEAR(mechanisms::drivenYokePitch(drive, 0), pitch, 1e-4f) << "drive " << drive;
}

TEST(HookeJointPose, PassingAnOddMultipleOfNinetyStaysFinite) {
    for (int item = 0; item < int(mechanisms::kJointAngles.size()); ++item)
        for (const double drive : {-90.0, -270.0, -89.97, -90.03}) {
            const float pitch = mechanisms::drivenYokePitch(drive, item);
            EXPECT_TRUE(std::isfinite(pitch)) << "item " << item << ", drive " << drive;
            EXPECT_GE(pitch, -180.0f);
            EXPECT_LE(pitch, 0.0f);
        }
    // Just before and after -90 the yoke stands by -180 and by 0: the same place.
    EXPECT_NEAR(mechanisms::drivenYokePitch(-89.97, 7), -180.0f, 0.1f);
    EXPECT_NEAR(mechanisms::drivenYokePitch(-90.03, 7), 0.0f, 0.1f);
}

TEST(HookeJointPose, CrossRocksByItsPivotsPitchFoldedIntoAQuarterTurn) {
    const std::pair<float, float> folds[] = {{0, 0},     {45, 45},    {90, 90},
                                             {135, 45},  {180, 0},    {-45, -45},
                                             {-90, -90}, {-135, -45}, {-180, 0}};
    for (const auto& [pitch, folded] : folds)
        for (int item = 0; item < int(mechanisms::kJointAngles.size()); ++item)
            EXPECT_FLOAT_EQ(mechanisms::crossRoll(pitch, item),
                            folded / mechanisms::kJointAngles[std::size_t(item)].rollDivisor)
                << "pitch " << pitch << ", item " << item;
    EXPECT_THROW(mechanisms::crossRoll(0.0f, 8), std::out_of_range);
}

TEST(HookeJointPose, OneStepSetsTheDrivingYokeBehindAndTheRestAhead) {
    // From -178.5 at full speed: the pivot's -181.5 is stored as 178.5.
    const mechanisms::HookeJointStep s = mechanisms::hookeJointStep(-178.5, 100, 6);
    EXPECT_DOUBLE_EQ(s.driveAngle, -181.5);
    EXPECT_EQ(s.pose.drivingPitch, -178.5f);
    EXPECT_EQ(s.pose.crossPivotPitch, -181.5f);
    EXPECT_EQ(s.pose.drivenPitch, mechanisms::drivenYokePitch(-181.5, 6));
    EXPECT_FLOAT_EQ(s.pose.crossRoll, 1.5f / 2.8f);

    SceneTree tree(mechanisms::kSharnirGukaFrame);
    mechanisms::setHookeJointPose(tree.scene(), s.pose);
    EXPECT_EQ(tree["FlanM_VilkaKV"].pitchAngle(), -178.5f);
    EXPECT_EQ(tree["GLKrestovina"].pitchAngle(), 178.5f);
    EXPECT_EQ(tree["VilkaKV"].pitchAngle(), s.pose.drivenPitch);
    EXPECT_EQ(tree["Krestovina"].rollAngle(), s.pose.crossRoll);
}

} // namespace
