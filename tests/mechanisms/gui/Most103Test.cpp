// The drive-axle window: its controls, the gear train on the idle-time clock
// stepped by hand, the second planet gear drawn by the proxy, and the view
// rotation.

#include "mechanisms/UnitMost103.h"

#include "platform/dialogs/SaveDialog.h"
#include "platform/scene/DrawList.h"
#include "platform/scene/DummyCube.h"
#include "platform/scene/FreeForm.h"
#include "platform/scene/ProxyObject.h"
#include "platform/skin/Controls.h"
#include "platform/timing/IdleClock.h"
#include "platform/timing/WindowTimer.h"
#include "tests/mechanisms/gui/WindowTestSupport.h"
#include "tests/support/QtEnvironment.h"
#include "viewer/PickTools.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <glm/geometric.hpp>

#include <cmath>
#include <cstdint>

using mechanisms::TFormMost103;
using namespace window_tests;

namespace {

// --- controls ---

TEST(Most103Controls, PlacesTextsHintsAndFontsAsTheLayoutGivesThem) {
    TFormMost103 w;
    const char* const panel = "bsSkinGroupBox1";
    const ControlRow frameRows[] = {
        {panel, kGroupBox, "Panel1", {8, 8, 193, 545}, "Управление", "", true, "Arial", 12},
        creditLabelRow(831),
    };
    expectControls(w, frameRows);
    expectControls(w, controlRows(TFormMost103::controls(), "TFormMost103"));
    expectControls(w, controlRows(w.toolControls(), "TFormMost103"));
    expectStartStopPictures(w, {"bsSkinButton1", "bsSkinButton3"},
                            {"bsSkinButton2", "bsSkinButton4"});
    EXPECT_EQ(w.bsSkinGroupBox1, w.controlPanel);
    EXPECT_EQ(w.bsSkinButton7->iconSize(), QSize(24, 24));

    EXPECT_EQ(w.findChild<skin::SkinSaveDialog*>("bsSkinSaveDialog1")->title,
              QString("Сохранение файла AVI"));
    EXPECT_EQ(w.windowTitle(), QString());
    EXPECT_EQ(w.size(), QSize(1026, 831));
    ASSERT_NE(w.GLCadencer1, nullptr);
    EXPECT_FALSE(w.GLCadencer1->enabled());
    EXPECT_EQ(w.GLCadencer1->maxDeltaTime(), 0.0);
    EXPECT_EQ(w.Timer6->interval(), 1);
    EXPECT_FALSE(w.Timer6->enabled());
    EXPECT_EQ(w.Timer3, nullptr); // the clock writes the caption
    EXPECT_EQ(w.StepCount, 0);
}

// --- the gear train ---

struct Pose {
    float pinion, differential, wheelCarrier, planet;
    bool operator==(const Pose&) const = default;
};

Pose pose(const TFormMost103& w) {
    return {w.object("Moshestflanca").pitchAngle(), w.object("Mosdifervrah").pitchAngle(),
            w.object("GLMobortovredvrah").pitchAngle(),
            w.object("Mosshestsatelcilindr").rollAngle()};
}

// The gears' own ratios: the ring gear turns 16/27 of the pinion; with the
// wheel ring fixed the carrier turns 14/48 of the sun (on the differential),
// and a planet rolls 34/10 of the carrier against it.
constexpr long double kDifferential = -16.0L / 27.0L;
constexpr long double kCarrier = 16.0L / 27.0L * 14.0L / 48.0L;
constexpr long double kPlanet = kCarrier * 34.0L / 10.0L;

// Where a part turning `rate` degrees a step stands after `count` steps, from
// the exact product reduced into -180 ... 180.
float expectedAngle(std::int64_t count, long double rate) {
    long double a = std::fmod(static_cast<long double>(count) * rate, 360.0L);
    if (a > 180.0L)
        a -= 360.0L;
    else if (a < -180.0L)
        a += 360.0L;
    return static_cast<float>(a);
}

// The difference of two stored angles, a wrap through ±180 taken out.
float turnedBy(float from, float to) {
    float d = to - from;
    if (d > 180.0f)
        d -= 360.0f;
    else if (d < -180.0f)
        d += 360.0f;
    return d;
}

void expectPoseAfter(const TFormMost103& w, std::int64_t steps, float tolerance) {
    const Pose p = pose(w);
    EXPECT_NEAR(p.pinion, expectedAngle(steps - 1, 1.0L), tolerance);
    EXPECT_NEAR(p.differential, expectedAngle(steps, kDifferential), tolerance);
    EXPECT_NEAR(p.wheelCarrier, expectedAngle(steps, kCarrier), tolerance);
    EXPECT_NEAR(p.planet, expectedAngle(steps, kPlanet), tolerance);
}

// Every part turned by its own rate between two poses one step apart.
void expectOneStepBetween(const Pose& before, const Pose& after, float tolerance) {
    EXPECT_NEAR(turnedBy(before.pinion, after.pinion), 1.0f, tolerance);
    EXPECT_NEAR(turnedBy(before.differential, after.differential), float(kDifferential), tolerance);
    EXPECT_NEAR(turnedBy(before.wheelCarrier, after.wheelCarrier), float(kCarrier), tolerance);
    EXPECT_NEAR(turnedBy(before.planet, after.planet), float(kPlanet), tolerance);
}

void step(TFormMost103& w, std::int64_t times) {
    for (std::int64_t i = 0; i < times; ++i)
        ASSERT_TRUE(w.GLCadencer1->step());
}

TEST(Most103GearTrain, AfterNStepsEveryPartStandsAtTheCounterTimesItsRate) {
    TFormMost103 w;
    w.bsSkinButton1Click();
    EXPECT_TRUE(w.GLCadencer1->enabled());
    // Past whole turns of the differential (1215 steps), the carrier (14580)
    // and the planet (72900).
    std::int64_t done = 0;
    for (std::int64_t n : {1, 2, 181, 1000, 1216, 14581, 72901, 73000}) {
        SCOPED_TRACE(n);
        step(w, n - done);
        done = n;
        EXPECT_EQ(w.StepCount, n);
        expectPoseAfter(w, n, 1e-4f);
    }
}

TEST(Most103GearTrain, TheFirstStepTurnsThePinionFromItsLayoutAngleTo0) {
    TFormMost103 w;
    EXPECT_EQ(pose(w).pinion, 2.5f);
    const glm::vec4 layoutDirection = w.object("Moshestflanca").direction();
    w.bsSkinButton1Click();
    step(w, 1);
    EXPECT_EQ(pose(w).pinion, 0.0f);
    // Turned back by 2.5 degrees about its own axis: Direction now along +Z.
    EXPECT_NEAR(w.object("Moshestflanca").direction().y, 0.0f, 1e-6f);
    EXPECT_NE(w.object("Moshestflanca").direction(), layoutDirection);
}

TEST(Most103GearTrain, TheCaptionIsEmptyUntilTheFirstStepThenShowsTheFrameRate) {
    TFormMost103 w;
    EXPECT_EQ(w.windowTitle(), QString());
    w.bsSkinButton2Click(); // a stop before any start writes nothing
    EXPECT_FALSE(w.GLCadencer1->step());
    EXPECT_EQ(w.windowTitle(), QString());
    w.bsSkinButton1Click();
    EXPECT_EQ(w.windowTitle(), QString()); // the start itself writes nothing either
    step(w, 1);
    const QString format =
        "Анимация моста ведущего МАЗ 103.   Производительность видеокарты = %1 FPS";
    EXPECT_EQ(w.windowTitle(), format.arg(QLocale().toString(0.0, 'f', 1)));
    w.setWindowTitle("x");
    step(w, 1);
    EXPECT_NE(w.windowTitle(), QString("x")); // rewritten at every step
    w.bsSkinButton2Click();
    const QString last = w.windowTitle();
    EXPECT_FALSE(w.GLCadencer1->step());
    EXPECT_EQ(w.windowTitle(), last); // the last text stays after a stop
}

TEST(Most103GearTrain, StopFreezesAndStartContinuesWithoutAJump) {
    TFormMost103 w;
    w.bsSkinButton1Click();
    step(w, 100);
    const Pose before = pose(w);
    w.bsSkinButton2Click();
    EXPECT_FALSE(w.GLCadencer1->enabled());
    EXPECT_FALSE(w.GLCadencer1->paceTimer().isActive());
    EXPECT_FALSE(w.GLCadencer1->step()); // an idle turn while stopped moves nothing
    EXPECT_EQ(pose(w), before);
    EXPECT_EQ(w.StepCount, 100);

    w.bsSkinButton1Click();
    step(w, 1);
    expectOneStepBetween(before, pose(w), 1e-4f);
    expectPoseAfter(w, 101, 1e-4f);
}

TEST(Most103GearTrain, PressingStartTwiceChangesNothing) {
    TFormMost103 w;
    double now = 0.0;
    w.GLCadencer1->setTimeSource([&now] { return now; });
    w.bsSkinButton1Click();
    now = 1.0;
    step(w, 5);
    const Pose before = pose(w);
    const double time = w.GLCadencer1->currentTime();
    w.bsSkinButton1Click();
    EXPECT_TRUE(w.GLCadencer1->enabled());
    EXPECT_EQ(pose(w), before);
    EXPECT_EQ(w.StepCount, 5);
    EXPECT_EQ(w.GLCadencer1->currentTime(), time); // its time base not restarted
    step(w, 1);
    expectPoseAfter(w, 6, 1e-4f);
}

TEST(Most103GearTrain, TheRecordingsDefaultMotionStartsTheGearTrain) {
    TFormMost103 w;
    ASSERT_FALSE(w.recordMotions.empty());
    w.recordMotions.front().start(w);
    EXPECT_TRUE(w.GLCadencer1->enabled());
    step(w, 3);
    expectPoseAfter(w, 3, 1e-4f);
}

TEST(Most103GearTrain, RunsOnWhileTheWindowIsHidden) {
    TFormMost103 w;
    w.show();
    w.bsSkinButton1Click();
    step(w, 3);
    w.hide();
    // Nothing stops it: its own timer paces the steps when no frames come.
    EXPECT_TRUE(w.GLCadencer1->enabled());
    EXPECT_TRUE(w.GLCadencer1->paceTimer().isActive());
    step(w, 2);
    expectPoseAfter(w, 5, 1e-4f);
}

// The counter is 64 bits wide and every angle is reduced by whole turns: the
// step where a 32-bit counter would wrap to -2^31 turns every part by its own
// rate, and single precision still resolves the angles.
TEST(Most103GearTrain, StepsAcrossTheOld32BitLimitTurnEveryPartByItsRate) {
    TFormMost103 w;
    constexpr std::int64_t kOldLimit = 2147483647; // 2^31 - 1
    w.StepCount = kOldLimit - 2;
    w.bsSkinButton1Click();
    step(w, 1);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(w.StepCount);
        const Pose before = pose(w);
        step(w, 1);
        // Reduced into -180 ... 180, the angles keep single precision's
        // hundred-thousandths of a degree.
        expectOneStepBetween(before, pose(w), 1e-4f);
        expectPoseAfter(w, w.StepCount, 1e-4f);
    }
    EXPECT_EQ(w.StepCount, kOldLimit + 3);
    // 2^31 - 1 is 127 more than a whole number of turns.
    w.StepCount = kOldLimit;
    step(w, 1);
    EXPECT_EQ(pose(w).pinion, 127.0f);
}

