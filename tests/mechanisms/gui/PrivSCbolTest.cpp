// The clutch-drive window: its controls, the pedal program driven tick by tick,
// the steady turn of flywheel, discs and flange, the view rotation, the
// read-outs, and picking and measurement with the generated parts.

#include "mechanisms/UnitPrivSCbol.h"

#include "platform/dialogs/SaveDialog.h"
#include "platform/render/SceneViewer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/DummyCube.h"
#include "platform/scene/FreeForm.h"
#include "platform/scene/Lines.h"
#include "platform/scene/Sphere.h"
#include "platform/skin/Controls.h"
#include "platform/timing/WindowTimer.h"
#include "tests/mechanisms/gui/WindowTestSupport.h"
#include "viewer/PickTools.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

using mechanisms::TFormPrivSCbol;
using namespace window_tests;

namespace {

// --- controls ---

TEST(PrivSCbolControls, MatchTheLayout) {
    TFormPrivSCbol w;
    const char* const panel = "bsSkinGroupBox1";
    const QString start = "Включить анимацию", stop = "Остановить анимацию";
    const ControlRow frameRows[] = {
        {panel, kGroupBox, "Panel1", {8, 8, 185, 673}, "Движения:", "", true, "Arial", 12},
        creditLabelRow(756),
    };
    expectControls(w, frameRows);
    expectControls(w, controlRows(TFormPrivSCbol::controls(), "TFormPrivSCbol"));
    expectControls(w, controlRows(TFormPrivSCbol::toolControls(), "TFormPrivSCbol"));
    // The animation and view-rotation buttons share the start and stop pictures.
    expectStartStopPictures(w, {"bsSkinButton1", "bsSkinButton3"},
                            {"bsSkinButton2", "bsSkinButton4"});
    EXPECT_EQ(w.bsSkinButton7->iconSize(), QSize(24, 24));
    const auto* dialog = w.findChild<skin::SkinSaveDialog*>("bsSkinSaveDialog1");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title, QString("Сохранение файла AVI"));
    EXPECT_EQ(dialog->filter, QString("AVI (AVI)|*.avi|MP4 (*.mp4)|*.mp4"));
    EXPECT_EQ(dialog->fileName, QString("*.avi"));
    ASSERT_NE(w.AVIRecorder1, nullptr);
    EXPECT_EQ(w.bsSkinGroupBox1, w.controlPanel);
    // The slider counts transparency in percent, so 0 stands for an opaque part. A value of 70
    // gives a diffuse alpha of 0.3 in the picking test below.
    EXPECT_EQ(w.bsSkinSlider1->minimum(), 0);
    EXPECT_EQ(w.bsSkinSlider1->maximum(), 100);
    EXPECT_EQ(w.bsSkinSlider1->value(), 0);
    EXPECT_EQ(w.bsSkinSlider1->singleStep(), 10);

    EXPECT_EQ(w.windowTitle(), QString()); // no caption before the first Timer3 tick
    EXPECT_EQ(w.size(), QSize(951, 756));
    EXPECT_EQ(w.pos(), QPoint(192, 130));
    struct TimerRow {
        skin::WindowTimer* timer;
        const char* name;
        int interval;
        bool enabled;
    };
    // Timer3 and Timer7 are enabled from construction, so the steady turn and the read-outs need
    // no button. The others wait for a start: Timer1 presses the pedal, Timer2 releases it and
    // Timer6 turns the view.
    for (const TimerRow& t : {TimerRow{w.Timer1, "Timer1", 40, false},
                              {w.Timer2, "Timer2", 40, false},
                              {w.Timer3, "Timer3", 1, true},
                              {w.Timer6, "Timer6", 1, false},
                              {w.Timer7, "Timer7", 100, true}}) {
        SCOPED_TRACE(t.name);
        ASSERT_NE(t.timer, nullptr);
        EXPECT_EQ(t.timer->objectName(), QString(t.name));
        EXPECT_EQ(t.timer->interval(), t.interval);
        EXPECT_EQ(t.timer->enabled(), t.enabled);
    }
    // The timer names skip 4 and 5. The lookup goes by object name, so it also catches a timer
    // that was added without a member for it.
    EXPECT_EQ(w.findChild<skin::WindowTimer*>("Timer4"), nullptr);
    EXPECT_EQ(w.findChild<skin::WindowTimer*>("Timer5"), nullptr);
}

