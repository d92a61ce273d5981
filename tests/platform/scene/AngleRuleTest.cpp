/*
 * Pins down how the pitch, turn and roll angles of a scene object behave, both as stored numbers
 * and in their effect on Direction and Up. Each setter is expected to keep a normalised number and
 * to rotate the object by the change from the number kept before. The orientation therefore builds
 * up from the sequence of calls, and the three stored angles do not describe it by themselves.
 * Exact comparisons cover the stored numbers and the saved layout results, while most other
 * geometry is checked within a tolerance.
 */
#include "platform/scene/DummyCube.h"
#include "platform/scene/Scene.h"
#include "tests/platform/scene/TestUtil.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace scene {
namespace {

using test::expectFloatBits;
using test::expectNear;

TEST(AngleRule, StoredValueIsNormalised) {
    struct Case {
        float value;
        float stored;
    };
    // Whole turns of 360 come off until the value lies in -180 to 180, and both ends are kept: 540
    // gives 180 but -540 gives -180. For 1000000, 2778 turns make 1000080, which leaves -80.
    const std::vector<Case> cases = {
        {0.0f, 0.0f},         {10.5f, 10.5f},     {180.0f, 180.0f},  {-180.0f, -180.0f},
        {181.0f, -179.0f},    {190.0f, -170.0f},  {-190.0f, 170.0f}, {360.0f, 0.0f},
        {540.0f, 180.0f},     {-540.0f, -180.0f}, {720.5f, 0.5f},    {-359.5f, 0.5f},
        {1000000.0f, -80.0f},
    };
    for (const Case& c : cases) {
        // The free function and the setter are held to the same table, so the two cannot drift
        // apart unnoticed.
        EXPECT_EQ(normalizeAngle(c.value), c.stored) << c.value;
        DummyCube o;
        o.setTurnAngle(c.value);
        EXPECT_EQ(o.turnAngle(), c.stored) << c.value;
    }
}

// From the default orientation each angle turns about its own axis with the
// sense fixed by these three outcomes.
TEST(AngleRule, QuarterTurnsFromDefaultOrientation) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> set;
        glm::vec3 direction;
        glm::vec3 up;
    };
    const std::vector<Case> cases = {
        {"pitch", [](SceneObject& o) { o.setPitchAngle(90.0f); }, {0, 1, 0}, {0, 0, -1}},
        {"turn", [](SceneObject& o) { o.setTurnAngle(90.0f); }, {1, 0, 0}, {0, 1, 0}},
        {"roll", [](SceneObject& o) { o.setRollAngle(90.0f); }, {0, 0, 1}, {-1, 0, 0}},
        {"pitch back", [](SceneObject& o) { o.setPitchAngle(-90.0f); }, {0, -1, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DummyCube o;
        // A position and an uneven scale are set first, so that a rotation leaking into either of
        // them, or a scale leaking into the unit axes, would show.
        o.setPosition({1, 2, 3});
        o.setScale({2, 3, 4});
        c.set(o);
        expectNear(glm::vec3(o.direction()), c.direction, 1e-6f);
        expectNear(glm::vec3(o.up()), c.up, 1e-6f);
        // With w at 0 for directions and 1 for points, a translation moves a position but leaves
        // Direction and Up alone.
        EXPECT_EQ(o.direction().w, 0.0f);
        EXPECT_EQ(o.up().w, 0.0f);
        EXPECT_EQ(o.position(), glm::vec4(1, 2, 3, 1));
        EXPECT_EQ(o.scale(), glm::vec4(2, 3, 4, 0));
    }
}

// Single-precision results the layouts were saved with.
TEST(AngleRule, ReproducesStoredLayoutOrientations) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> set;
        glm::vec3 direction;
        glm::vec3 up;
    };
    // The tiny numbers are rounding residue and belong to the expected result: -4.37113883e-08 is
    // the single-precision cosine of 90 degrees. In the last case the x of Up is that residue
    // times the one for 180 degrees, about 4.37e-08 * 8.74e-08 = 3.82e-15. Another order of
    // operations or another precision inside the setters can alter these digits.
    const std::vector<Case> cases = {
        {"pitch 180",
         [](SceneObject& o) { o.setPitchAngle(180.0f); },
         {0, -8.74227766e-08f, -1},
         {0, -1, 8.74227766e-08f}},
        {"pitch 2.5",
         [](SceneObject& o) { o.setPitchAngle(2.5f); },
         {0, 0.0436193869f, 0.999048233f},
         {0, 0.999048233f, -0.0436193869f}},
        {"turn 90",
         [](SceneObject& o) { o.setTurnAngle(90.0f); },
         {1, 0, -4.37113883e-08f},
         {0, 1, 0}},
        {"turn 90, roll 180",
         [](SceneObject& o) {
             o.setTurnAngle(90.0f);
             o.setRollAngle(180.0f);
         },
         {1, 0, -4.37113883e-08f},
         {-3.82137093e-15f, -1, -8.74227766e-08f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DummyCube o;
        c.set(o);
        expectFloatBits(glm::vec3(o.direction()), c.direction);
        expectFloatBits(glm::vec3(o.up()), c.up);
    }
}

TEST(AngleRule, SettingTheStoredValueAgainDoesNothing) {
    Scene root;
    int changes = 0;
    root.setChangeHandler([&] { ++changes; });
    auto& once = root.addChild<DummyCube>("once");
    auto& twice = root.addChild<DummyCube>("twice");
    once.setPitchAngle(0.5f);
    // The call on once also reaches the handler of the root, so the count restarts here to cover
    // the calls on twice alone.
    changes = 0;
    twice.setPitchAngle(0.5f);
    twice.setPitchAngle(0.5f);
    EXPECT_EQ(changes, 1);
    // A second half-degree rotation would leave twice at one degree, so an exact match with once
    // shows that the repeat turned nothing.
    EXPECT_EQ(twice.direction(), once.direction());
    EXPECT_EQ(twice.up(), once.up());
    EXPECT_EQ(twice.pitchAngle(), 0.5f);
}

// Gives the angle between two vectors, from 0 to 180. Using atan2 of the cross product's length
// and the dot product needs no unit-length input and stays accurate for small angles, where acos
// of a value near 1 loses digits.
double degreesBetween(const glm::vec3& a, const glm::vec3& b) {
    const glm::dvec3 da(a), db(b);
    return std::atan2(glm::length(glm::cross(da, db)), glm::dot(da, db)) * 180.0 / std::numbers::pi;
}

TEST(AngleRule, TurnsByTheDifferenceFromTheNormalisedValue) {
    DummyCube o;
    o.setTurnAngle(190.0f);
    EXPECT_EQ(o.turnAngle(), -170.0f);
    // 190 degrees about +Y.
    expectNear(glm::vec3(o.direction()),
               {static_cast<float>(std::sin(190 * std::numbers::pi / 180)), 0,
                static_cast<float>(std::cos(190 * std::numbers::pi / 180))},
               1e-6f);
    const glm::vec3 before(o.direction());
    // The turn is -169 - (-170) = 1 degree, although the value last passed in was 190.
    o.setTurnAngle(-169.0f);
    EXPECT_EQ(o.turnAngle(), -169.0f);
    EXPECT_NEAR(degreesBetween(before, glm::vec3(o.direction())), 1.0, 1e-4);
    EXPECT_NEAR(o.up().y, 1.0f, 1e-7f);
}

TEST(AngleRule, HalfDegreeStepsMeetTheirLimitExactly) {
    DummyCube o;
    int ticks = 0;
    // Multiples of 0.5 in this range are exact in binary, so the != test can end the loop, after
    // 10.5 / 0.5 = 21 steps. The tick limit stops a failing setter from looping forever.
    while (o.pitchAngle() != 10.5f && ticks < 1000) {
        o.setPitchAngle(o.pitchAngle() + 0.5f);
        ++ticks;
    }
    EXPECT_EQ(ticks, 21);
    EXPECT_NEAR(degreesBetween({0, 0, 1}, glm::vec3(o.direction())), 10.5, 1e-4);
}

// Incremental: each setter acts about the object's present axes.
TEST(AngleRule, SettersActAboutTheCurrentAxes) {
    // The order matters: pitching first would bring Up to -Z, and the turn about it would then
    // leave Direction at +X instead of +Y.
    DummyCube o;
    o.setTurnAngle(90.0f);  // Direction +X, Up +Y
    o.setPitchAngle(90.0f); // about Direction x Up = +Z: Direction goes to +Y
    expectNear(glm::vec3(o.direction()), {0, 1, 0}, 1e-6f);
    expectNear(glm::vec3(o.up()), {-1, 0, 0}, 1e-6f);
    EXPECT_EQ(o.turnAngle(), 90.0f);
    EXPECT_EQ(o.pitchAngle(), 90.0f);
    EXPECT_EQ(o.rollAngle(), 0.0f);
}

TEST(AngleRule, DirectTurnsLeaveStoredAnglesAlone) {
    DummyCube o;
    o.setRollAngle(30.0f);
    // This changes the orientation without going through an angle setter, so the stored roll stays
    // the base for the next difference.
    o.rotateInParentFrame({0, 1, 0}, 45.0f);
    EXPECT_EQ(o.rollAngle(), 30.0f);
    EXPECT_EQ(o.pitchAngle(), 0.0f);
    EXPECT_EQ(o.turnAngle(), 0.0f);
    EXPECT_NEAR(glm::length(glm::vec3(o.direction())), 1.0f, 1e-6f);
    EXPECT_NEAR(glm::dot(glm::vec3(o.direction()), glm::vec3(o.up())), 0.0f, 1e-6f);
}

} // namespace
} // namespace scene
