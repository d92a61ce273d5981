// The Hooke's-joint window: its controls, the joint turned step by step on the
// idle-time clock at every joint angle, the read-outs and their folding, the
// start-pose button, and the clock following the window's showing and hiding.

#include "mechanisms/UnitSharnirGuka.h"
#include "mechanisms/motions/SharnirGukaMotion.h"

#include "platform/dialogs/SaveDialog.h"
#include "platform/scene/FreeForm.h"
#include "platform/scene/SceneObject.h"
#include "platform/skin/Controls.h"
#include "platform/timing/IdleClock.h"
#include "tests/mechanisms/gui/WindowTestSupport.h"
#include "tests/support/QtEnvironment.h"
#include "viewer/PickTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using mechanisms::TFormSharnirGuka;
using namespace window_tests;

namespace {

// --- controls ---

TEST(SharnirGukaControls, PlacesTextsHintsAndFontsAsTheLayoutGivesThem) {
    TFormSharnirGuka w;
    const char* const panel = "bsSkinGroupBox1";
    const ControlRow frameRows[] = {
        {panel, kGroupBox, "Panel1", {8, 8, 193, 697}, "Управление", "", true, "Arial", 12},
        creditLabelRow(842),
    };
    expectControls(w, frameRows);
    expectControls(w, controlRows(TFormSharnirGuka::controls(), "TFormSharnirGuka"));
    expectControls(w, controlRows(w.toolControls(), "TFormSharnirGuka"));
    EXPECT_EQ(w.bsSkinRadioGroup1->items(),
              QStringList({"0", "5", "10", "15", "20", "25", "30", "35"}));
    EXPECT_EQ(w.bsSkinRadioGroup1->columns(), 2);
    EXPECT_EQ(w.bsSkinRadioGroup1->itemIndex(), 0);
    EXPECT_EQ(w.bsSkinSlider2->minimum(), 0);
    EXPECT_EQ(w.bsSkinSlider2->maximum(), 100);
    EXPECT_EQ(w.bsSkinSlider2->value(), 0);
    EXPECT_EQ(w.bsSkinSlider2->singleStep(), 10);
    EXPECT_TRUE(w.bsSkinButton8->icon().isNull()); // a text button

    EXPECT_EQ(w.findChild<skin::SkinSaveDialog*>("bsSkinSaveDialog1")->title,
              QString("Сохранение файла AVI"));
    EXPECT_EQ(w.windowTitle(), QString("FormSharnirGuka"));
    EXPECT_EQ(w.size(), QSize(1055, 842));
    ASSERT_NE(w.GLCadencer1, nullptr);
    EXPECT_FALSE(w.GLCadencer1->enabled());
    EXPECT_EQ(w.GLCadencer1->maxDeltaTime(), 1.0);
    EXPECT_EQ(w.DriveAngle, 0.0);
    EXPECT_EQ(w.object("VilkaKV").pitchAngle(), 90.0f);
}

// --- the motion ---

// Stepping with the window shown is what the user sees; the tests step the
// clock by hand while it is enabled.
void step(TFormSharnirGuka& w, int times = 1) {
    for (int i = 0; i < times; ++i)
        ASSERT_TRUE(w.GLCadencer1->step());
}

void pickJointAngle(TFormSharnirGuka& w, int item) {
    w.bsSkinRadioGroup1->setItemIndex(item);
    ASSERT_EQ(w.object("GLVilkaKV").turnAngle(), 5.0f * item);
}

// The law itself is checked against the joint's geometry in the kinematics
// tests; here the window's step keeps the drive, gives a finite driven angle in
// -180 ... 0, and with the drive along the joint's plane (a multiple of 180)
// the driven yoke stands a quarter turn from it at every joint angle.
TEST(SharnirGukaMotion, TheDrivenYokeStaysInItsRangeAndMeetsTheKnownPoses) {
    // Odd multiples of 90 among them: the tangent is huge there, but finite.
    const double drives[] = {0,    -30,  -60,  -89.97, -90, -90.03, -135,
                             -180, -270, -450, 90,     270, -1000.5};
    TFormSharnirGuka w;
    w.GLCadencer1->setEnabled(true);
    for (int item = 0; item < 8; ++item) {
        pickJointAngle(w, item);
        for (double drive : drives) {
            SCOPED_TRACE(::testing::Message() << "item " << item << ", drive " << drive);
            w.DriveAngle = drive; // the speed is 0: the step keeps it
            step(w);
            EXPECT_EQ(w.DriveAngle, drive);
            const float driven = w.object("VilkaKV").pitchAngle();
            EXPECT_TRUE(std::isfinite(driven));
            if (std::fmod(drive, 180.0) == 0.0) {
                EXPECT_FLOAT_EQ(driven, -90.0f);
            }
            EXPECT_GE(driven, -180.0f);
            EXPECT_LE(driven, 0.0f);
        }
    }
}

TEST(SharnirGukaMotion, PastOddMultiplesOf90TheDrivenYokeTurnsOnSmoothly) {
    // Each step turns the driven yoke by at most the drive's step over cos(beta)
    // (and at least times cos(beta)), counted modulo the half turn by which the
    // law's result wraps from -180 to 0: the yoke looks the same after it.
    for (int item : {0, 3, 7}) {
        SCOPED_TRACE(item);
        TFormSharnirGuka w;
        w.GLCadencer1->setEnabled(true);
        pickJointAngle(w, item);
        w.bsSkinSlider2->setValue(1); // 0.03 degree a step
        const double cosBeta = std::cos(5.0 * item * 3.14159265358979 / 180.0);
        w.DriveAngle = -85.0;
        step(w);
        float previous = w.object("VilkaKV").pitchAngle();
        float slowest = 1.0f, fastest = 0.0f;
        while (w.DriveAngle > -275.0) {
            step(w);
            const float now = w.object("VilkaKV").pitchAngle();
            float turned = std::fmod(previous - now + 360.0f, 180.0f);
            if (turned > 90.0f)
                turned -= 180.0f;
            ASSERT_GT(turned, 0.0f) << w.DriveAngle; // always the drive's way
            ASSERT_LE(turned, 0.03 / cosBeta + 1e-3) << w.DriveAngle;
            slowest = std::min(slowest, turned);
            fastest = std::max(fastest, turned);
            previous = now;
        }
        EXPECT_NEAR(slowest, 0.03 * cosBeta, 2e-3);
        EXPECT_NEAR(fastest, 0.03 / cosBeta, 2e-3);
    }
}

TEST(SharnirGukaMotion, FullSpeedTurnsTheDriveBy3DegreesAStepAndTheCrossRocks) {
    struct Case {
        int item;
        float divisor;
    };
    for (const Case c : {Case{0, 15.0f},
                         {1, 10.0f},
                         {2, 6.0f},
                         {3, 5.0f},
                         {4, 4.0f},
                         {5, 3.0f},
                         {6, 2.8f},
                         {7, 2.5f}}) {
        SCOPED_TRACE(c.item);
        TFormSharnirGuka w;
        w.GLCadencer1->setEnabled(true);
        pickJointAngle(w, c.item);
        w.bsSkinSlider2->setValue(100);
        float widest = 0.0f;
        for (int i = 1; i <= 120; ++i) { // one turn of the drive
            const double before = w.DriveAngle;
            step(w);
            ASSERT_NEAR(w.DriveAngle, before - 3.0, 1e-9);
            EXPECT_EQ(w.object("FlanM_VilkaKV").pitchAngle(),
                      scene::normalizeAngle(static_cast<float>(before)));
            EXPECT_EQ(w.object("GLKrestovina").pitchAngle(),
                      scene::normalizeAngle(static_cast<float>(w.DriveAngle)));
            widest = std::max(widest, std::fabs(w.object("Krestovina").rollAngle()));
        }
        EXPECT_NEAR(w.DriveAngle, -360.0, 1e-9);
        // Its widest rocking, where the drive passes -90 and -270.
        EXPECT_FLOAT_EQ(widest, 90.0f / c.divisor);
    }
}

TEST(SharnirGukaReadOuts, TheDifferenceIsFoldedNeverNegative) {
    struct Case {
        double raw, shown;
    };
    const Case cases[] = {{-170, 10}, {165, 15},  {0, 0},      {-3, 3},    {3, 3},
                          {-160, 20}, {160, 20},  {-159, 159}, {159, 159}, {-180, 0},
                          {180, 0},   {-200, 20}, {200, 20},   {-340, 20}};
    for (const Case& c : cases)
        EXPECT_EQ(TFormSharnirGuka::foldedDifference(c.raw), c.shown) << c.raw;
}

TEST(SharnirGukaReadOuts, AtJointAngle0TheDifferenceIsTheDrivesStepEvenAcrossHalfTurns) {
    for (int speed : {0, 70, 100}) {
        SCOPED_TRACE(speed);
        TFormSharnirGuka w;
        w.GLCadencer1->setEnabled(true);
        w.bsSkinSlider2->setValue(speed);
        for (int i = 0; i < 250; ++i) {
            const double before = w.DriveAngle;
            step(w);
            // Read-out 1 shows the drive before the step, 2 the driven yoke after it.
            ASSERT_EQ(w.bsSkinNumericEdit1->value(),
                      scene::normalizeAngle(static_cast<float>(before)));
            ASSERT_EQ(w.bsSkinNumericEdit2->value(), w.object("VilkaKV").pitchAngle());
            ASSERT_NEAR(w.bsSkinNumericEdit3->value(), 0.03 * speed, 1e-4) << i;
        }
        // Whole degrees, the value held unrounded.
        EXPECT_EQ(w.bsSkinNumericEdit3->text(), QString::number(std::lround(0.03 * speed)));
    }
}

TEST(SharnirGukaReadOuts, WithTheSpeedAt0TheCaptionTheCrossAndTheReadOutsStillRefresh) {
    TFormSharnirGuka w;
    w.GLCadencer1->setEnabled(true);
    pickJointAngle(w, 2); // divisor 6
    w.DriveAngle = -45.0;
    step(w);
    const QString caption =
        QString("Анимация работы шарнира Гука.   Производительность видеокарты = %1 FPS")
            .arg(QLocale().toString(0.0, 'f', 1));
    EXPECT_EQ(w.windowTitle(), caption);
    EXPECT_EQ(w.DriveAngle, -45.0);
    EXPECT_FLOAT_EQ(w.object("Krestovina").rollAngle(), -45.0f / 6.0f);
    EXPECT_EQ(w.bsSkinNumericEdit1->value(), -45.0);
    EXPECT_EQ(w.bsSkinNumericEdit2->value(), w.object("VilkaKV").pitchAngle());

    // Everything is written again by the next step, nothing turns.
    w.setWindowTitle("x");
    w.bsSkinNumericEdit1->setValue(7);
    w.bsSkinNumericEdit3->setValue(7);
    step(w);
    EXPECT_EQ(w.windowTitle(), caption);
    EXPECT_EQ(w.bsSkinNumericEdit1->value(), -45.0);
    EXPECT_NE(w.bsSkinNumericEdit3->value(), 7.0);
    EXPECT_EQ(w.DriveAngle, -45.0);
}

TEST(SharnirGukaStartPose, WhileTurningEverythingGoesBackAndTheJointTurnsOnFrom0) {
    TFormSharnirGuka w;
    w.GLCadencer1->setEnabled(true);
    pickJointAngle(w, 6);
    w.bsSkinSlider2->setValue(50);
    step(w, 37);
    ASSERT_NE(w.object("Krestovina").rollAngle(), 0.0f);

    w.bsSkinButton8Click();
    EXPECT_EQ(w.bsSkinRadioGroup1->itemIndex(), 0);
    EXPECT_EQ(w.DriveAngle, 0.0);
    EXPECT_EQ(w.bsSkinSlider2->value(), 50); // the speed stays
    struct Angle {
        const char* object;
        float (scene::SceneObject::*angle)() const;
        float expected;
    };
    using S = scene::SceneObject;
    for (const Angle& a : {Angle{"GLKrestovina", &S::pitchAngle, 0},
                           {"GLKrestovina", &S::turnAngle, 0},
                           {"GLKrestovina", &S::rollAngle, 0},
                           {"Krestovina", &S::rollAngle, 0},
                           {"Krestovina", &S::pitchAngle, 0},
                           {"Krestovina", &S::turnAngle, 0},
                           {"VilkaKV", &S::pitchAngle, 90},
                           {"GLVilkaKV", &S::turnAngle, 0},
                           {"FlanM_VilkaKV", &S::pitchAngle, 0}}) {
        EXPECT_EQ((w.object(a.object).*a.angle)(), a.expected) << a.object;
    }
    // Turned back for real, not only in the stored angles.
    EXPECT_NEAR(w.object("GLVilkaKV").direction().z, 1.0f, 1e-5f);
    EXPECT_NEAR(w.object("FlanM_VilkaKV").direction().z, 1.0f, 1e-5f);
    EXPECT_NEAR(w.object("GLKrestovina").direction().z, 1.0f, 1e-5f);

    step(w);
    EXPECT_EQ(w.DriveAngle, -1.5);
    EXPECT_EQ(w.object("FlanM_VilkaKV").pitchAngle(), 0.0f);
    EXPECT_FLOAT_EQ(w.object("VilkaKV").pitchAngle(), mechanisms::drivenYokePitch(-1.5, 0));
}

// --- the tools with the generated parts ---

using SharnirGukaViewTest = WindowWithModels<TFormSharnirGuka>;

TEST_F(SharnirGukaViewTest, TheDrivingYokeIsNamedFadedAndMeasuredToTheDrivenYoke) {
    expectPickFadeAndMeasure(*w, "FlanM_VilkaKV", "Ведущая часть", "VilkaKV");
}

TEST_F(SharnirGukaViewTest, TheDrivenYokeIsNamedAndTheCrossHasNoName) {
    const auto driven = pickablePixel(*w, w->object<scene::FreeForm>("VilkaKV"));
    const auto cross = pickablePixel(*w, w->object<scene::FreeForm>("Krestovina"));
    ASSERT_TRUE(driven && cross);
    clickAt(*w, *driven);
    EXPECT_EQ(w->bsSkinLabel6->text(), QString("Ведомая часть"));
    clickAt(*w, *cross);
    EXPECT_EQ(w->bsSkinLabel6->text(), QString());
    EXPECT_EQ(w->pickTools().pickedObject(), &w->object("Krestovina"));
}

TEST(SharnirGukaClock, RunsWhileShownStopsWhenHiddenAndTheStateStays) {
    TFormSharnirGuka w;
    EXPECT_FALSE(w.GLCadencer1->enabled());
    w.show();
    EXPECT_TRUE(w.GLCadencer1->enabled());
    pickJointAngle(w, 4);
    w.bsSkinSlider2->setValue(30);
    step(w, 10);
    const double drive = w.DriveAngle;
    const float driven = w.object("VilkaKV").pitchAngle();

    w.close(); // closing only hides it
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.GLCadencer1->enabled());
    EXPECT_FALSE(w.GLCadencer1->paceTimer().isActive());
    EXPECT_FALSE(w.GLCadencer1->step());
    EXPECT_EQ(w.DriveAngle, drive);

