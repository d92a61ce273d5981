// The drive-axle and Hooke's-joint windows through the program's own start-up
// and main window, with real clicks and key presses delivered by Qt, the
// idle-time clock stepping as the viewer draws.

#include "app/Forms.h"
#include "app/UnitGlavn.h"
#include "mechanisms/MechanismWindows.h"
#include "platform/render/SceneViewer.h"
#include "platform/skin/Controls.h"
#include "platform/timing/IdleClock.h"
#include "tests/mechanisms/gui/EndToEndSupport.h"
#include "tests/mechanisms/gui/WindowTestSupport.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using namespace mechanisms;
using namespace window_tests;

using ClockWindowsEndToEnd = ProgramEndToEnd;

// Runs the event loop until `done` holds, or gives up after many turns.
bool runUntil(const std::function<bool()>& done) {
    for (int turn = 0; turn < 5000 && !done(); ++turn)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

void open(const char* mainButton, QWidget& window) {
    ASSERT_FALSE(window.isVisible());
    clickControl(app::FormGlavn->findChild<QWidget*>(mainButton));
    ASSERT_TRUE(window.isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

TEST_F(ClockWindowsEndToEnd, TheDriveAxlesStartButtonTurnsTheGearsAndItsStopButtonHaltsThem) {
    ASSERT_TRUE(errors().messages.empty()) << errors().messages.front();
    TFormMost103& w = *FormMost103;
    open("bsSkinButton6", w);
    waitForFrames(*w.GLSceneViewer1, 3);
    EXPECT_EQ(w.StepCount, 0); // nothing turns before the start
    EXPECT_EQ(w.windowTitle(), QString());
    const QImage rest = w.GLSceneViewer1->grabFrame();

    clickControl(w.bsSkinButton1);
    EXPECT_TRUE(w.GLCadencer1->enabled());
    ASSERT_TRUE(runUntil([&] { return w.StepCount >= 40; }));
    EXPECT_TRUE(w.windowTitle().startsWith("Анимация моста ведущего МАЗ 103."));
    waitForFrames(*w.GLSceneViewer1, 2);
    EXPECT_GT(differingPixels(rest, w.GLSceneViewer1->grabFrame()), 100);

    clickControl(w.bsSkinButton2);
    EXPECT_FALSE(w.GLCadencer1->enabled());
    const std::int64_t stoppedAt = w.StepCount;
    waitForFrames(*w.GLSceneViewer1, 2);
    const QImage stopped = w.GLSceneViewer1->grabFrame();
    waitForFrames(*w.GLSceneViewer1, 3);
    EXPECT_EQ(w.StepCount, stoppedAt);
    EXPECT_EQ(differingPixels(stopped, w.GLSceneViewer1->grabFrame()), 0);
    w.hide();
}

TEST_F(ClockWindowsEndToEnd, TheJointSetTo30DegreesTurnsItsDrivenYokeUnevenly) {
    ASSERT_TRUE(errors().messages.empty()) << errors().messages.front();
    TFormSharnirGuka& w = *FormSharnirGuka;
    open("bsSkinButton7", w);
    EXPECT_TRUE(w.GLCadencer1->enabled()); // shown: its clock runs
    waitForFrames(*w.GLSceneViewer1, 3);
    const QImage rest = w.GLSceneViewer1->grabFrame();

    clickControl(w.bsSkinRadioGroup1->button(6));
    EXPECT_EQ(w.bsSkinRadioGroup1->itemIndex(), 6);
    EXPECT_EQ(w.object("GLVilkaKV").turnAngle(), 30.0f);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(w.bsSkinSlider2, Qt::Key_Right);
    EXPECT_EQ(w.bsSkinSlider2->value(), 50);

    // How far the driven yoke turns for each degree of the drive, from step to
    // step over half a turn; the law's wrap by half a turn taken out.
    std::vector<double> ratios;
    double drive = w.DriveAngle;
    float driven = w.object("VilkaKV").pitchAngle();
    ASSERT_TRUE(runUntil([&] {
        if (w.DriveAngle != drive) {
            const float now = w.object("VilkaKV").pitchAngle();
            double turned = std::fmod(double(driven) - now + 360.0, 180.0);
            if (turned > 90.0)
                turned -= 180.0;
            if (drive - w.DriveAngle < 10.0) // a short arc, not an averaged one
                ratios.push_back(turned / (drive - w.DriveAngle));
            drive = w.DriveAngle;
            driven = now;
        }
        return w.DriveAngle <= -200.0;
    }));
    ASSERT_GE(ratios.size(), 10u);
    const auto [slowest, fastest] = std::minmax_element(ratios.begin(), ratios.end());
    // cos 30 = 0.866 and 1 / cos 30 = 1.155 at the extremes of a turn.
    EXPECT_LT(*slowest, 0.92);
    EXPECT_GT(*fastest, 1.10);
    EXPECT_GT(*slowest, 0.8);
    EXPECT_LT(*fastest, 1.2);
    waitForFrames(*w.GLSceneViewer1, 2);
    EXPECT_GT(differingPixels(rest, w.GLSceneViewer1->grabFrame()), 100);

    w.close();
    EXPECT_FALSE(w.GLCadencer1->enabled());
}

} // namespace
