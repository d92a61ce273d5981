// The master-support window: its controls, both motion programs driven tick by
// tick, and picking and measurement through the real viewer with the real parts.

#include "mechanisms/UnitMasterOpora.h"

#include "platform/render/SceneViewer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/DummyCube.h"
#include "platform/scene/FreeForm.h"
#include "platform/scene/Lines.h"
#include "platform/scene/Sphere.h"
#include "platform/skin/Controls.h"
#include "platform/timing/WindowTimer.h"
#include "tests/mechanisms/gui/WindowTestSupport.h"
#include "tests/support/QtEnvironment.h"
#include "viewer/PickTools.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

using mechanisms::TFormMasterOpora;
using namespace window_tests;

namespace {

// --- controls ---

TEST(MasterOporaControls, PlacesTextsHintsAndFontsAsTheLayoutGivesThem) {
    TFormMasterOpora w;
    const char* const window = "TFormMasterOpora";
    const char* const panel = "bsSkinGroupBox1";
    const QString start = "Включить анимацию", stop = "Остановить анимацию";
    // The panel's row is written out here, while the rows for the other controls are taken from
    // the window's own tables below.
    const ControlRow frameRows[] = {
        {panel, kGroupBox, window, {8, 8, 153, 521}, "Движения:", "", false, "Arial", 12},
    };
    expectControls(w, frameRows);
    expectControls(w, controlRows(TFormMasterOpora::controls(), "TFormMasterOpora"));
    expectControls(w, controlRows(TFormMasterOpora::toolControls(), "TFormMasterOpora"));
    // The members are the layout's controls.
    EXPECT_EQ(w.bsSkinGroupBox1, w.controlPanel);
    EXPECT_EQ(w.bsSkinButton6->objectName(), QString("bsSkinButton6"));
    EXPECT_EQ(w.bsSkinSlider1->objectName(), QString("bsSkinSlider1"));
    EXPECT_EQ(w.bsSkinSlider1->minimum(), 0);
    EXPECT_EQ(w.bsSkinSlider1->maximum(), 100);
    EXPECT_EQ(w.bsSkinSlider1->value(), 0);
    EXPECT_EQ(w.bsSkinSlider1->singleStep(), 10);

    // Pictures: start and stop share theirs, the record button's is larger.
    for (skin::SkinButton* b :
         {w.bsSkinButton1, w.bsSkinButton2, w.bsSkinButton3, w.bsSkinButton4, w.bsSkinButton6})
        EXPECT_EQ(b->iconSize(), QSize(24, 24)) << b->objectName().toStdString();
    EXPECT_EQ(w.bsSkinButton5->iconSize(), QSize(29, 29));
    // Compared as images because QImage's equality goes by pixels, whereas QPixmap offers no
    // comparison of content.
    EXPECT_EQ(w.bsSkinButton1->icon().pixmap(24).toImage(),
              w.bsSkinButton3->icon().pixmap(24).toImage());
    EXPECT_NE(w.bsSkinButton1->icon().pixmap(24).toImage(),
              w.bsSkinButton2->icon().pixmap(24).toImage());

    // The engagement buttons lie over the panel, not under it.
    const QList<QObject*> order = w.children();
    // Qt stacks sibling widgets in the order of children(), so a higher index lies on top. A
    // button that were no direct child of the window would give -1 and fail.
    EXPECT_GT(order.indexOf(w.bsSkinButton3), order.indexOf(w.controlPanel));
    EXPECT_GT(order.indexOf(w.bsSkinButton4), order.indexOf(w.controlPanel));

    EXPECT_EQ(w.windowTitle(), QString("Анимация мастер-опоры привода КПП"));
    EXPECT_EQ(w.size(), QSize(862, 608));
    EXPECT_EQ(w.pos(), QPoint(223, 224));
    // Timer1 and Timer2 drive the forward and return halves of the selection, Timer4 and Timer5
    // those of the engagement. No motion runs before a start button is pressed, whereas Timer3 is
    // on from the beginning.
    for (skin::WindowTimer* t : {w.Timer1, w.Timer2, w.Timer4, w.Timer5}) {
        EXPECT_EQ(t->interval(), 1);
        EXPECT_FALSE(t->enabled());
    }
    EXPECT_EQ(w.Timer3->interval(), 1000);
    EXPECT_TRUE(w.Timer3->enabled());
}

// --- motion programs ---

struct Pose {
    // Plain copies of the values, so a Pose taken at one limit stays as it was while the parts
    // move on. korpusRoll and sharnirBolX belong to the engagement, the others to the selection.
    float korpusPitch, korpusRoll, krestovinaPitch, sergaY, rychagRoll, sharnirMalX;
    float sharnirBolPitch, sharnirBolX, sharnirBolY, sharnirBolZ;
};

Pose pose(const TFormMasterOpora& w) {
    const auto& bol = w.object("SharnirBol");
    // Filled by position: the fields are all floats, so an entry out of order would still compile
    // and compare the wrong values.
    return {w.object("Korpus").pitchAngle(),
            w.object("Korpus").rollAngle(),
            w.object("Krestovina").pitchAngle(),
            w.object("Serga").position().y,
            w.object("Rychag").rollAngle(),
            w.object("SharnirMal").position().x,
            bol.pitchAngle(),
            bol.position().x,
            bol.position().y,
            bol.position().z};
}

// Leaves out korpusRoll and sharnirBolX, which the engagement moves, so it can be used while that
// program is under way.
void expectSelectionAtRest(const Pose& p) {
    EXPECT_EQ(p.korpusPitch, 0.0f);
    EXPECT_EQ(p.krestovinaPitch, 0.0f);
    EXPECT_EQ(p.sergaY, 0.0f);
    EXPECT_EQ(p.rychagRoll, 0.0f);
    EXPECT_EQ(p.sharnirMalX, -40.0f);
    EXPECT_EQ(p.sharnirBolPitch, 0.0f);
    EXPECT_EQ(p.sharnirBolY, -80.0f);
    EXPECT_EQ(p.sharnirBolZ, -21.6f);
}

Program selection(TFormMasterOpora& w) {
    // Forward limit, return limit and step of the angle that is read. From rest, 10.5 / 0.5 gives
    // 21 ticks, and the way from 10.5 to -10.5 gives 21 / 0.5 = 42. The lambda refers to the
    // window, which must outlive the returned Program.
    return selectionProgram(w, [&w] { return pose(w).korpusPitch; }, {10.5f, -10.5f, 0.5f});
}

Program engagement(TFormMasterOpora& w) {
    // The same limits and step as the selection, but read from the housing's roll instead of its
    // pitch.
    return engagementProgram(w, [&w] { return pose(w).korpusRoll; }, {10.5f, -10.5f, 0.5f});
}

TEST(MasterOporaMotion, BothProgramsSwingBetweenTheirLimits) {
    // A window for each program, so that neither starts from a pose the other has left.
    TFormMasterOpora a, b;
    expectSwing(selection(a), 21, 42);
    expectSwing(engagement(b), 21, 42);
}

TEST(MasterOporaMotion, SelectionReachesItsLimitsIn21TicksFromRestThen42) {
    TFormMasterOpora w;
    w.bsSkinButton1Click();
    EXPECT_TRUE(w.Timer1->enabled());
    EXPECT_FALSE(w.Timer2->enabled());
    // The 21st tick is the one that reaches the limit and switches Timer2 on.
    EXPECT_EQ(ticksToLimit(*w.Timer1), 21);
    EXPECT_TRUE(w.Timer2->enabled());

    struct Limit {
        Pose pose;
        float bolPitchAbout, bolYAbout, bolZAbout;
    };
    // Taken before the return half is ticked, which moves the same parts on.
    const Pose forward = pose(w);
    EXPECT_EQ(ticksToLimit(*w.Timer2), 42);
    EXPECT_TRUE(w.Timer1->enabled());
    const Pose back = pose(w);

    // Forward is 21 steps from rest: pitch 21 * 0.8 = 16.8, Y -80 - 21 * 0.2 = -84.2, Z -21.6 + 21
    // * 0.7 = -6.9. The return takes 42 steps back from there: 16.8 - 33.6 = -16.8, -84.2 + 8.4 =
    // -75.8 and -6.9 - 29.4 = -36.3.
    const Limit limits[] = {{forward, 16.8f, -84.2f, -6.9f}, {back, -16.8f, -75.8f, -36.3f}};
    const float sign[] = {1.0f, -1.0f};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "forward limit" : "return limit");
        const Pose& p = limits[i].pose;
        // Exact comparison works for these values because steps of 0.5 have no rounding in binary.
        // The sums of 0.8, 0.7 and 0.2 do round, so they are compared with a tolerance here and
        // exactly only through extendedSum.
        EXPECT_EQ(p.korpusPitch, 10.5f * sign[i]);
        EXPECT_EQ(p.krestovinaPitch, 10.5f * sign[i]);
        EXPECT_EQ(p.rychagRoll, 10.5f * sign[i]);
        EXPECT_EQ(p.sergaY, 10.5f * sign[i]);
        EXPECT_EQ(p.sharnirMalX, -40.0f + 10.5f * sign[i]);
        EXPECT_NEAR(p.sharnirBolPitch, limits[i].bolPitchAbout, 1e-4f);
        EXPECT_NEAR(p.sharnirBolY, limits[i].bolYAbout, 1e-4f);
        EXPECT_NEAR(p.sharnirBolZ, limits[i].bolZAbout, 1e-4f);
        EXPECT_EQ(p.korpusRoll, 0.0f); // engagement's values stay
        EXPECT_EQ(p.sharnirBolX, 0.0f);
    }
    // The 0.8, 0.7 and 0.2 steps are summed in extended precision, each sum
    // stored as a single.
    EXPECT_EQ(forward.sharnirBolZ, extendedSum(-21.6f, 0.7L, 21));
    EXPECT_EQ(forward.sharnirBolY, extendedSum(-80.0f, -0.2L, 21));
    // The return sum starts from the stored forward value, not from the ideal -6.9, so the
    // rounding of the first 21 steps is carried along.
    EXPECT_EQ(back.sharnirBolZ, extendedSum(forward.sharnirBolZ, -0.7L, 42));
    EXPECT_EQ(back.sharnirBolY, extendedSum(forward.sharnirBolY, 0.2L, 42));

    // Timer1 is running again at this point, since the return half has just handed back to it; one
    // stop must leave both timers off.
    w.bsSkinButton2Click();
    EXPECT_FALSE(w.Timer1->enabled());
    EXPECT_FALSE(w.Timer2->enabled());
    EXPECT_EQ(pose(w).sharnirMalX, back.sharnirMalX); // the parts stay
}

