// The rear of the mechanical drive: its controls, both motion programs driven
// tick by tick, and the read-outs.

#include "mechanisms/UnitMehPrivZad.h"

#include "platform/scene/DummyCube.h"
#include "platform/skin/Controls.h"
#include "platform/timing/WindowTimer.h"
#include "tests/mechanisms/gui/WindowTestSupport.h"
#include "tests/support/QtEnvironment.h"

#include <gtest/gtest.h>

using mechanisms::TFormMehPrivZad;
using namespace window_tests;

namespace {

TEST(MehPrivZadControls, MatchTheLayout) {
    TFormMehPrivZad w;
    const char* const panel = "bsSkinGroupBox1";
    const ControlRow frameRows[] = {
        {panel, kGroupBox, "Panel1", {8, 8, 161, 465}, "Движения:", "", true, "Arial", 12},
    };
    expectControls(w, frameRows);
    expectControls(w, controlRows(TFormMehPrivZad::controls(), "TFormMehPrivZad"));
    expectStartStopPictures(w, {"bsSkinButton1", "bsSkinButton3"},
                            {"bsSkinButton2", "bsSkinButton4"});

    EXPECT_EQ(w.windowTitle(), QString("Анимация задней части механического привода КПП"));
    EXPECT_EQ(w.size(), QSize(862, 608));
    EXPECT_EQ(w.pos(), QPoint(249, 266));
    // Selection ticks every 40 ms and engagement every 1 ms. The combined run further down relies
    // on this ratio.
    expectTimers({{w.Timer1, "Timer1", 40, false},
                  {w.Timer2, "Timer2", 40, false},
                  {w.Timer4, "Timer4", 1, false},
                  {w.Timer5, "Timer5", 1, false},
                  {w.Timer7, "Timer7", 100, true},
                  {w.Timer3, "Timer3", 1000, true}});
    EXPECT_EQ(w.Timer6, nullptr); // no view rotation here
}

// --- motion programs ---

struct Pose {
    // Selection moves shaftZ and shankTilt; engagement moves shaftRoll, shankX and rodTurn.
    float shaftZ, shaftRoll, shankTilt, shankX, rodTurn;
};

Pose pose(const TFormMehPrivZad& w) {
    const auto& shaft = w.object("FFValik");
    // The tilt and the X position come from two different objects, FFHvostovik and Hvostovik.
    // Reading both from one of them would miss half of the motion.
    return {shaft.position().z, shaft.rollAngle(), w.object("FFHvostovik").pitchAngle(),
            w.object("Hvostovik").position().x, w.object("FFTyaga").turnAngle()};
}

Program selection(TFormMehPrivZad& w) {
    // The shaft travels a whole unit a tick here, so 8 ticks reach the limit from rest and 16
    // cross from one limit to the other.
    return selectionProgram(w, [&w] { return pose(w).shaftZ; }, {8.0f, -8.0f, 1.0f});
}

Program engagement(TFormMehPrivZad& w) {
    return engagementProgram(w, [&w] { return pose(w).shaftRoll; }, {10.0f, -10.0f, 0.5f});
}

TEST(MehPrivZadMotion, BothProgramsSwingBetweenTheirLimits) {
    TFormMehPrivZad a, b;
    expectSwing(selection(a), 8, 16);
    expectSwing(engagement(b), 20, 40);
}

TEST(MehPrivZadMotion, LimitPoses) {
    TFormMehPrivZad w;
    w.bsSkinButton1Click();
    ticksToLimit(*w.Timer1);
    // 8 steps of 0.7 make 5.6. As 0.7 is not exact in binary, the exact check repeats the
    // additions and the near check gives the round figure.
    EXPECT_EQ(pose(w).shankTilt, extendedSum(0.0f, 0.7L, 8));
    EXPECT_NEAR(pose(w).shankTilt, 5.6f, 1e-4f);
    ticksToLimit(*w.Timer2);
    EXPECT_NEAR(pose(w).shankTilt, -5.6f, 1e-4f);
    // The rest position of shankX is 224, not 0; engagement moves it 10 to either side.
    EXPECT_EQ(pose(w).shankX, 224.0f); // engagement's values stay
    EXPECT_EQ(pose(w).rodTurn, 0.0f);

    w.bsSkinButton2Click();
    // The stop leaves the shaft at its return limit; it is this start of the other program that
    // brings shaftZ and shankTilt back to 0.
    w.bsSkinButton3Click();
    EXPECT_EQ(pose(w).shaftZ, 0.0f);
    EXPECT_EQ(pose(w).shankTilt, 0.0f);
    ticksToLimit(*w.Timer4);
    // 224 - 10 after the 20 forward ticks, then 214 + 20 = 234 after the 40 ticks back.
    EXPECT_EQ(pose(w).shankX, 214.0f);
    EXPECT_NEAR(pose(w).rodTurn, 3.0f, 1e-4f);
    ticksToLimit(*w.Timer5);
    EXPECT_EQ(pose(w).shankX, 234.0f);
    EXPECT_NEAR(pose(w).rodTurn, -3.0f, 1e-4f);
}

TEST(MehPrivZadMotion, EachStartReturnsTheOtherProgramsValuesToRest) {
    TFormMehPrivZad w;
    w.bsSkinButton1Click();
    w.bsSkinButton3Click();
    // Both timers are ticked by hand once a round, whatever their intervals: five rounds give 5 *
    // 1.0 of travel and 5 * 0.5 of roll.
    for (int i = 0; i < 5; ++i)
        tickEnabled({w.Timer1, w.Timer4});
    const Pose moved = pose(w);
    ASSERT_EQ(moved.shaftZ, 5.0f);
    ASSERT_EQ(moved.shaftRoll, 2.5f);

    // Pressed while selection moves forward: nothing changes in the selection;
    // the engagement goes on from rest.
    w.bsSkinButton1Click();
    Pose p = pose(w);
    EXPECT_EQ(p.shankX, 224.0f);
    EXPECT_EQ(p.shaftRoll, 0.0f);
    EXPECT_EQ(p.rodTurn, 0.0f);
    EXPECT_EQ(p.shaftZ, moved.shaftZ);
    EXPECT_EQ(p.shankTilt, moved.shankTilt);
    EXPECT_TRUE(w.Timer4->enabled());

    // Now the roles are swapped: the engagement start clears the selection values, and Timer1
    // stays enabled to move on from 0.
    w.bsSkinButton3Click();
    p = pose(w);
    EXPECT_EQ(p.shaftZ, 0.0f);
    EXPECT_EQ(p.shankTilt, 0.0f);
    EXPECT_TRUE(w.Timer1->enabled());
}

TEST(MehPrivZadMotion, RestartsWhileMovingHoverAndHandOverAsTheTimersMeet) {
    expectRestartRules<TFormMehPrivZad>(&selection, &engagement);
}

TEST(MehPrivZadMotion, StopThenStartResumesForwardFromTheStoppedPose) {
    TFormMehPrivZad a, b;
    // From -4 to 10 is 14, or 28 ticks of 0.5. Selection goes from -3 to 8 at 1.0 a tick, which
    // takes 11.
    expectResumeForwardFrom(engagement(a), -4.0f, 28);
    expectResumeForwardFrom(selection(b), -3.0f, 11);
}

TEST(MehPrivZadMotion, BothProgramsTogetherEachMeetTheirLimits) {
    TFormMehPrivZad w;
    w.bsSkinButton1Click();
    // Three ticks bring the shaft to 3 and tilt the shank, so the reset below has values to clear.
    for (int i = 0; i < 3; ++i)
        w.Timer1->tick();
    w.bsSkinButton3Click(); // shaft travel and shank tilt to 0 at once
    EXPECT_EQ(pose(w).shaftZ, 0.0f);
    EXPECT_EQ(pose(w).shankTilt, 0.0f);
    EXPECT_TRUE(w.Timer1->enabled());
    // Engagement ticks every 1 ms, selection every 40: 40 to 1 while both run.
    const HandOvers handOvers = runTogether(selection(w), engagement(w), 24, 40);
    EXPECT_EQ(handOvers.a, 2); // 8 ticks to 8, then 16 to -8
    EXPECT_EQ(pose(w).shaftZ, -8.0f);
    // 24 selection ticks go with 24 * 40 = 960 engagement ticks. The first 20 reach the limit and
    // 940 / 40 gives 23 whole halves, so 24 hand-overs.
    EXPECT_EQ(handOvers.b, 1 + (24 * 40 - 20) / 40);
}

// --- read-outs ---

std::vector<skin::SkinNumericEdit*> boxes(const TFormMehPrivZad& w) {
    // The boxes are numbered 1, 3 and 4 in this window. Their order follows the expected texts
    // below: shaft travel, shaft roll, shank position.
    return {w.bsSkinNumericEdit1, w.bsSkinNumericEdit3, w.bsSkinNumericEdit4};
}

TEST(MehPrivZadReadOuts, ShowTheShaftAndTheShank) {
    // The travel is shown with three decimals, the other two with two. The last box shows the
    // shank's distance from rest, not its X: 214 - 224 reads -10,00 and 234 - 224 reads 10,00.
    const ReadOutCase cases[] = {
        {At::Rest, {"0,000", "0,00", "0,00"}},
        {At::SelectionForward, {"8,000", "0,00", "0,00"}},
        {At::SelectionReturn, {"-8,000", "0,00", "0,00"}},
        {At::EngagementForward, {"0,000", "10,00", "-10,00"}},
        {At::EngagementReturn, {"0,000", "-10,00", "10,00"}},
    };
    expectReadOutsAt<TFormMehPrivZad>(cases, &selection, &engagement, &boxes);
}

} // namespace
