// The rod-drive support window: its controls, both motion programs driven tick
// by tick with stops that put their parts back to rest, the frame-rate caption
// at every tick, and picking and measurement with the generated parts.

#include "mechanisms/UnitOpora.h"

#include "platform/render/SceneViewer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/DummyCube.h"
#include "platform/scene/Lines.h"
#include "platform/scene/Sphere.h"
#include "platform/skin/Controls.h"
#include "platform/timing/WindowTimer.h"
#include "tests/mechanisms/gui/WindowTestSupport.h"
#include "viewer/PickTools.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string_view>

using mechanisms::TFormOpora;
using namespace window_tests;

namespace {

// --- controls ---

TEST(OporaControls, MatchTheLayout) {
    TFormOpora w;
    const char* const panel = "bsSkinGroupBox1";
    const ControlRow frameRows[] = {
        {panel, kGroupBox, "Panel1", {0, 0, 153, 401}, "Движения:", "", true, "Arial", 12},
        creditLabelRow(608),
    };
    expectControls(w, frameRows);
    expectControls(w, controlRows(TFormOpora::controls(), "TFormOpora"));
    expectControls(w, controlRows(TFormOpora::toolControls(), "TFormOpora"));
    expectStartStopPictures(w, {"bsSkinButton1", "bsSkinButton10"},
                            {"bsSkinButton2", "bsSkinButton9"});
    EXPECT_EQ(w.bsSkinButton6->iconSize(), QSize(24, 24));
    // No recorder: the five buttons above are all the window has.
    EXPECT_EQ(w.findChildren<skin::SkinButton*>().size(), 5);
    EXPECT_EQ(w.AVIRecorder1, nullptr);
    EXPECT_EQ(w.bsSkinSlider1->maximum(), 100);
    EXPECT_EQ(w.bsSkinSlider1->value(), 0);

    EXPECT_EQ(w.windowTitle(), QString("Анимация движения по опоре привода КПП"));
    EXPECT_EQ(w.size(), QSize(862, 608));
    EXPECT_EQ(w.pos(), QPoint(236, 225));
    for (const char* name : {"Timer1", "Timer2", "Timer4", "Timer5", "Timer3"}) {
        SCOPED_TRACE(name);
        const auto* t = w.findChild<skin::WindowTimer*>(name);
        // An assertion rather than an expectation, because the lines after it use the pointer.
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->interval(), 1);
        // Timer3 alone is on in a fresh window. The string_view makes this a comparison of text;
        // two plain char pointers would be compared by address.
        EXPECT_EQ(t->enabled(), std::string_view(name) == "Timer3");
    }
    EXPECT_EQ(w.Timer6, nullptr); // no view rotation
    EXPECT_EQ(w.Timer7, nullptr); // no read-outs
}

TEST(OporaCaption, RewrittenFromTheFrameRateAtEveryTick) {
    TFormOpora w;
    for (int round = 0; round < 3; ++round) {
        w.GLSceneViewer1->renderOnce();
        // The rate has to be read before the tick, since afterwards the viewer's frame count is
        // back at 0.
        const float fps = w.GLSceneViewer1->framesPerSecond();
        w.Timer3->tick();
        EXPECT_EQ(w.windowTitle(),
                  viewer::TFormMehanizm::formatFpsCaption(w.layout().fpsCaption, fps));
        EXPECT_EQ(w.GLSceneViewer1->frameCount(), 0u);
    }
    // The expected text above comes from the window's own formatter and layout, so the wording is
    // checked here once more against a literal.
    EXPECT_TRUE(w.windowTitle().startsWith("Анимация движения по опоре механического привода КПП."
                                           "   Производительность видеокарты = "));
}

// --- motion programs ---

const char* const kSelectionParts[] = {"FF1703040", "FF1703Sharnir", "FF1703644", "FF1703645"};
// These three parts both turn with selection and slide with engagement. FF1703645 turns with them,
// but engagement stretches it instead of sliding it, so bootsScale checks it separately.
const char* const kSlidingParts[] = {"FF1703040", "FF1703Sharnir", "FF1703644"};

float bootsScale(const TFormOpora& w) {
    return w.object("FF1703645").scale().x;
}