TEST(MasterOporaMotion, SelectionStartedAgainBeginsFromRest) {
    // Started again while moving forward, or after a stop part-way.
    for (bool stopFirst : {false, true}) {
        SCOPED_TRACE(stopFirst ? "after a stop" : "while moving forward");
        TFormMasterOpora w;
        w.bsSkinButton1Click();
        // Seven ticks bring the pitch to 3.5. Going on from there would need only 14 more ticks to
        // 10.5, so the 21 counted below show that the second start began from rest.
        for (int i = 0; i < 7; ++i)
            w.Timer1->tick();
        if (stopFirst)
            w.bsSkinButton2Click();
        w.bsSkinButton1Click();
        expectSelectionAtRest(pose(w));
        EXPECT_EQ(ticksToLimit(*w.Timer1), 21);
        EXPECT_EQ(pose(w).korpusPitch, 10.5f);
    }
}

TEST(MasterOporaMotion, StartedWhileReturningBothTimersRunAndThePartsHover) {
    // The selection's start puts its parts back to rest; the engagement's leaves them.
    TFormMasterOpora a, b;
    // With both timers on, a forward step of 0.5 and a return step of 0.5 cancel out, so the angle
    // stays about where the start found or put it. That is 0 for the selection, and for the
    // engagement 8.5, which the return had reached on its way down from 10.5.
    expectHoverWhenStartedWhileReturning(selection(a), 0.0f);
    expectHoverWhenStartedWhileReturning(engagement(b), 8.5f);
}

