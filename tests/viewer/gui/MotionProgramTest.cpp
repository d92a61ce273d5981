/*
 * Drives a motion program through two timers without a window or real time, and checks on which
 * tick it turns round and where the parts end up. A rig holds the scene, the timers and the
 * program, and connects each timer to the tick for its direction. A test calls start(), delivers a
 * number of ticks, then reads the angles, the positions and which timers are on, since the program
 * switches them itself.
 */
#include "viewer/MotionProgram.h"

#include "platform/scene/DummyCube.h"
#include "platform/scene/Scene.h"
#include "platform/timing/WindowTimer.h"

#include <gtest/gtest.h>

using namespace viewer;

namespace {

const RestValue kRest[] = {{"Housing", Property::PitchAngle, 0.0f},
                           {"Joint", Property::PositionY, -80.0f}};
const MotionStep kForward[] = {
    {"Housing", Property::PitchAngle, 0.5L},
    {"Joint", Property::PositionY, -0.2L, Precision::Extended},
    {"Joint", Property::PositionZ, 0.7L, Precision::Extended},
};
// Each step is the negative of its forward counterpart, so equal numbers of ticks both ways cancel
// out, apart from rounding.
const MotionStep kBack[] = {
    {"Housing", Property::PitchAngle, -0.5L},
    {"Joint", Property::PositionY, 0.2L, Precision::Extended},
    {"Joint", Property::PositionZ, -0.7L, Precision::Extended},
};

struct Rig {
    scene::Scene root;
    scene::DummyCube& model = root.addChild<scene::DummyCube>("Scene");
    scene::DummyCube& housing = model.addChild<scene::DummyCube>("Housing");
    scene::DummyCube& joint = model.addChild<scene::DummyCube>("Joint");
    skin::WindowTimer forward{1, false};
    skin::WindowTimer back{1, false};
    // Members are initialised in the order they are declared, so the program must stay below the
    // model and timers it is given.
    MotionProgram program{
        model, forward, back,
        MotionLayout{kRest, kForward, kBack, "Housing", Property::PitchAngle, 10.5f, -10.5f}};
    Rig() {
        joint.setPosition({0, -80, -21.6f});
        forward.onTimer = [this] { program.forwardTick(); };
        back.onTimer = [this] { program.returnTick(); };
    }

    // Delivers ticks the way the window system would: to whichever timer is on.
    void run(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            // Both states are read before either tick. When the forward tick reaches the limit and
            // turns the return timer on, that timer first fires in the next round.
            const bool forwardOn = forward.enabled(), backOn = back.enabled();
            if (forwardOn)
                forward.tick();
            if (backOn)
                back.tick();
        }
    }
};

} // namespace

TEST(MotionProgram, SwingsBetweenTheLimitsInExactTicks) {
    Rig r;
    r.program.start();
    EXPECT_TRUE(r.forward.enabled());
    // From 0 in steps of 0.5, the limit 10.5 is reached on tick 21. The way back to -10.5 covers
    // 21 and takes 42 ticks. Multiples of 0.5 are exact in a float, so the angles can be compared
    // for equality.
    r.run(20);
    EXPECT_TRUE(r.forward.enabled());
    r.run(1);
    EXPECT_EQ(r.housing.pitchAngle(), 10.5f);
    EXPECT_FALSE(r.forward.enabled());
    EXPECT_TRUE(r.back.enabled());
    r.run(41);
    EXPECT_TRUE(r.back.enabled());
    r.run(1);
    EXPECT_EQ(r.housing.pitchAngle(), -10.5f);
    EXPECT_TRUE(r.forward.enabled());
    EXPECT_FALSE(r.back.enabled());
}

TEST(MotionProgram, ExtendedStepsRoundOnceAStep) {
    Rig r;
    r.program.start();
    r.run(21);
    // Repeats the steps by hand, rounding to float after each one. Adding 21 steps at once could
    // round to a different last digit.
    float y = -80.0f, z = -21.6f;
    for (int i = 0; i < 21; ++i) {
        y = static_cast<float>(static_cast<long double>(y) - 0.2L);
        z = static_cast<float>(static_cast<long double>(z) + 0.7L);
    }
    EXPECT_EQ(r.joint.position().y, y);
    EXPECT_EQ(r.joint.position().z, z);
    EXPECT_NEAR(r.joint.position().y, -84.2f, 1e-3f);
}

TEST(MotionProgram, StartAndStop) {
    Rig r;
    r.program.start();
    r.run(30); // returning now
    ASSERT_TRUE(r.back.enabled());
    r.program.start(); // back to rest, forward on, return still on
    EXPECT_EQ(r.housing.pitchAngle(), 0.0f);
    EXPECT_TRUE(r.forward.enabled());
    EXPECT_TRUE(r.back.enabled());
    // With both timers on, each round adds 0.5 and takes it off again, so the angle gets nowhere
    // near a limit.
    r.run(100);
    EXPECT_LE(std::abs(r.housing.pitchAngle()), 0.5f); // hovering near rest
    r.program.stop();
    EXPECT_FALSE(r.forward.enabled());
    EXPECT_FALSE(r.back.enabled());
    const glm::vec4 held = r.joint.position();
    r.run(5);
    EXPECT_EQ(r.joint.position(), held);
    // A start while running forward restarts from rest and needs 21 ticks again.
    r.program.start();
    // Ten ticks bring the angle to 5. If the next start did not go back to rest, the limit would
    // come after 11 more ticks, and the check after 20 would fail.
    r.run(10);
    r.program.start();
    r.run(20);
    EXPECT_TRUE(r.forward.enabled());
    r.run(1);
    EXPECT_TRUE(r.back.enabled());
}

TEST(MotionProgram, AStopWithRestValuesPutsThePartsBackAfterBothTimersAreOff) {
    Rig r;
    const RestValue atRest[] = {{"Housing", Property::PitchAngle, 0.0f},
                                {"Joint", Property::PositionZ, -21.6f}};
    // Takes over the rig's timers, whose handlers are redirected below. Its list of start values
    // is empty, so only the stop can put the parts back.
    MotionProgram program(
        r.model, r.forward, r.back,
        MotionLayout{{}, kForward, kBack, "Housing", Property::PitchAngle, 10.5f, -10.5f}, atRest);
    r.forward.onTimer = [&program] { program.forwardTick(); };
    r.back.onTimer = [&program] { program.returnTick(); };
    program.start();
    r.run(30); // past the forward limit, returning
    ASSERT_TRUE(r.back.enabled());
    program.stop();
    EXPECT_FALSE(r.forward.enabled());
    EXPECT_FALSE(r.back.enabled());
    EXPECT_EQ(r.housing.pitchAngle(), 0.0f);
    EXPECT_EQ(r.joint.position().z, -21.6f);
    // Only what the stop lists: the Y the steps moved stays.
    EXPECT_NE(r.joint.position().y, -80.0f);
    // Started again, it begins forward from rest and needs the first half's 21 ticks.
    program.start();
    r.run(20);
    EXPECT_TRUE(r.forward.enabled());
    r.run(1);
    EXPECT_TRUE(r.back.enabled());
}
