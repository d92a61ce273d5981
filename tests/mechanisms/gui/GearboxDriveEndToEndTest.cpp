// The three gearbox-drive windows through the program's own start-up and main
// window, with real clicks delivered by Qt: a window opens from its button, a
// start button sets its motion going, the read-out changes and the parts move
// on screen, and the stop button halts the motion.

#include "app/Forms.h"
#include "app/UnitGlavn.h"
#include "mechanisms/MechanismWindows.h"
#include "platform/render/SceneViewer.h"
#include "platform/skin/Controls.h"
#include "platform/timing/MotionClock.h"
#include "platform/timing/WindowTimer.h"
#include "tests/mechanisms/gui/EndToEndSupport.h"
#include "tests/mechanisms/gui/WindowTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace mechanisms;
using namespace window_tests;

using GearboxDriveEndToEnd = ProgramEndToEnd;

TEST_F(GearboxDriveEndToEnd, AStartButtonMovesThePartsAndTheStopButtonHaltsThem) {
    ASSERT_TRUE(errors().messages.empty()) << errors().messages.front();
    // The motion moves only by the test's ticks: in real time the return half
    // could bring the parts back to rest while the frames are awaited.
    skin::MotionClock motionTime;
    struct Case {
        const char* mainButton;
        viewer::TFormMehanizm* window;
        const char* start;
        const char* stop;
        const char* forward;
        const char* back;
        const char* readOut;
    };
    const Case cases[] = {
        {"bsSkinButton2", FormMehPerekl, "bsSkinButton3", "bsSkinButton4", "Timer4", "Timer5",
         "bsSkinNumericEdit3"},
        {"bsSkinButton3", FormMehPrivZad, "bsSkinButton3", "bsSkinButton4", "Timer4", "Timer5",
         "bsSkinNumericEdit3"},
        {"bsSkinButton4", FormTyagaPered, "bsSkinButton1", "bsSkinButton2", "Timer1", "Timer2",
         "bsSkinNumericEdit1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window->objectName().toStdString());
        viewer::TFormMehanizm& w = *c.window;
        auto* forward = w.findChild<skin::WindowTimer*>(c.forward);
        auto* back = w.findChild<skin::WindowTimer*>(c.back);
        auto* readOut = w.findChild<skin::SkinNumericEdit*>(c.readOut);
        ASSERT_TRUE(forward && back && readOut);

        ASSERT_FALSE(w.isVisible());
        clickControl(app::FormGlavn->findChild<QWidget*>(c.mainButton));
        ASSERT_TRUE(w.isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        waitForFrames(*w.GLSceneViewer1, 3);
        w.Timer7->tick();
        const QString restText = readOut->text();
        const QImage rest = w.GLSceneViewer1->grabFrame();

        clickControl(w.findChild<QWidget*>(c.start));
        EXPECT_TRUE(forward->enabled());
        // The forward half to its limit, tick by tick, and one read-out tick.
        EXPECT_GT(ticksToLimit(*forward), 0);
        w.Timer7->tick();
        EXPECT_NE(readOut->text(), restText);
        waitForFrames(*w.GLSceneViewer1, 3);
        const QImage moved = w.GLSceneViewer1->grabFrame();
        EXPECT_GT(differingPixels(rest, moved), 100);

        clickControl(w.findChild<QWidget*>(c.stop));
        EXPECT_FALSE(forward->enabled());
        EXPECT_FALSE(back->enabled());
        w.hide();
    }
}

} // namespace