TEST(MasterOporaMotion, EngagementStoppedWhileReturningResumesForward) {
    TFormMasterOpora w;
    w.bsSkinButton3Click();
    ASSERT_EQ(ticksToLimit(*w.Timer4), 21);
    ASSERT_TRUE(w.Timer5->enabled());
    EXPECT_EQ(pose(w).korpusRoll, 10.5f);
    // 21 steps of 0.7 make 14.7; the next check asks for the exact stored single.
    EXPECT_NEAR(pose(w).sharnirBolX, 14.7f, 1e-4f);
    EXPECT_EQ(pose(w).sharnirBolX, extendedSum(0.0f, 0.7L, 21));
    w.bsSkinButton4Click();

    // Stopped at -3 on the way back (27 ticks), started again: not reset.
    TFormMasterOpora b;
    // The way back from 10.5 to -3 is 13.5 / 0.5 = 27 ticks.
    expectResumeForwardFrom(engagement(b), -3.0f, 27);
    EXPECT_TRUE(b.Timer5->enabled());
}

TEST(MasterOporaMotion, BothProgramsTogetherEachMeetTheirLimits) {
    TFormMasterOpora w;
    w.bsSkinButton1Click();
    // Five ticks put the pitch at 2.5. Without the reset by the engagement's start the selection
    // would need only 16 more ticks, and the two programs would not reach their limits on the same
    // 21st tick.
    for (int i = 0; i < 5; ++i)
        w.Timer1->tick();
    // The engagement start puts the selection parts back to rest; the selection
    // goes on from there.
    w.bsSkinButton3Click();
    expectSelectionAtRest(pose(w));
    EXPECT_TRUE(w.Timer1->enabled());
    EXPECT_TRUE(w.Timer4->enabled());

    // One hand-over for each program in these 21 ticks: both are at 10.5 and have passed from the
    // forward timer to the return timer.
    HandOvers handOvers = runTogether(selection(w), engagement(w), 21);
    EXPECT_EQ(handOvers.a, 1);
    EXPECT_EQ(handOvers.b, 1);
    EXPECT_EQ(pose(w).korpusPitch, 10.5f);
    EXPECT_EQ(pose(w).korpusRoll, 10.5f);
    EXPECT_TRUE(w.Timer2->enabled() && !w.Timer1->enabled());
    EXPECT_TRUE(w.Timer5->enabled() && !w.Timer4->enabled());
    // The full way from 10.5 to -10.5, again with a single hand-over each, this time back to the
    // forward timers.
    handOvers = runTogether(selection(w), engagement(w), 42);
    EXPECT_EQ(handOvers.a, 1);
    EXPECT_EQ(handOvers.b, 1);
    EXPECT_EQ(pose(w).korpusPitch, -10.5f);
    EXPECT_EQ(pose(w).korpusRoll, -10.5f);
    EXPECT_EQ(pose(w).sharnirMalX, -50.5f);
    // 14.7 - 42 * 0.7 = -14.7. The tolerance is wider than at the first limit because 63 rounded
    // additions lie behind this value.
    EXPECT_NEAR(pose(w).sharnirBolX, -14.7f, 1e-3f);
    EXPECT_TRUE(w.Timer1->enabled() && !w.Timer2->enabled());
    EXPECT_TRUE(w.Timer4->enabled() && !w.Timer5->enabled());
}