// --- the pedal ---

struct Pose {
    // One moving coordinate from each of six parts. pose() fills these by position in its brace
    // list, so a field added or moved here must be added or moved there too.
    float pedalRoll, springScaleY, pusherY, forkRoll, boosterX, sleeveX;
};

// Reads the scene objects themselves at the moment of the call, so two snapshots taken around an
// action show whether that action moved anything.
Pose pose(const TFormPrivSCbol& w) {
    return {w.object("Pedal").rollAngle(),
            w.object("FFPruginaPedali").scale().y,
            w.object("FFTolkatelPodped").position().y,
            w.object("FFRychagVilka").rollAngle(),
            w.object("FFTolkatelPGU").position().x,
            w.object("MuftaSc").position().x};
}

// Exact float comparison on purpose: it serves checks that nothing touched the parts between two
// snapshots. After a press and release it would be too strict, because most of the steps are
// inexact and leave rounding behind.
bool operator==(const Pose& a, const Pose& b) {
    return a.pedalRoll == b.pedalRoll && a.springScaleY == b.springScaleY &&
           a.pusherY == b.pusherY && a.forkRoll == b.forkRoll && a.boosterX == b.boosterX &&
           a.sleeveX == b.sleeveX;
}

// Describes the pedal to the shared swing helpers: start, stop, the pressing and releasing timers,
// the watched angle, then the pressed limit, the rest angle and the step per tick. The lambdas
// hold the window by reference, so it must outlive the returned Program.
Program pedal(TFormPrivSCbol& w) {
    return {"pedal",
            [&w] { w.bsSkinButton1Click(); },
            [&w] { w.bsSkinButton2Click(); },
            w.Timer1,
            w.Timer2,
            [&w] { return pose(w).pedalRoll; },
            {-22.0f, 0.0f, -0.5f}};
}

// The counts follow from the travel and the step: 22 degrees at 0.5 a tick is 44 ticks, the same
// in both directions.
TEST(PrivSCbolPedal, EachHalfTakes44TicksAndTheStopLeavesThePartsStanding) {
    TFormPrivSCbol w;
    expectSwing(pedal(w), 44, 44);
}

TEST(PrivSCbolPedal, FullPressAndRelease) {
    TFormPrivSCbol w;
    w.bsSkinButton1Click();
    // Only Timer1 is ticked here, by hand, so the count does not depend on real time.
    ASSERT_EQ(ticksToLimit(*w.Timer1), 44);
    const Pose pressed = pose(w);
    // Can be compared exactly, since 0.5 and its multiples up to 22 have exact binary values.
    EXPECT_EQ(pressed.pedalRoll, -22.0f);
    // The other steps are extended-precision constants, each sum stored as a single.
    EXPECT_EQ(pressed.springScaleY, extendedSum(1.0f, 0.006L, 44));
    // 0.6 has no exact binary value, so 44 single additions need not equal 44 * 0.6. The expected
    // value repeats the additions with the same rounding, and a changed step type or order of
    // rounding would show up here.
    EXPECT_EQ(pressed.pusherY, extendedSum(0.0f, -0.6L, 44));
    EXPECT_EQ(pressed.forkRoll, extendedSum(0.0f, -0.2L, 44));
    EXPECT_EQ(pressed.boosterX, extendedSum(0.0f, -0.4L, 44));
    EXPECT_EQ(pressed.sleeveX, extendedSum(0.0f, 0.3L, 44));
    // The same results against plain decimals, so that the exact checks do not rest on the summing
    // helper alone: 1 + 44 * 0.006 = 1.264, and 44 * -0.6 = -26.4.
    EXPECT_NEAR(pressed.springScaleY, 1.264f, 1e-5f);
    EXPECT_NEAR(pressed.pusherY, -26.4f, 1e-4f);
    EXPECT_NEAR(pressed.forkRoll, -8.8f, 1e-4f);
    EXPECT_NEAR(pressed.boosterX, -17.6f, 1e-4f);
    EXPECT_NEAR(pressed.sleeveX, 13.2f, 1e-4f);

    // The release takes the same steps with the opposite sign. Adding and then subtracting an
    // inexact step can leave a small remainder, hence the tolerances below for the parts other
    // than the pedal.
    ASSERT_EQ(ticksToLimit(*w.Timer2), 44);
    const Pose released = pose(w);
    EXPECT_EQ(released.pedalRoll, 0.0f);
    EXPECT_NEAR(released.springScaleY, 1.0f, 1e-5f);
    EXPECT_NEAR(released.pusherY, 0.0f, 1e-4f);
    EXPECT_NEAR(released.forkRoll, 0.0f, 1e-4f);
    EXPECT_NEAR(released.boosterX, 0.0f, 1e-4f);
    EXPECT_NEAR(released.sleeveX, 0.0f, 1e-4f);
    // Reaching rest hands the motion back to Timer1, so the pedal keeps cycling until the stop
    // button is pressed.
    EXPECT_TRUE(w.Timer1->enabled()); // pressing again
}

