// The three gearbox-drive windows through the program's own start-up and main
// window, with real clicks delivered by Qt: a window opens from its button, a
// start button sets its motion going, the read-out changes and the parts move
// on screen, and the stop button halts the motion.

#include "app/UnitGlavn.h"
#include "mechanisms/MechanismWindows.h"
#include "platform/render/SceneViewer.h"
#include "platform/skin/Controls.h"
#include "platform/skin/WindowTimer.h"
#include "tests/mechanisms/gui/StartedProgram.h"
#include "tests/mechanisms/gui/WindowTestSupport.h"
#include "tests/platform/skin/QtEnvironment.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace mechanisms;

// Lets the event loop run until the viewer has drawn `frames` more frames.
void waitForFrames(const render::SceneViewer& viewer, std::uint64_t frames) {
    const std::uint64_t target = viewer.framesDrawn() + frames;
    for (int turn = 0; turn < 5000 && viewer.framesDrawn() < target; ++turn)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_GE(viewer.framesDrawn(), target);
}

int differingPixels(const QImage& a, const QImage& b) {
    EXPECT_EQ(a.size(), b.size());
    int count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++count;
    return count;
}

using GearboxDriveEndToEnd = window_tests::StartedProgram;

TEST_F(GearboxDriveEndToEnd, AStartButtonMovesThePartsAndTheStopButtonHaltsThem) {
    ASSERT_TRUE(s_errors->messages.empty()) << s_errors->messages.front();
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
        QTest::mouseClick(app::FormGlavn->findChild<QWidget*>(c.mainButton), Qt::LeftButton);
        ASSERT_TRUE(w.isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        waitForFrames(*w.GLSceneViewer1, 3);
        w.Timer7->tick();
        const QString restText = readOut->text();
        const QImage rest = w.GLSceneViewer1->grabFrame();

        QTest::mouseClick(w.findChild<QWidget*>(c.start), Qt::LeftButton);
        EXPECT_TRUE(forward->enabled());
        // The forward half to its limit, tick by tick, and one read-out tick.
        EXPECT_GT(window_tests::ticksToLimit(*forward), 0);
        w.Timer7->tick();
        EXPECT_NE(readOut->text(), restText);
        QTest::mouseClick(w.findChild<QWidget*>(c.stop), Qt::LeftButton);
        EXPECT_FALSE(forward->enabled());
        EXPECT_FALSE(back->enabled());

        // The parts stay where the stop left them, and the screen shows them there.
        waitForFrames(*w.GLSceneViewer1, 3);
        const QImage moved = w.GLSceneViewer1->grabFrame();
        EXPECT_GT(differingPixels(rest, moved), 100);
        w.hide();
    }
}

} // namespace