// The second planet gear is the pivot drawn again by the proxy: relative to
// where each is carried, both show one and the same roll at every step.
TEST(Most103GearTrain, BothPlanetGearsAlwaysShowTheSameRoll) {
    TFormMost103 w;
    const scene::SceneObject& planet = w.object("Mosshestsatelcilindr");
    const scene::SceneObject& pivot = w.object("GLMosshestsatelcilindr");
    const scene::SceneObject& proxy = w.object("GLProxyObject2");
    w.bsSkinButton1Click();
    for (int n : {0, 1, 57, 300}) {
        SCOPED_TRACE(n);
        step(w, n);
        const scene::DrawList list = scene::buildDrawList(w.GLScene1, glm::vec3(1000.0f));
        const scene::DrawItem* direct = nullptr;
        const scene::DrawItem* copy = nullptr;
        int copies = 0;
        for (const scene::DrawItem& item : list.items) {
            if (item.object != &planet)
                continue;
            if (item.proxy == nullptr)
                direct = &item;
            else if (item.proxy == &proxy) {
                copy = &item;
                ++copies;
            }
        }
        ASSERT_TRUE(direct && copy);
        EXPECT_EQ(copies, 1);
        const glm::mat4 own = glm::inverse(pivot.absoluteMatrix()) * direct->matrix;
        const glm::mat4 copied = glm::inverse(proxy.absoluteMatrix()) * copy->matrix;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                EXPECT_NEAR(own[c][r], copied[c][r], 1e-3f) << c << "," << r;
        EXPECT_NEAR(planet.rollAngle(), expectedAngle(w.StepCount, kPlanet), 1e-4f);
    }
}