// --- the tools with the real parts ---

using MasterOporaViewTest = WindowWithParts<TFormMasterOpora>;

TEST_F(MasterOporaViewTest, AClickShowsThePartsNameOrNothing) {
    const auto housing = visiblePixel(*w, "Korpus");
    const auto lever = visiblePixel(*w, "FFRychag");
    const auto background = backgroundPixel(*w);
    // The pixels are optional; the test ends here if one was not found, before any of them is
    // dereferenced.
    ASSERT_TRUE(housing && lever && background);

    // Component 3 is the alpha. The slider shows transparency in percent, so an alpha of 0.7 must
    // appear as (1 - 0.7) * 100 = 30 once the housing is picked.
    w->object("Korpus").setColorComponent(scene::MaterialColor::Diffuse, 3, 0.7f);
    clickAt(*w, *housing);
    EXPECT_EQ(w->bsSkinLabel6->text(), QString("Корпус"));
    EXPECT_EQ(w->pickTools().pickedObject(), &w->object("Korpus"));
    EXPECT_EQ(w->bsSkinSlider1->value(), 30);

    // The lever has no display name.
    clickAt(*w, *lever);
    EXPECT_EQ(w->bsSkinLabel6->text(), QString());
    EXPECT_EQ(w->pickTools().pickedObject(), &w->object("FFRychag"));
    EXPECT_EQ(w->bsSkinSlider1->value(), 0);

    // Picks the housing again to bring the slider from 0 back to 30; only then can the click on
    // the background show that it leaves the slider alone.
    clickAt(*w, *housing);
    clickAt(*w, *background);
    EXPECT_EQ(w->bsSkinLabel6->text(), QString());
    EXPECT_EQ(w->pickTools().pickedObject(), nullptr);
    EXPECT_EQ(w->bsSkinSlider1->value(), 30); // the slider stays
}

TEST_F(MasterOporaViewTest, AFullyTransparentHousingIsStillPicked) {
    const auto housing = visiblePixel(*w, "Korpus");
    const auto background = backgroundPixel(*w);
    ASSERT_TRUE(housing && background);
    clickAt(*w, *housing);
    w->bsSkinSlider1->setValue(100);
    EXPECT_EQ(w->object("Korpus").material().diffuse.a, 0.0f);
    // Back to 0 and up again, so the slider is seen to work in both directions before the housing
    // is left at alpha 0.
    w->bsSkinSlider1->setValue(0);
    EXPECT_EQ(w->object("Korpus").material().diffuse.a, 1.0f);
    w->bsSkinSlider1->setValue(100);
    // Draws the housing at alpha 0, so that the clicks below meet the picture with the transparent
    // part.
    w->GLSceneViewer1->renderOnce();
    // Drops the pick from the first click; otherwise the housing would still be the picked object
    // even if the last click missed it.
    clickAt(*w, *background);
    clickAt(*w, *housing);
    EXPECT_EQ(w->pickTools().pickedObject(), &w->object("Korpus"));
    EXPECT_EQ(w->bsSkinLabel6->text(), QString("Корпус"));
    EXPECT_EQ(w->bsSkinSlider1->value(), 100);
}