    w.show();
    EXPECT_TRUE(w.GLCadencer1->enabled());
    EXPECT_EQ(w.DriveAngle, drive);
    EXPECT_EQ(w.object("VilkaKV").pitchAngle(), driven);
    EXPECT_EQ(w.bsSkinRadioGroup1->itemIndex(), 4);
    step(w);
    EXPECT_NEAR(w.DriveAngle, drive - 0.9, 1e-9); // resumes where it stopped
    w.hide();
    EXPECT_FALSE(w.GLCadencer1->enabled());
}

// What `transmission --record` starts by default: half speed at 30 degrees,
// set through the controls' own events so the joint angle really turns.
TEST(SharnirGukaRecording, TheDefaultMotionTurnsTheJointAtSpeed50And30Degrees) {
    TFormSharnirGuka w;
    ASSERT_FALSE(w.recordMotions.empty());
    w.show();
    w.recordMotions.front().start(w);
    EXPECT_EQ(w.bsSkinRadioGroup1->itemIndex(), 6);
    EXPECT_EQ(w.bsSkinSlider2->value(), 50);
    EXPECT_EQ(w.object("GLVilkaKV").turnAngle(), 30.0f);
    step(w, 20);
    EXPECT_NEAR(w.DriveAngle, -30.0, 1e-9);
    EXPECT_FLOAT_EQ(w.object("VilkaKV").pitchAngle(), mechanisms::drivenYokePitch(w.DriveAngle, 6));
    // Uneven: the driven yoke lags or leads the driving one by up to about 4 degrees.
    EXPECT_GT(w.bsSkinNumericEdit3->value(), 1.0);
}

} // namespace