// --- the tools with the generated parts ---

using Most103ViewTest = WindowWithModels<TFormMost103>;

TEST_F(Most103ViewTest, TheHousingIsNamedFadedAndMeasuredToTheWheelSideHousing) {
    expectPickFadeAndMeasure(*w, "Moskorpreduk", "Картер моста с угловым редуктором",
                             "Mobortovrednevr");
}

// A click on the planet gear the proxy draws picks the planet gear itself
// (it has no name); fading it fades both copies, which are one part.
TEST_F(Most103ViewTest, TheProxysPlanetGearPicksThePlanetGear) {
    auto& planet = w->object<scene::FreeForm>("Mosshestsatelcilindr");
    const auto& proxy = w->object<scene::ProxyObject>("GLProxyObject2");
    for (const char* inFront : {"Moskorpreduk", "Mobortovrednevr", "Mobortovredvrah",
                                "Mosdifervrah", "Mosdifernepodv", "Moshestflanca"})
        w->object(inFront).setVisible(false);
    w->Scene->setPosition({-380.0f, 0.0f, 660.0f}); // the wheel end in the middle of the view
    w->GLSceneViewer1->renderOnce();
    const auto copy = pickablePixel(*w, planet, &proxy);
    ASSERT_TRUE(copy);
    w->bsSkinLabel6->setText("x");
    clickAt(*w, *copy);
    EXPECT_EQ(w->pickTools().pickedObject(), &planet);
    EXPECT_EQ(w->bsSkinLabel6->text(), QString());
    w->bsSkinSlider1->setValue(60);
    EXPECT_FLOAT_EQ(planet.material().diffuse.a, 0.4f);
}