TEST(PrivSCbolPedal, NothingIsResetAfterManyCycles) {
    TFormPrivSCbol w;
    w.bsSkinButton1Click();
    // 20 cycles of 88 ticks make 1760 roundings for a part with an inexact step. The tolerances
    // below are therefore ten times those of the single cycle.
    for (int cycle = 0; cycle < 20; ++cycle) {
        ASSERT_EQ(ticksToLimit(*w.Timer1), 44);
        ASSERT_EQ(ticksToLimit(*w.Timer2), 44);
    }
    w.bsSkinButton2Click();
    const Pose p = pose(w);
    EXPECT_EQ(p.pedalRoll, 0.0f);
    // Back at rest only up to the rounding the unexact steps gathered.
    EXPECT_NEAR(p.springScaleY, 1.0f, 1e-4f);
    EXPECT_NEAR(p.pusherY, 0.0f, 1e-3f);
    EXPECT_NEAR(p.boosterX, 0.0f, 1e-3f);
    EXPECT_NEAR(p.sleeveX, 0.0f, 1e-3f);
    // The start resets nothing of it.
    w.bsSkinButton1Click();
    // Compared exactly with the drifted pose: a start that snapped the parts to their rest values
    // would fail here even though the drift is tiny.
    EXPECT_TRUE(pose(w) == p);
}

TEST(PrivSCbolPedal, RestartsWhileMovingHoverAndHandOverAsTheTimersMeet) {
    // Three windows, because each helper drives the pedal and needs to begin from a fresh pose.
    TFormPrivSCbol a, b, c;
    expectStartWhileForwardKeepsGoing(pedal(a));
    expectHoverWhenStartedWhileReturning(pedal(b));
    expectHandOverOneStepFromTheReturnLimit(pedal(c));
}

TEST(PrivSCbolPedal, StoppedWhileReleasingResumesPressingWhereItStood) {
    TFormPrivSCbol w;
    // From -10 there are 12 degrees left to -22, which at 0.5 a tick is 24 ticks.
    expectResumeForwardFrom(pedal(w), -10.0f, 24);
}

TEST(PrivSCbolPedal, TheStartKeepsEveryPartWhereItStood) {
    TFormPrivSCbol w;
    w.bsSkinButton1Click();
    // 44 rounds press to -22 and the remaining 6 release by 3 degrees, which gives the -19 below.
    // A timer enabled by the hand-over takes its first step in the next round, not in the same
    // one.
    for (int i = 0; i < 50; ++i)
        tickEnabled({w.Timer1, w.Timer2});
    w.bsSkinButton2Click();
    const Pose stopped = pose(w);
    ASSERT_EQ(stopped.pedalRoll, -19.0f);
    w.bsSkinButton1Click();
    EXPECT_TRUE(pose(w) == stopped);
    // Stopped during the release, the pedal presses again from -19: the start always picks Timer1
    // and does not remember the direction.
    EXPECT_TRUE(w.Timer1->enabled());
    EXPECT_FALSE(w.Timer2->enabled());
}

// --- the steady turn ---

const char* const kTurning[] = {"Mahovik", "DiskNajim", "DiskVedom", "FlanecT_180"};

