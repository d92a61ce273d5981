// The front of the rod drive: its controls, both motion programs driven tick by
// tick, and the read-outs.

#include "mechanisms/UnitTyagaPered.h"

#include "platform/scene/DummyCube.h"
#include "platform/skin/Controls.h"
#include "platform/timing/WindowTimer.h"
#include "tests/mechanisms/gui/WindowTestSupport.h"
#include "tests/support/QtEnvironment.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

using mechanisms::TFormTyagaPered;
using namespace window_tests;

namespace {

// Checks a freshly built window that is neither shown nor started, so every value here comes from
// construction alone.
TEST(TyagaPeredControls, MatchTheLayout) {
    TFormTyagaPered w;
    const char* const panel = "bsSkinGroupBox1";
    const ControlRow frameRows[] = {
        {panel, kGroupBox, "Panel1", {8, 8, 153, 465}, "Движения:", "", true, "Arial", 12},
    };
    expectControls(w, frameRows);
    // The panel's row is written out above, while these rows come from the window's own control
    // table, so this call compares the built controls with that table.
    expectControls(w, controlRows(TFormTyagaPered::controls(), "TFormTyagaPered"));
    expectStartStopPictures(w, {"bsSkinButton1", "bsSkinButton3"},
                            {"bsSkinButton2", "bsSkinButton4"});
    EXPECT_EQ(w.findChild<QWidget*>("bsSkinNumericEdit2"), nullptr); // there is no box 2

    EXPECT_EQ(w.windowTitle(), QString("Передняя часть механического тягового привода КПП"));
    EXPECT_EQ(w.size(), QSize(866, 607));
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    // Integer rectangles of odd and even sizes round their centres differently, so one pixel of
    // total offset still counts as centred.
    EXPECT_LE((w.geometry().center() - desktop.center()).manhattanLength(), 1);
    expectTimers({{w.Timer1, "Timer1", 40, false},
                  {w.Timer2, "Timer2", 40, false},
                  {w.Timer4, "Timer4", 1, false},
                  {w.Timer5, "Timer5", 1, false},
                  {w.Timer7, "Timer7", 100, true},
                  {w.Timer3, "Timer3", 1000, true}});
    // No timer follows the shift window's view rotation: the assembly stands at
    // its layout orientation.
    EXPECT_EQ(w.Timer6, nullptr);
    EXPECT_EQ(w.findChild<skin::WindowTimer*>("Timer6"), nullptr);
}

// --- motion programs ---

struct Pose {
    // The function pose fills these fields by position, and all are floats, so a changed order in
    // one place alone would still compile and mix up the values.
    float leverPitch, leverTurn, leverMeshRoll, leverMeshTurn, bushingMeshPitch, bushingPitch;
    float bushingX, shaftX, rodTurn;
};

Pose pose(const TFormTyagaPered& w) {
    const auto& lever = w.object("Rychag112");
    const auto& leverMesh = w.object("FFRychag112");
    const auto& bushing = w.object("Vtulka520Val010");
    return {lever.pitchAngle(),
            lever.turnAngle(),
            leverMesh.rollAngle(),
            leverMesh.turnAngle(),
            w.object("FFVtulka520Val010").pitchAngle(),
            bushing.pitchAngle(),
            bushing.position().x,
            w.object("Valik415").position().x,
            w.object("Tyaga206500").turnAngle()};
}

Program selection(TFormTyagaPered& w) {
    // The braces hold the forward limit, the return limit and the step per tick in degrees. The
    // lambda refers to the window, so the window must outlive the returned program.
    return selectionProgram(w, [&w] { return pose(w).leverPitch; }, {4.0f, -4.0f, 0.5f});
}

Program engagement(TFormTyagaPered& w) {
    // The same scheme on the lever mesh's roll: 11 / 0.5 gives 22 ticks from rest to the forward
    // limit.
    return engagementProgram(w, [&w] { return pose(w).leverMeshRoll; }, {11.0f, -11.0f, 0.5f});
}

void expectEngagementAtRest(const Pose& p) {
    EXPECT_EQ(p.leverMeshRoll, 0.0f);
    EXPECT_EQ(p.shaftX, 0.0f);
    // The bushing rests at x = 135, not at zero, and its travel is added to that.
    EXPECT_EQ(p.bushingX, 135.0f);
    EXPECT_EQ(p.rodTurn, 0.0f);
}

void expectSelectionAtRest(const Pose& p) {
    EXPECT_EQ(p.leverPitch, 0.0f);
    EXPECT_EQ(p.bushingMeshPitch, 0.0f);
    EXPECT_EQ(p.bushingPitch, 0.0f);
}

TEST(TyagaPeredMotion, BothProgramsSwingBetweenTheirLimits) {
    TFormTyagaPered a, b;
    // From rest to 4 in steps of 0.5 takes 8 ticks, and the full way from 4 to -4 takes 16. The
    // engagement covers 11 and then 22 degrees, so 22 and 44 ticks. Each program has its own
    // window because starting one resets the other's parts.
    expectSwing(selection(a), 8, 16);
    expectSwing(engagement(b), 22, 44);
}

TEST(TyagaPeredMotion, LimitPoses) {
    TFormTyagaPered w;
    w.bsSkinButton1Click();
    ticksToLimit(*w.Timer1);
    Pose p = pose(w);
    EXPECT_EQ(p.bushingMeshPitch, 10.0f);
    // The exact check pins the rounding of eight accumulated steps of 0.4; the next one gives the
    // plain figure, 8 * 0.4 = 3.2.
    EXPECT_EQ(p.bushingPitch, extendedSum(0.0f, 0.4L, 8));
    EXPECT_NEAR(p.bushingPitch, 3.2f, 1e-4f);
    expectEngagementAtRest(p);
    // The return runs on from the forward limit: 16 steps of 0.4 take the bushing from 3.2 to
    // -3.2.
    ticksToLimit(*w.Timer2);
    p = pose(w);
    EXPECT_EQ(p.bushingMeshPitch, -10.0f);
    EXPECT_NEAR(p.bushingPitch, -3.2f, 1e-4f);

    w.bsSkinButton2Click();
    w.bsSkinButton3Click();
    expectSelectionAtRest(pose(w));
    ticksToLimit(*w.Timer4);
    p = pose(w);
    // Over 22 ticks the shaft and the bushing both move 22 * 0.7 = 15.4, the bushing from 135 to
    // 150.4, while the rod turns 22 * -0.16 = -3.52.
    EXPECT_EQ(p.shaftX, extendedSum(0.0f, 0.7L, 22));
    EXPECT_NEAR(p.shaftX, 15.4f, 1e-4f);
    EXPECT_EQ(p.bushingX, extendedSum(135.0f, 0.7L, 22));
    EXPECT_NEAR(p.bushingX, 150.4f, 1e-4f);
    EXPECT_NEAR(p.rodTurn, -3.52f, 1e-4f);
    ticksToLimit(*w.Timer5);
    p = pose(w);
    // The return takes 44 more ticks, 15.4 - 44 * 0.7 = -15.4. Rounding has built up over 66
    // additions by now, hence the wider tolerance for the positions.
    EXPECT_NEAR(p.shaftX, -15.4f, 1e-3f);
    EXPECT_NEAR(p.bushingX, 119.6f, 1e-3f);
    EXPECT_NEAR(p.rodTurn, 3.52f, 1e-4f);
}

TEST(TyagaPeredMotion, EachStartReturnsTheOtherProgramsPartsToRest) {
    TFormTyagaPered w;
    w.bsSkinButton3Click();
    // Nine ticks bring the lever mesh to 4.5 of 11 degrees, so the stop falls before the limit and
    // leaves the parts displaced.
    for (int i = 0; i < 9; ++i)
        w.Timer4->tick();
    w.bsSkinButton4Click(); // an engagement stopped part-way
    w.bsSkinButton1Click();
    expectEngagementAtRest(pose(w));
    EXPECT_EQ(pose(w).leverTurn, 0.0f);
    for (int i = 0; i < 3; ++i)
        w.Timer1->tick();
    // Three steps of 0.5 counted from zero.
    EXPECT_EQ(pose(w).leverPitch, 1.5f);

    // A later engagement starts with every engagement part at rest, and puts
    // the selection parts back to rest in turn.
    w.bsSkinButton3Click();
    expectSelectionAtRest(pose(w));
    EXPECT_EQ(pose(w).leverMeshTurn, 0.0f);
    w.Timer4->tick();
    const Pose p = pose(w);
    EXPECT_EQ(p.leverMeshRoll, 0.5f);
    EXPECT_EQ(p.shaftX, extendedSum(0.0f, 0.7L, 1));
    EXPECT_EQ(p.bushingX, extendedSum(135.0f, 0.7L, 1));
    EXPECT_EQ(p.rodTurn, extendedSum(0.0f, -0.16L, 1));
    EXPECT_TRUE(w.Timer1->enabled()); // the selection goes on from rest
}

TEST(TyagaPeredMotion, RestartsWhileMovingHoverAndHandOverAsTheTimersMeet) {
    // The two builders are passed as functions together with the window type, so this test creates
    // no window itself.
    expectRestartRules<TFormTyagaPered>(&selection, &engagement);
}

TEST(TyagaPeredMotion, StopThenStartResumesForwardFromTheStoppedPose) {
    TFormTyagaPered a, b;
    // Counted from the stopped pose up to the forward limit: (4 + 2.5) / 0.5 = 13 ticks, and (11 +
    // 3) / 0.5 = 28 for the engagement.
    expectResumeForwardFrom(selection(a), -2.5f, 13);
    expectResumeForwardFrom(engagement(b), -3.0f, 28);
}

TEST(TyagaPeredMotion, BothProgramsTogetherEachMeetTheirLimits) {
    TFormTyagaPered w;
    w.bsSkinButton1Click();
    for (int i = 0; i < 3; ++i)
        w.Timer1->tick();
    w.bsSkinButton3Click();
    // The three ticks above had raised the lever to 1.5. Without this return to rest the 24 ticks
    // below would end at -2.5 instead of -4, since both limits would be met three ticks sooner.
    expectSelectionAtRest(pose(w));
    EXPECT_TRUE(w.Timer1->enabled());

    // Engagement ticks every 1 ms, selection every 40: 40 to 1 while both run.
    const HandOvers handOvers = runTogether(selection(w), engagement(w), 24, 40);
    EXPECT_EQ(handOvers.a, 2); // 8 ticks to 4, then 16 to -4
    EXPECT_EQ(pose(w).leverPitch, -4.0f);
    // The engagement gets 24 * 40 = 960 ticks. Its first limit comes after 22 and the others every
    // 44, so (960 - 22) / 44 = 21 whole swings follow, 22 hand-overs in all.
    EXPECT_EQ(handOvers.b, 1 + (24 * 40 - 22) / 44);
}

// --- read-outs ---

std::vector<skin::SkinNumericEdit*> boxes(const TFormTyagaPered& w) {
    // The order must match the texts in the cases below: lever pitch, lever mesh roll, then shaft
    // travel.
    return {w.bsSkinNumericEdit1, w.bsSkinNumericEdit3, w.bsSkinNumericEdit4};
}

TEST(TyagaPeredReadOuts, ShowTheLeverAnglesAndTheTravel) {
    const ReadOutCase cases[] = {
        {At::Rest, {"0,000", "0,00", "0,00"}},
        {At::SelectionForward, {"4,000", "0,00", "0,00"}},
        {At::SelectionReturn, {"-4,000", "0,00", "0,00"}},
        {At::EngagementForward, {"0,000", "11,00", "15,40"}},
        {At::EngagementReturn, {"0,000", "-11,00", "-15,40"}},
    };
    // The texts also fix the number of decimals, three for the first box and two for the others.
    // The travel of 15,40 is the 22 * 0.7 reached at the engagement's limit.
    expectReadOutsAt<TFormTyagaPered>(cases, &selection, &engagement, &boxes);
}

} // namespace
