// The cable-drive shift window: its controls, both motion programs driven tick
// by tick, the view rotation and the read-outs.

#include "mechanisms/UnitMehPerekl.h"

#include "platform/scene/DummyCube.h"
#include "platform/skin/Controls.h"
#include "platform/timing/WindowTimer.h"
#include "tests/mechanisms/gui/WindowTestSupport.h"
#include "tests/support/QtEnvironment.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using mechanisms::TFormMehPerekl;
using namespace window_tests;

namespace {

TEST(MehPereklControls, MatchTheLayout) {
    TFormMehPerekl w;
    const char* const panel = "bsSkinGroupBox1";
    const ControlRow frameRows[] = {
        {panel, kGroupBox, "Panel1", {8, 8, 153, 537}, "Движения:", "", true, "Arial", 12},
    };
    expectControls(w, frameRows);
    expectControls(w, controlRows(TFormMehPerekl::controls(), "TFormMehPerekl"));
    expectStartStopPictures(w, {"bsSkinButton1", "bsSkinButton3", "bsSkinButton6"},
                            {"bsSkinButton2", "bsSkinButton4", "bsSkinButton7"});
    // The hint's first letter is the Latin P of the layout.
    EXPECT_EQ(skin::hint(w.bsSkinButton6).front(), QChar('P'));

    EXPECT_EQ(w.windowTitle(), QString("Анимация механизма переключения тросового привода КПП"));
    EXPECT_EQ(w.size(), QSize(867, 610));
    EXPECT_EQ(w.pos(), QPoint(215, 190));
    // Each row gives the timer, its object name, its interval in milliseconds and whether it is
    // enabled in a fresh window. The motion and rotation timers wait for a button, while Timer7
    // and Timer3 are on from the start.
    expectTimers({{w.Timer1, "Timer1", 1, false},
                  {w.Timer2, "Timer2", 1, false},
                  {w.Timer4, "Timer4", 1, false},
                  {w.Timer5, "Timer5", 1, false},
                  {w.Timer6, "Timer6", 1, false},
                  {w.Timer7, "Timer7", 100, true},
                  {w.Timer3, "Timer3", 1000, true}});
    EXPECT_FALSE(w.isVisible()); // the read-outs run hidden too
}

// --- motion programs ---

struct Pose {
    // Selection moves valikZ, sharBolZ, tyagaZ, rychagTurn and sharMalX; engagement moves
    // valikRoll, sharBolX and tyagaPitch. The two sets share no value, so a test can run one
    // program and check that the other's values stay put.
    float valikZ, valikRoll, sharBolZ, sharBolX, tyagaZ, tyagaPitch, rychagTurn, sharMalX;
};

// Copies the values out of the scene, so a pose taken before a click or tick can be compared with
// one taken after it.
Pose pose(const TFormMehPerekl& w) {
    const auto& valik = w.object("FFValik");
    const auto& sharBol = w.object("FFSharBol");
    const auto& tyaga = w.object("FFTyaga");
    // The values fill Pose by position and have one type, so a swapped pair would still compile;
    // keep this list in the order of the fields.
    return {valik.position().z,
            valik.rollAngle(),
            sharBol.position().z,
            sharBol.position().x,
            tyaga.position().z,
            tyaga.pitchAngle(),
            w.object("FFRychag2pl").turnAngle(),
            w.object("FFSharMal").position().x};
}

// Follows selection by the shaft's Z: forward limit 8, return limit -8, 0.5 a tick. The lambda
// holds the window by reference, so the window must outlive the Program.
Program selection(TFormMehPerekl& w) {
    return selectionProgram(w, [&w] { return pose(w).valikZ; }, {8.0f, -8.0f, 0.5f});
}

// Follows engagement by the shaft's roll, which runs between 10 and -10 at 0.5 a tick.
Program engagement(TFormMehPerekl& w) {
    return engagementProgram(w, [&w] { return pose(w).valikRoll; }, {10.0f, -10.0f, 0.5f});
}

TEST(MehPereklMotion, BothProgramsSwingBetweenTheirLimits) {
    // One window for each program, so neither swing starts from values the other has moved or
    // reset.
    TFormMehPerekl a, b;
    // From rest to 8 at 0.5 a tick takes 16 ticks; the full way between 8 and -8 takes 32.
    // Engagement likewise needs 10 / 0.5 = 20 and then 40.
    expectSwing(selection(a), 16, 32);
    expectSwing(engagement(b), 20, 40);
}

TEST(MehPereklMotion, SelectionLimitPoses) {
    TFormMehPerekl w;
    w.bsSkinButton1Click();
    ticksToLimit(*w.Timer1);
    const Pose forward = pose(w);
    // Timer2 carries on from the pose Timer1 reached, so the return half covers twice the distance
    // of the first one.
    ticksToLimit(*w.Timer2);
    const Pose back = pose(w);
    EXPECT_EQ(forward.sharBolZ, 8.0f);
    EXPECT_EQ(forward.tyagaZ, -8.0f);
    EXPECT_EQ(forward.sharMalX, -8.0f);
    EXPECT_NEAR(forward.rychagTurn, 6.4f, 1e-4f);
    // 0.4 has no exact binary form, so 16 steps need not give the float nearest to 6.4. The exact
    // check therefore repeats the additions, and the near check above ties the result to the plain
    // figure.
    EXPECT_EQ(forward.rychagTurn, extendedSum(0.0f, 0.4L, 16));
    EXPECT_EQ(back.sharBolZ, -8.0f);
    EXPECT_EQ(back.tyagaZ, 8.0f);
    EXPECT_EQ(back.sharMalX, 8.0f);
    // The sum starts from the forward value as stored, not from 6.4, because its rounding is
    // carried into the way back: 6.4 - 32 * 0.4 = -6.4.
    EXPECT_EQ(back.rychagTurn, extendedSum(forward.rychagTurn, -0.4L, 32));
    EXPECT_NEAR(back.rychagTurn, -6.4f, 1e-4f);
    for (const Pose& p : {forward, back}) {
        EXPECT_EQ(p.valikRoll, 0.0f); // engagement's values stay
        EXPECT_EQ(p.sharBolX, 0.0f);
        EXPECT_EQ(p.tyagaPitch, 0.0f);
    }
}

TEST(MehPereklMotion, EngagementLimitPoses) {
    TFormMehPerekl w;
    w.bsSkinButton3Click();
    ticksToLimit(*w.Timer4);
    const Pose forward = pose(w);
    ticksToLimit(*w.Timer5);
    const Pose back = pose(w);
    // 20 ticks of -0.6 give -12; the 40 ticks back add 24 and end at 12.
    EXPECT_EQ(forward.sharBolX, extendedSum(0.0f, -0.6L, 20));
    EXPECT_NEAR(forward.sharBolX, -12.0f, 1e-4f);
    EXPECT_NEAR(forward.tyagaPitch, -6.0f, 1e-4f);
    EXPECT_NEAR(back.sharBolX, 12.0f, 1e-4f);
    EXPECT_NEAR(back.tyagaPitch, 6.0f, 1e-4f);
    for (const Pose& p : {forward, back}) {
        EXPECT_EQ(p.valikZ, 0.0f); // selection's values stay
        EXPECT_EQ(p.rychagTurn, 0.0f);
        EXPECT_EQ(p.sharMalX, 0.0f);
    }
}

TEST(MehPereklMotion, EachStartPutsBackTheOtherProgramsValuesOnly) {
    TFormMehPerekl w;
    w.bsSkinButton1Click();
    w.bsSkinButton3Click();
    // Six ticks of 0.5 bring both valikZ and valikRoll to 3.0, well short of the limits at 16 and
    // 20 ticks, so both programs are still in their forward half.
    for (int i = 0; i < 6; ++i)
        tickEnabled({w.Timer1, w.Timer4});
    const Pose moved = pose(w);
    // Without movement the checks for zero below would pass even if a start reset nothing.
    ASSERT_NE(moved.valikZ, 0.0f);
    ASSERT_NE(moved.valikRoll, 0.0f);

    w.bsSkinButton1Click(); // engagement's three values to rest
    Pose p = pose(w);
    EXPECT_EQ(p.valikRoll, 0.0f);
    EXPECT_EQ(p.sharBolX, 0.0f);
    EXPECT_EQ(p.tyagaPitch, 0.0f);
    // A start pressed while its own program is moving leaves that program's values where they are.
    EXPECT_EQ(p.valikZ, moved.valikZ);
    EXPECT_EQ(p.rychagTurn, moved.rychagTurn);
    EXPECT_TRUE(w.Timer4->enabled()); // and the engagement goes on from rest

    // With engagement stopped, one more selection tick takes valikZ from 3.0 to 3.5, so the next
    // start has something to put back.
    w.bsSkinButton4Click();
    w.Timer1->tick();
    const Pose before = pose(w);
    w.bsSkinButton3Click(); // selection's five values to rest
    p = pose(w);
    EXPECT_EQ(p.valikZ, 0.0f);
    EXPECT_EQ(p.sharBolZ, 0.0f);
    EXPECT_EQ(p.tyagaZ, 0.0f);
    EXPECT_EQ(p.rychagTurn, 0.0f);
    EXPECT_EQ(p.sharMalX, 0.0f);
    EXPECT_EQ(p.valikRoll, before.valikRoll);
    EXPECT_TRUE(w.Timer1->enabled());
}

TEST(MehPereklMotion, RestartsWhileMovingHoverAndHandOverAsTheTimersMeet) {
    // The functions are passed rather than finished Programs, since a Program is bound to the one
    // window it was made for.
    expectRestartRules<TFormMehPerekl>(&selection, &engagement);
}

TEST(MehPereklMotion, StopThenStartResumesForwardFromTheStoppedPose) {
    TFormMehPerekl a, b;
    // From -3 forward to 8 is 11, or 22 ticks of 0.5. Engagement has 13 to go to reach 10, which
    // makes 26.
    expectResumeForwardFrom(selection(a), -3.0f, 22);
    expectResumeForwardFrom(engagement(b), -3.0f, 26);
}

TEST(MehPereklMotion, BothProgramsTogetherEachMeetTheirLimits) {
    TFormMehPerekl w;
    w.bsSkinButton1Click();
    for (int i = 0; i < 5; ++i)
        w.Timer1->tick();
    w.bsSkinButton3Click();
    // The five ticks had brought the shaft to 2.5. The engagement start puts it back to 0 but
    // leaves Timer1 running, so the counts below begin from rest for both programs.
    EXPECT_EQ(pose(w).valikZ, 0.0f);
    EXPECT_TRUE(w.Timer1->enabled());
    // Selection: 16 ticks from 0 to 8, then 32-tick halves; engagement 20 to 10, then 40.
    const HandOvers handOvers = runTogether(selection(w), engagement(w), 100);
    // Integer division drops the unfinished half: 84 / 32 gives 2, so there are three hand-overs,
    // at ticks 16, 48 and 80.
    EXPECT_EQ(handOvers.a, 1 + (100 - 16) / 32);
    // Hand-overs fall at ticks 20, 60 and 100. The last one is the final tick of the run, which is
    // why the roll below stands exactly at its forward limit of 10.
    EXPECT_EQ(handOvers.b, 1 + (100 - 20) / 40);
    EXPECT_EQ(pose(w).valikRoll, 10.0f);
}

// --- view rotation ---

TEST(MehPereklViewRotation, TurnsTheSceneWrapsAndIsNeverReset) {
    TFormMehPerekl w;
    w.bsSkinButton6Click();
    EXPECT_TRUE(w.Timer6->enabled());
    // 300 ticks make 90 degrees, so one tick turns the view by 0.3.
    for (int i = 0; i < 300; ++i)
        w.Timer6->tick();
    // About its up axis: a quarter turn brings its direction from +Z to +X.
    EXPECT_NEAR(w.Scene->turnAngle(), 90.0f, 1e-3f);
    EXPECT_NEAR(w.Scene->direction().x, 1.0f, 1e-4f);
    EXPECT_NEAR(w.Scene->direction().z, 0.0f, 1e-4f);
    EXPECT_NEAR(w.Scene->up().y, 1.0f, 1e-6f);

    // It runs beside a motion and moves nothing inside the scene.
    w.bsSkinButton1Click();
    w.Timer1->tick();
    w.Timer6->tick();
    EXPECT_EQ(pose(w).valikZ, 0.5f);
    w.bsSkinButton2Click();

    // With the single tick above this makes 601 ticks in all: 601 * 0.3 = 180.3, which is stored
    // as 180.3 - 360 = -179.7.
    for (int i = 0; i < 300; ++i)
        w.Timer6->tick();
    const float past = w.Scene->turnAngle(); // 180.3 wrapped
    EXPECT_NEAR(past, -179.7f, 1e-2f);
    EXPECT_NEAR(w.Scene->direction().z, -1.0f, 1e-4f);

    w.bsSkinButton7Click();
    EXPECT_FALSE(w.Timer6->enabled());
    // Both motion starts reset values of the other program, so they are pressed here to show that
    // neither touches the view angle; nor does starting the rotation again.
    w.bsSkinButton1Click();
    w.bsSkinButton3Click();
    w.bsSkinButton6Click();
    EXPECT_EQ(w.Scene->turnAngle(), past);
    w.Timer6->tick();
    EXPECT_NEAR(w.Scene->turnAngle(), -179.4f, 1e-2f);
}

// --- read-outs ---

std::vector<skin::SkinNumericEdit*> boxes(const TFormMehPerekl& w) {
    // The order must match the texts in the cases below: lever turn, shaft Z, shaft roll, then the
    // X of FFSharBol.
    return {w.bsSkinNumericEdit1, w.bsSkinNumericEdit2, w.bsSkinNumericEdit3, w.bsSkinNumericEdit4};
}

TEST(MehPereklReadOuts, ShowTheLeverTheShaftAndTheCableEnd) {
    const ReadOutCase cases[] = {
        {At::Rest, {"0,00", "0,00", "0,00", "0,00"}},
        {At::SelectionForward, {"6,40", "8,00", "0,00", "0,00"}},
        {At::SelectionReturn, {"-6,40", "-8,00", "0,00", "0,00"}},
        {At::EngagementForward, {"0,00", "0,00", "10,00", "-12,00"}},
        {At::EngagementReturn, {"0,00", "0,00", "-10,00", "12,00"}},
    };
    expectReadOutsAt<TFormMehPerekl>(cases, &selection, &engagement, &boxes);
}

TEST(MehPereklReadOuts, TypingChangesNothingAndTheNextTickWrites) {
    // The expected texts and the typed number use a decimal comma, which the Russian locale
    // supplies whatever the machine is set to.
    LocaleScope locale(QLocale::Russian);
    TFormMehPerekl w;
    w.bsSkinButton1Click();
    for (int i = 0; i < 5; ++i)
        w.Timer1->tick();
    // The boxes are written by Timer7, not by the motion timers, so the 2.5 reached after five
    // ticks shows up after this tick.
    w.Timer7->tick();
    EXPECT_EQ(w.bsSkinNumericEdit2->text(), QString("2,50"));
    // Selecting the text first means that accepted keys would replace it and be noticed.
    w.bsSkinNumericEdit2->selectAll();
    QTest::keyClicks(w.bsSkinNumericEdit2, "7,5");
    EXPECT_EQ(w.bsSkinNumericEdit2->text(), QString("2,50")); // an output only
    EXPECT_EQ(pose(w).valikZ, 2.5f);
    w.Timer1->tick();
    // The step is added to the scene's own value, 2.5 + 0.5, and not to the typed 7.5.
    EXPECT_EQ(pose(w).valikZ, 3.0f);
    w.Timer7->tick();
    EXPECT_EQ(w.bsSkinNumericEdit2->text(), QString("3,00"));
}

} // namespace