TEST(PrivSCbolSteadyTurn, EachTimer3TickWritesTheCaptionThenTurnsTheFourParts) {
    TFormPrivSCbol w;
    w.GLSceneViewer1->renderOnce();
    w.GLSceneViewer1->renderOnce();
    // Read before the tick, which puts this rate into the caption and then restarts the frame
    // counter.
    const float fps = w.GLSceneViewer1->framesPerSecond();
    w.Timer3->tick();
    EXPECT_EQ(w.windowTitle(), viewer::TFormMehanizm::formatFpsCaption(w.layout().fpsCaption, fps));
    EXPECT_TRUE(w.windowTitle().startsWith(
        "Анимация гидропневматического привода сцепления (размерности 430).   "
        "Производительность видеокарты = "));
    EXPECT_EQ(w.GLSceneViewer1->frameCount(), 0u); // the counter restarts at every tick
    for (const char* name : kTurning)
        EXPECT_EQ(w.object(name).pitchAngle(), 1.0f) << name;
    // The disc's pivot keeps its own layout pitch; the disc turns inside it.
    EXPECT_EQ(w.object("GLDiskNajim").pitchAngle(), 25.0f);
}

TEST(PrivSCbolSteadyTurn, WholeDegreesThatWrapAndAFullTurnComesBack) {
    TFormPrivSCbol w;
    const scene::SceneObject& flywheel = w.object("Mahovik");
    // Copies taken before the turn, while flywheel is a reference and follows the object. The
    // comparison at the end needs both.
    const glm::vec4 up = flywheel.up(), direction = flywheel.direction();
    for (int i = 0; i < 180; ++i)
        w.Timer3->tick();
    // The stored pitch lies above -180 and up to 180 inclusive: 180 is kept, and one more degree
    // gives -179 rather than 181.
    EXPECT_EQ(flywheel.pitchAngle(), 180.0f);
    w.Timer3->tick();
    EXPECT_EQ(flywheel.pitchAngle(), -179.0f);
    // 179 more ticks after the 181 above complete the 360.
    for (int i = 181; i < 360; ++i)
        w.Timer3->tick();
    for (const char* name : kTurning) {
        SCOPED_TRACE(name);
        EXPECT_EQ(w.object(name).pitchAngle(), 0.0f);
    }
    // About the X axis they sit on: a full turn brings the flywheel back.
    EXPECT_NEAR(glm::distance(flywheel.up(), up), 0.0f, 1e-3f);
    // The vectors are checked besides the angle because a stored 0 alone would not prove that the
    // part is really back. The tolerance covers the rounding of 360 small rotations.
    EXPECT_NEAR(glm::distance(flywheel.direction(), direction), 0.0f, 1e-3f);
}

TEST(PrivSCbolSteadyTurn, GoesOnWhileThePedalMovesAndNoControlStopsIt) {
    TFormPrivSCbol w;
    w.bsSkinButton1Click();
    w.bsSkinButton3Click();
    // The pedal's 40 ms ticks among the 1 ms caption timer's (as fast as the
    // window system delivers them: one tick in 16 ms).
    int turns = 0;
    // 44 rounds give one full press and 88 steady turns. That stays below 180, so the pitch can be
    // compared with the plain count without wrapping.
    for (int round = 0; round < 44; ++round) {
        for (int i = 0; i < 2; ++i, ++turns)
            tickEnabled({w.Timer3, w.Timer6});
        tickEnabled({w.Timer1, w.Timer2});
    }
    EXPECT_EQ(pose(w).pedalRoll, -22.0f); // the pedal keeps its pace
    EXPECT_TRUE(w.Timer2->enabled());
    EXPECT_EQ(w.object("DiskVedom").pitchAngle(), static_cast<float>(turns));
    // Every stop button of the window, then the window hidden.
    w.bsSkinButton2Click();
    w.bsSkinButton4Click();
    w.show();
    w.hide();
    ASSERT_FALSE(w.isVisible());
    EXPECT_TRUE(w.Timer3->enabled());
    // The underlying Qt timer is checked as well as the flag, since hiding the window could stop
    // one and leave the other set.
    EXPECT_TRUE(w.Timer3->qtimer().isActive());
    w.Timer3->tick();
    for (const char* name : kTurning)
        EXPECT_EQ(w.object(name).pitchAngle(), static_cast<float>(turns + 1)) << name;
    // Timer2 was enabled when the stop button was pressed, so an unchanged angle shows that the
    // release was halted too.
    EXPECT_EQ(pose(w).pedalRoll, -22.0f);
}