// The differential's parts hang from the differential, each a free form with
// its own name and colour: the train carries them as one, a click names the
// part under the mouse and the slider fades that part alone. The sun lies at
// the wheel end, which the view is slid to.
TEST_F(Most103ViewTest, TheDifferentialsPartsTurnAsOneButArePickedFadedAndColouredEachOnItsOwn) {
    const struct {
        const char* part;
        const char* name;
        bool atWheelEnd;
    } rows[] = {
        {"Mosdifervrah", "диференциал с полуосями", false},
        {"Mosshestvedom", "Ведомая шестерня углового редуктора", false},
        {"Mosshestsatelkonich", "Сателлиты дифференциала", false},
        {"Mosshestpoluos", "Полуосевые шестерни", false},
        {"Mospoluosi", "Полуоси", false},
        {"Mosshestsoln", "Солнечная шестерня бортовой передачи", true},
    };
    const scene::SceneObject& differential = w->object("Mosdifervrah");
    w->bsSkinButton1Click();
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(w->GLCadencer1->step());
    for (const auto& row : rows)
        EXPECT_EQ(w->object(row.part).absoluteMatrix(), differential.absoluteMatrix()) << row.part;
    w->bsSkinButton2Click();

    for (const auto& row : rows) {
        SCOPED_TRACE(row.part);
        auto& part = w->object<scene::FreeForm>(row.part);
        w->Scene->setPosition(row.atWheelEnd ? glm::vec3(-380.0f, 0.0f, 660.0f) : glm::vec3(0.0f));
        w->GLSceneViewer1->renderOnce();
        const auto p = pickablePixel(*w, part);
        ASSERT_TRUE(p);
        clickAt(*w, *p);
        EXPECT_EQ(w->bsSkinLabel6->text(), QString::fromUtf8(row.name));
        EXPECT_EQ(w->pickTools().pickedObject(), &part);
        w->bsSkinSlider1->setValue(60);
        for (const auto& other : rows)
            EXPECT_FLOAT_EQ(w->object(other.part).material().diffuse.a,
                            &other == &row ? 0.4f : 1.0f)
                << other.part;
        w->bsSkinSlider1->setValue(0);

        // Drawn in its own colour: of the parts' colours, its own lies nearest
        // in hue to the pixel. The case is left out: its green ambient tints it.
        if (&row == &rows[0])
            continue;
        w->GLSceneViewer1->renderOnce();
        const QColor drawn = w->GLSceneViewer1->grabFrame().pixelColor(*p);
        const glm::vec3 seen =
            glm::normalize(glm::vec3(drawn.redF(), drawn.greenF(), drawn.blueF()));
        const char* nearest = nullptr;
        float best = -2.0f;
        for (const auto& other : rows) {
            const glm::vec3 own =
                glm::normalize(glm::vec3(w->object(other.part).material().diffuse));
            if (glm::dot(seen, own) > best) {
                best = glm::dot(seen, own);
                nearest = other.part;
            }
        }
        EXPECT_STREQ(nearest, row.part);
    }
}