void expectSelectionAtRest(const TFormOpora& w) {
    for (const char* name : kSelectionParts)
        EXPECT_EQ(w.object(name).pitchAngle(), 0.0f) << name;
}

// The comparison is exact on purpose: rest means the values 0 and 1 themselves, not a sum of steps
// that comes close to them.
void expectEngagementAtRest(const TFormOpora& w) {
    for (const char* name : kSlidingParts)
        EXPECT_EQ(w.object(name).position().x, 0.0f) << name;
    EXPECT_EQ(bootsScale(w), 1.0f);
}

// Pitch runs between 10.5 and -10.5 at 0.5 a tick. The fourth number, 0.0, is the pitch a stop
// leaves behind, as stops in this window return the parts to rest.
Program selection(TFormOpora& w) {
    return selectionProgram(w, [&w] { return w.object("FF1703040").pitchAngle(); },
                            {10.5f, -10.5f, 0.5f, 0.0f});
}

// Spelled out by hand because engagement is started by button 10 and stopped by button 9 in this
// window. The slide runs between 19 and -19 at 0.5 a tick, and a stop leaves it at 0.
Program engagement(TFormOpora& w) {
    return {"engagement",
            [&w] { w.bsSkinButton10Click(); },
            [&w] { w.bsSkinButton9Click(); },
            w.Timer4,
            w.Timer5,
            [&w] { return w.object("FF1703040").position().x; },
            {19.0f, -19.0f, 0.5f, 0.0f}};
}

TEST(OporaMotion, BothProgramsSwingBetweenTheirLimitsAndStopAtRest) {
    TFormOpora a, b;
    // 10.5 / 0.5 = 21 ticks from rest and 42 between the limits; engagement takes 19 / 0.5 = 38
    // and then 76.
    expectSwing(selection(a), 21, 42);
    expectSelectionAtRest(a);
    expectSwing(engagement(b), 38, 76);
    expectEngagementAtRest(b);
}

TEST(OporaMotion, LimitPoses) {
    TFormOpora w;
    w.bsSkinButton1Click();
    ticksToLimit(*w.Timer1);
    for (const char* name : kSelectionParts)
        EXPECT_EQ(w.object(name).pitchAngle(), 10.5f) << name;
    ticksToLimit(*w.Timer2);
    for (const char* name : kSelectionParts)
        EXPECT_EQ(w.object(name).pitchAngle(), -10.5f) << name;
    // Selection has crossed its whole range by now, and the slide and the scale must not have
    // moved.
    expectEngagementAtRest(w);
    w.bsSkinButton2Click();

    // The boots' scale is an extended-precision step that comes back to the
    // same values on every swing.
    w.bsSkinButton10Click();
    ticksToLimit(*w.Timer4);
    const float stretched = bootsScale(w);
    // 38 steps of 0.001 stretch the scale from 1 to 1.038; the 76 steps back bring it to 0.962.
    EXPECT_EQ(stretched, extendedSum(1.0f, 0.001L, 38));
    EXPECT_NEAR(stretched, 1.038f, 1e-5f);
    for (const char* name : kSlidingParts)
        EXPECT_EQ(w.object(name).position().x, 19.0f) << name;
    ticksToLimit(*w.Timer5);
    const float shrunk = bootsScale(w);
    EXPECT_NEAR(shrunk, 0.962f, 1e-5f);
    for (const char* name : kSlidingParts)
        EXPECT_EQ(w.object(name).position().x, -19.0f) << name;
    // Rounding errors that built up would show as a slow drift, so further swings are compared
    // exactly with the first one. The tick counts are asserted because a half of another length
    // would end on another scale.
    for (int swing = 0; swing < 3; ++swing) {
        ASSERT_EQ(ticksToLimit(*w.Timer4), 76);
        EXPECT_EQ(bootsScale(w), stretched);
        ASSERT_EQ(ticksToLimit(*w.Timer5), 76);
        EXPECT_EQ(bootsScale(w), shrunk);
    }
    expectSelectionAtRest(w);
}