// --- view rotation ---

TEST(PrivSCbolViewRotation, TurnsTheSceneAboutItsUpAxisUntilStopped) {
    TFormPrivSCbol w;
    w.bsSkinButton3Click();
    EXPECT_TRUE(w.Timer6->enabled());
    // 300 ticks of 0.3 degree make a quarter turn, which brings the scene's direction onto +X and
    // leaves its up axis on +Y.
    for (int i = 0; i < 300; ++i)
        w.Timer6->tick();
    EXPECT_NEAR(w.Scene->turnAngle(), 90.0f, 1e-3f);
    EXPECT_NEAR(w.Scene->direction().x, 1.0f, 1e-4f);
    EXPECT_NEAR(w.Scene->up().y, 1.0f, 1e-6f);
    w.bsSkinButton4Click();
    EXPECT_FALSE(w.Timer6->enabled());
    const float reached = w.Scene->turnAngle();
    // The pedal's start is pressed too, so that neither start button can reset the view angle.
    // Timer1 is not ticked afterwards, which is why the pedal still reads 0.
    w.bsSkinButton1Click();
    w.bsSkinButton3Click();
    EXPECT_EQ(w.Scene->turnAngle(), reached); // never reset
    EXPECT_EQ(pose(w).pedalRoll, 0.0f);       // and it moves nothing inside the scene
}

// --- read-outs ---

std::vector<skin::SkinNumericEdit*> boxes(const TFormPrivSCbol& w) {
    // The order is pedal, booster, sleeve, and the expected texts in the tests are matched to it
    // by position.
    return {w.bsSkinNumericEdit1, w.bsSkinNumericEdit3, w.bsSkinNumericEdit4};
}

TEST(PrivSCbolReadOuts, PedalBoosterAndSleeveAtRestAndAtFullPress) {
    TFormPrivSCbol w;
    expectReadOuts(*w.Timer7, boxes(w), {"0,000", "0,00", "0,00"});
    w.bsSkinButton1Click();
    ASSERT_EQ(ticksToLimit(*w.Timer1), 44);
    // The last box shows -17.6 / 1.59 = -11.07, although the sleeve part itself stands at +13.2 at
    // full press.
    expectReadOuts(*w.Timer7, boxes(w), {"-22,000", "-17,60", "-11,07"});
    // The sleeve's box is the booster box's value over 1.59, formed in extended precision.
    EXPECT_EQ(w.bsSkinNumericEdit4->value(),
              static_cast<double>(static_cast<long double>(w.bsSkinNumericEdit3->value()) / 1.59L));
    EXPECT_EQ(w.bsSkinNumericEdit3->value(), static_cast<double>(pose(w).boosterX));
    EXPECT_EQ(w.bsSkinNumericEdit1->value(), -22.0);
}

TEST(PrivSCbolReadOuts, TheSleeveBoxFollowsTheBoosterBoxNotTheSleeveNorTyping) {
    // With the decimal comma in force, "9,5" typed below is a well-formed number, so its refusal
    // comes from the box being an output and not from its format.
    LocaleScope locale(QLocale::Russian);
    TFormPrivSCbol w;
    w.bsSkinButton1Click();
    // Ten ticks of -0.4 put the booster at -4, and -4 / 1.59 rounds to -2.52.
    for (int i = 0; i < 10; ++i)
        w.Timer1->tick();
    w.Timer7->tick();
    EXPECT_EQ(w.bsSkinNumericEdit3->text(), QString("-4,00"));
    EXPECT_EQ(w.bsSkinNumericEdit4->text(), QString("-2,52"));

    // The sleeve moved by hand, and typing into the booster box: neither counts.
    w.object("MuftaSc").setPositionCoordinate(0, 100.0f);
    w.bsSkinNumericEdit3->selectAll();
    QTest::keyClicks(w.bsSkinNumericEdit3, "9,5");
    EXPECT_EQ(w.bsSkinNumericEdit3->text(), QString("-4,00")); // an output only
    EXPECT_EQ(pose(w).boosterX, extendedSum(0.0f, -0.4L, 10));
    // A second refresh after the tampering: both texts come out the same, because they are derived
    // from the booster's position and the sleeve's 100 is not read.
    w.Timer7->tick();
    EXPECT_EQ(w.bsSkinNumericEdit3->text(), QString("-4,00"));
    EXPECT_EQ(w.bsSkinNumericEdit4->text(), QString("-2,52"));
}