// --- view rotation ---

TEST(Most103ViewRotation, TurnsTheSceneOneDegreeATickBesideTheGearTrain) {
    TFormMost103 w;
    w.bsSkinButton3Click();
    EXPECT_TRUE(w.Timer6->enabled());
    w.bsSkinButton1Click();
    for (int i = 0; i < 90; ++i) {
        w.Timer6->tick();
        ASSERT_TRUE(w.GLCadencer1->step());
    }
    EXPECT_EQ(w.Scene->turnAngle(), 90.0f);
    EXPECT_NEAR(w.Scene->direction().x, 1.0f, 1e-4f);
    EXPECT_NEAR(w.Scene->up().y, 1.0f, 1e-6f);
    expectPoseAfter(w, 90, 1e-4f); // the gear train is not disturbed

    for (int i = 0; i < 91; ++i)
        w.Timer6->tick();
    EXPECT_EQ(w.Scene->turnAngle(), -179.0f); // 181 wrapped
    w.bsSkinButton4Click();
    EXPECT_FALSE(w.Timer6->enabled());
    EXPECT_TRUE(w.GLCadencer1->enabled()); // each program stops only itself
    w.bsSkinButton2Click();
    w.bsSkinButton3Click();
    EXPECT_TRUE(w.Timer6->enabled());
    EXPECT_FALSE(w.GLCadencer1->enabled());
}

} // namespace