// The first point's marker stands over it, and a click picks what is drawn:
// the same pixel clicked again measures to the marker's near surface, its
// radius away.
TEST_F(MasterOporaViewTest, TheSamePointTwiceMeasuresToTheFirstMarkersSurface) {
    const auto housing = visiblePixel(*w, "Korpus");
    ASSERT_TRUE(housing);
    struct Case {
        QLocale::Language language;
        QString text;
    };
    // The length is the marker's radius of 10 at its unchanged scale. Only the decimal sign
    // differs between the languages, as the text follows the default locale.
    for (const Case& c : {Case{QLocale::Russian, "10,00 mm"}, Case{QLocale::English, "10.00 mm"}}) {
        QLocale::setDefault(QLocale(c.language));
        // Begins a new measurement in each round; the second click below ends it and brings the
        // step back to 0, ready for the next language.
        w->bsSkinButton6->click();
        clickAt(*w, *housing);
        // The first marker has to be in the drawn picture before the second click, which is meant
        // to hit the marker and not the housing behind it.
        w->GLSceneViewer1->renderOnce();
        clickAt(*w, *housing);
        EXPECT_EQ(w->pickTools().pickedObject(), &w->object("O_T1"));
        EXPECT_EQ(w->bsSkinLabel6->text(), QString());
        EXPECT_EQ(w->bsSkinLabel5->text(), c.text);
        EXPECT_EQ(w->pickTools().measureStep(), 0);
    }
    EXPECT_TRUE(w->object("O_T1").visible());
    EXPECT_TRUE(w->object("O_T2").visible());
    EXPECT_TRUE(w->object("O_L").visible());
}

TEST_F(MasterOporaViewTest, AMeasurementAcrossTwoPartsIsInTheFrameOfScene) {
    const auto housing = visiblePixel(*w, "Korpus");
    const auto frame = visiblePixel(*w, "Karkas");
    ASSERT_TRUE(housing && frame);
    const int width = w->GLSceneViewer1->width(), height = w->GLSceneViewer1->height();
    // Works out the expected point without the pick tools: a ray from the camera through the
    // pixel, cut with the named part alone. The hit is dereferenced unchecked, so the pixel must
    // lie on that part, as those from visiblePixel do.
    auto surface = [&](QPoint p, const char* part) {
        const auto hit = w->object(part).rayCastIntersect(
            w->GLCamera1->screenToRay(p.x(), p.y(), width, height));
        return hit->point;
    };
    const glm::vec3 a = surface(*housing, "Korpus"), b = surface(*frame, "Karkas");
    w->bsSkinButton6->click();
    clickAt(*w, *housing);
    clickAt(*w, *frame);
    EXPECT_NEAR(w->pickTools().measuredLength(), glm::distance(a, b), 1e-3f);
    // Compared through formatLength, so the check holds with a decimal comma as well as a point.
    EXPECT_EQ(w->bsSkinLabel5->text(), viewer::formatLength(w->pickTools().measuredLength()));
    EXPECT_EQ(glm::vec3(w->object("O_T2").position()), b); // `Scene` sits at the origin
    // The drawn line must begin at the first measured point.
    EXPECT_EQ(w->object<scene::Lines>("O_L").nodes().at(0), w->pickTools().measurePoint1());
}

TEST_F(MasterOporaViewTest, TheFirstWheelNotchOutShrinksTheMarkers) {
    // 120 is Qt's value for one notch of an ordinary mouse wheel. The handler is called directly,
    // without a wheel event.
    w->FormMouseWheel(120);
    const auto& marker1 = w->object<scene::Sphere>("O_T1");
    const auto& marker2 = w->object<scene::Sphere>("O_T2");
    EXPECT_NEAR(marker1.scale().x, 0.33f, 1e-6f);
    // The radius itself stays 10 and only the scale changes: 10 * 0.33 = 3.3.
    EXPECT_NEAR(marker1.radius() * marker1.scale().x, 3.3f, 1e-5f);
    EXPECT_EQ(marker2.scale(), marker1.scale());
}

} // namespace