// --- the tools with the generated parts ---

using PrivSCbolViewTest = WindowWithParts<TFormPrivSCbol>;

TEST_F(PrivSCbolViewTest, AClickNamesThePartAndTheSliderFadesIt) {
    const auto gearbox = visiblePixel(*w, "SCnepodv");
    const auto background = backgroundPixel(*w);
    // Both pixels are optional results and are dereferenced below, so the test has to end here if
    // either was not found.
    ASSERT_TRUE(gearbox && background);
    clickAt(*w, *gearbox);
    EXPECT_EQ(w->bsSkinLabel3->text(), QString("КПП"));
    EXPECT_EQ(w->pickTools().pickedObject(), &w->object("SCnepodv"));
    EXPECT_EQ(w->bsSkinSlider1->value(), 0);
    w->bsSkinSlider1->setValue(70);
    // 1 - 70 / 100 = 0.3. The fade stays on the part after the pick is cleared.
    EXPECT_EQ(w->object("SCnepodv").material().diffuse.a, 0.3f);
    clickAt(*w, *background);
    EXPECT_EQ(w->bsSkinLabel3->text(), QString());
    EXPECT_EQ(w->pickTools().pickedObject(), nullptr);
    w->bsSkinSlider1->setValue(0); // nothing picked: nothing changes
    EXPECT_EQ(w->object("SCnepodv").material().diffuse.a, 0.3f);
}

TEST_F(PrivSCbolViewTest, TwoClicksMeasureBetweenTwoParts) {
    const auto gearbox = visiblePixel(*w, "SCnepodv");
    const auto housing = visiblePixel(*w, "FFKarSCepl");
    ASSERT_TRUE(gearbox && housing);
    const int width = w->GLSceneViewer1->width(), height = w->GLSceneViewer1->height();
    // Finds the surface point by casting the camera's ray through the pixel at the part itself,
    // which gives the expected length without going through the measuring tool.
    auto surface = [&](QPoint p, const char* part) {
        return w->object(part)
            .rayCastIntersect(w->GLCamera1->screenToRay(p.x(), p.y(), width, height))
            ->point;
    };
    const glm::vec3 a = surface(*gearbox, "SCnepodv"), b = surface(*housing, "FFKarSCepl");
    LocaleScope locale(QLocale::English);
    QTest::mouseClick(w->bsSkinButton7, Qt::LeftButton);
    // The button arms the tool at step 1, and the second point returns it to 0, ready for another
    // measurement.
    EXPECT_EQ(w->pickTools().measureStep(), 1);
    clickAt(*w, *gearbox);
    EXPECT_TRUE(w->object("O_T1").visible());
    clickAt(*w, *housing);
    EXPECT_EQ(w->pickTools().measureStep(), 0);
    EXPECT_NEAR(w->pickTools().measuredLength(), glm::distance(a, b), 1e-2f);
    EXPECT_EQ(w->bsSkinLabel2->text(), viewer::formatLength(w->pickTools().measuredLength()));
    EXPECT_TRUE(w->bsSkinLabel2->text().endsWith(" mm"));
    EXPECT_TRUE(w->object("O_T2").visible());
    EXPECT_TRUE(w->object("O_L").visible());
    // Node 1 is the far end of the drawn line and must coincide with the second measured point.
    EXPECT_EQ(w->object<scene::Lines>("O_L").nodes().at(1), w->pickTools().measurePoint2());
}

TEST_F(PrivSCbolViewTest, TheFirstWheelNotchOutScalesTheMarkersTo1_1) {
    // 120 is the wheel delta of one standard notch.
    w->FormMouseWheel(120);
    const auto& marker = w->object<scene::Sphere>("O_T1");
    // The radius keeps its value and only the scale grows, so the marker is drawn at 10 * 1.1 =
    // 11.
    EXPECT_EQ(marker.radius(), 10.0f);
    EXPECT_NEAR(marker.scale().x, 1.1f, 1e-6f);
    EXPECT_EQ(w->object("O_T2").scale(), marker.scale());
}

} // namespace