TEST(OporaMotion, AStopAtAnyPointPutsItsPartsBackToRestAndTheNextStartBeginsForward) {
    // The tick counts are chosen to suit both programs, although their halves differ in length.
    struct Case {
        const char* where;
        int forwardTicks; // of the first half, whole or in part
        int returnTicks;
    };
    // 1000 stands for the whole forward half, as the loop below ends when the forward timer goes
    // off. 40 return ticks pass rest in both programs without reaching the limit: 10.5 - 20 = -9.5
    // for selection and 19 - 20 = -1 for engagement.
    const Case cases[] = {
        {"part-way forward", 7, 0},
        {"at the forward limit", 1000, 0},
        {"part-way back", 1000, 9},
        {"past rest on the way back", 1000, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        for (auto program : {&selection, &engagement}) {
            // A new window for each pairing of case and program, so nothing is carried over from
            // the run before.
            TFormOpora w;
            const Program p = program(w);
            SCOPED_TRACE(p.name);
            p.start();
            for (int i = 0; i < c.forwardTicks && p.forward->enabled(); ++i)
                p.forward->tick();
            for (int i = 0; i < c.returnTicks; ++i)
                p.back->tick();
            p.stop();
            EXPECT_FALSE(p.forward->enabled() || p.back->enabled());
            expectSelectionAtRest(w);
            expectEngagementAtRest(w);
            p.start();
            // The count proves the start from rest: a start from any other pose would need a
            // different number of forward ticks than 21 or 38.
            EXPECT_EQ(ticksToLimit(*p.forward), p.name == std::string_view("selection") ? 21 : 38);
        }
    }
}

TEST(OporaMotion, RestartsWhileMovingHoverAndHandOverAsTheTimersMeet) {
    for (auto program : {&selection, &engagement}) {
        // Each rule leaves its program in a different state, so each gets its own window.
        TFormOpora a, b, c;
        expectStartWhileForwardKeepsGoing(program(a));
        expectHoverWhenStartedWhileReturning(program(b));
        expectSelectionAtRest(b); // the stop after the hover
        expectEngagementAtRest(b);
        expectHandOverOneStepFromTheReturnLimit(program(c));
    }
}

TEST(OporaMotion, EachStartPutsTheOtherProgramsPartsToRestWhichGoesOnFromThere) {
    TFormOpora w;
    w.bsSkinButton10Click();
    for (int i = 0; i < 10; ++i)
        w.Timer4->tick();
    ASSERT_EQ(w.object("FF1703040").position().x, 5.0f);
    w.bsSkinButton1Click();
    // Ten ticks had moved the slide to 5 and stretched the scale; the start of selection clears
    // both.
    expectEngagementAtRest(w); // exactly 1 again, not a sum of steps
    EXPECT_TRUE(w.Timer4->enabled());
    EXPECT_TRUE(w.Timer1->enabled());

    // Timer4 was never stopped, so it moves on from 0. Six ticks of 0.5 take both the slide and
    // the pitch to 3.
    for (int i = 0; i < 6; ++i)
        tickEnabled({w.Timer1, w.Timer4});
    ASSERT_EQ(w.object("FF1703040").pitchAngle(), 3.0f);
    w.bsSkinButton10Click();
    expectSelectionAtRest(w);
    EXPECT_EQ(w.object("FF1703040").position().x, 3.0f); // its own values stay

    // Both run together, each meeting its limits: selection 21 ticks from rest
    // then 42 a half, engagement 38 − 6 = 32 more ticks, then 76 a half.
    const HandOvers handOvers = runTogether(selection(w), engagement(w), 200);
    // 179 / 42 gives 4 whole halves after the first limit, so five hand-overs: ticks 21, 63, 105,
    // 147 and 189.
    EXPECT_EQ(handOvers.a, 1 + (200 - 21) / 42);
    // Engagement starts at 3 and needs 16 / 0.5 = 32 ticks to its limit; 168 / 76 adds 2, giving
    // ticks 32, 108 and 184.
    EXPECT_EQ(handOvers.b, 1 + (200 - 32) / 76);
}

TEST(OporaMotion, TheMotionsGoOnWhileTheWindowIsHidden) {
    TFormOpora w;
    w.show();
    w.bsSkinButton1Click();
    w.hide();
    // Ticking by hand would work even with a halted clock, so the underlying Qt timers are checked
    // as well.
    EXPECT_TRUE(w.Timer1->qtimer().isActive());
    EXPECT_TRUE(w.Timer3->qtimer().isActive());
    w.Timer1->tick();
    EXPECT_EQ(w.object("FF1703040").pitchAngle(), 0.5f);
}

// --- the tools with the generated parts ---

using OporaViewTest = WindowWithParts<TFormOpora>;

TEST_F(OporaViewTest, AClickNamesThePartAndTheSliderFadesIt) {
    const auto housing = visiblePixel(*w, "FF1703038_037");
    const auto background = backgroundPixel(*w);
    ASSERT_TRUE(housing && background);
    // An opacity of 0.7 set before the click lets the test see that picking moves the slider to
    // the part's own fade, (1 - 0.7) * 100 = 30, instead of leaving it at 0.
    w->object("FF1703038_037").setColorComponent(scene::MaterialColor::Diffuse, 3, 0.7f);
    clickAt(*w, *housing);
    EXPECT_EQ(w->bsSkinLabel6->text(), QString("Половинки корпусов"));
    EXPECT_EQ(w->pickTools().pickedObject(), &w->object("FF1703038_037"));
    EXPECT_EQ(w->bsSkinSlider1->value(), 30);
    w->bsSkinSlider1->setValue(100);
    EXPECT_EQ(w->object("FF1703038_037").material().diffuse.a, 0.0f);
    // Fully transparent, it is still drawn and picked again.
    w->GLSceneViewer1->renderOnce();
    // The click on the background drops the picked part and its name, so the pick that follows
    // must come from the new click.
    clickAt(*w, *background);
    EXPECT_EQ(w->bsSkinLabel6->text(), QString());
    clickAt(*w, *housing);
    EXPECT_EQ(w->pickTools().pickedObject(), &w->object("FF1703038_037"));
    EXPECT_EQ(w->bsSkinSlider1->value(), 100);
}

TEST_F(OporaViewTest, TwoClicksMeasureAndTheMeasureButtonHidesTheMarks) {
    const auto housing = visiblePixel(*w, "FF1703038_037");
    const auto bracket = visiblePixel(*w, "FF1703647");
    ASSERT_TRUE(housing && bracket);
    // The shown length is expected with a decimal comma, so the locale must be set before the
    // measurement writes it.
    LocaleScope locale(QLocale::Russian);
    QTest::mouseClick(w->bsSkinButton6, Qt::LeftButton);
    clickAt(*w, *housing);
    clickAt(*w, *bracket);
    // After the second point the step is back at 0, which means that the measurement is complete.
    EXPECT_EQ(w->pickTools().measureStep(), 0);
    EXPECT_GT(w->pickTools().measuredLength(), 0.0f);
    const QString shown = w->bsSkinLabel5->text();
    EXPECT_EQ(shown, viewer::formatLength(w->pickTools().measuredLength()));
    EXPECT_TRUE(shown.contains(',') && shown.endsWith(" mm")) << shown.toStdString();
    EXPECT_EQ(w->object<scene::Lines>("O_L").nodes().at(0), w->pickTools().measurePoint1());
    for (const char* mark : {"O_T1", "O_T2", "O_L"})
        EXPECT_TRUE(w->object(mark).visible()) << mark;

    // A second press hides the old marks and at once arms the next measurement, hence step 1 at
    // the end.
    QTest::mouseClick(w->bsSkinButton6, Qt::LeftButton);
    for (const char* mark : {"O_T1", "O_T2", "O_L"})
        EXPECT_FALSE(w->object(mark).visible()) << mark;
    EXPECT_EQ(w->bsSkinLabel5->text(), shown); // until the next measurement ends
    EXPECT_EQ(w->pickTools().measureStep(), 1);
}

TEST_F(OporaViewTest, MarkersOfRadius5ScaledByTheWheel) {
    const auto& marker = w->object<scene::Sphere>("O_T1");
    EXPECT_EQ(marker.radius(), 5.0f);
    w->FormMouseWheel(120);
    // The wheel changes the scale and not the radius: at 0.55 a marker of radius 5 is drawn as
    // 2.75. Both markers must keep one size.
    EXPECT_NEAR(marker.scale().x, 0.55f, 1e-6f);
    EXPECT_EQ(w->object("O_T2").scale(), marker.scale());
}

} // namespace
