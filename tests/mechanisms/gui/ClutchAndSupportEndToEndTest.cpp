// The clutch-drive and rod-drive support windows through the program's own
// start-up and main window, with real clicks delivered by Qt and the generated
// parts on screen: a start button sets the motion going and the moving part's
// pixels change, the stop button leaves it pressed (clutch) or puts it back
// (support), a click on a part names it, the slider fades it away.

#include "app/Forms.h"
#include "app/UnitGlavn.h"
#include "mechanisms/MechanismWindows.h"
#include "platform/render/SceneViewer.h"
#include "platform/scene/SceneObject.h"
#include "platform/skin/Controls.h"
#include "platform/timing/WindowTimer.h"
#include "tests/mechanisms/gui/EndToEndSupport.h"
#include "tests/mechanisms/gui/WindowTestSupport.h"
#include "tests/support/QtEnvironment.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace mechanisms;
using window_tests::clickControl;
using window_tests::drawFreshFrame;

int differingAt(const QImage& a, const QImage& b, const std::vector<QPoint>& pixels) {
    int count = 0;
    for (QPoint p : pixels)
        if (a.pixel(p) != b.pixel(p))
            ++count;
    return count;
}

using ClutchAndSupportEndToEnd = window_tests::ProgramEndToEnd;

TEST_F(ClutchAndSupportEndToEnd, StartMovesThePartsAClickNamesOneAndTheSliderFadesIt) {
    ASSERT_TRUE(errors().messages.empty()) << errors().messages.front();
    struct Case {
        const char* mainButton;
        viewer::TFormMehanizm* window;
        const char* start;
        const char* stop;
        const char* forwardTimer;
        const char* movingPart;
        const char* pickedPart;
        const char* pickedName;
        const char* nameLabel;
        bool stopPutsBack;
    };
    const Case cases[] = {
        {"bsSkinButton5", FormPrivSCbol, "bsSkinButton1", "bsSkinButton2", "Timer1", "Pedal",
         "FFKarSCepl", "Картер сцепления", "bsSkinLabel3", false},
        {"bsSkinButton8", FormOpora, "bsSkinButton10", "bsSkinButton9", "Timer4", "FF1703644",
         "FF1703038_037", "Половинки корпусов", "bsSkinLabel6", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window->objectName().toStdString());
        viewer::TFormMehanizm& w = *c.window;
        render::SceneViewer& viewer = *w.GLSceneViewer1;
        auto* forward = w.findChild<skin::WindowTimer*>(c.forwardTimer);
        auto* nameLabel = w.findChild<skin::SkinLabel*>(c.nameLabel);
        auto* slider = w.findChild<skin::SkinSlider*>("bsSkinSlider1");
        ASSERT_TRUE(forward && nameLabel && slider);

        ASSERT_FALSE(w.isVisible());
        clickControl(app::FormGlavn->findChild<QWidget*>(c.mainButton));
        ASSERT_TRUE(w.isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        drawFreshFrame(viewer);
        const std::vector<QPoint> movingPixels = window_tests::visiblePixels(w, c.movingPart, 40);
        ASSERT_GE(movingPixels.size(), 10u);
        const QImage rest = viewer.grabFrame();

        // The motion, its forward half to the limit tick by tick.
        clickControl(w.findChild<QWidget*>(c.start));
        EXPECT_TRUE(forward->enabled());
        EXPECT_GT(window_tests::ticksToLimit(*forward), 0);
        drawFreshFrame(viewer);
        const QImage moved = viewer.grabFrame();
        EXPECT_GT(differingAt(rest, moved, movingPixels),
                  static_cast<int>(movingPixels.size()) / 3);
        clickControl(w.findChild<QWidget*>(c.stop));
        EXPECT_FALSE(forward->enabled());
        drawFreshFrame(viewer);
        const int stillMoved = differingAt(rest, viewer.grabFrame(), movingPixels);
        if (c.stopPutsBack)
            EXPECT_EQ(stillMoved, 0);
        else
            EXPECT_GT(stillMoved, static_cast<int>(movingPixels.size()) / 3);

        // Pick a part with the mouse, then fade it with the keyboard.
        const std::vector<QPoint> partPixels = window_tests::visiblePixels(w, c.pickedPart, 40);
        ASSERT_GE(partPixels.size(), 10u);
        window_tests::clickViewer(viewer, partPixels.front());
        EXPECT_EQ(nameLabel->text(), QString(c.pickedName));
        const QImage opaque = viewer.grabFrame();
        QTest::keyClick(slider, Qt::Key_End);
        EXPECT_EQ(slider->value(), 100);
        EXPECT_EQ(w.object(c.pickedPart).material().diffuse.a, 0.0f);
        drawFreshFrame(viewer);
        const QImage faded = viewer.grabFrame();
        EXPECT_GT(differingAt(opaque, faded, partPixels), static_cast<int>(partPixels.size()) / 2);
        QTest::keyClick(slider, Qt::Key_Home);
        EXPECT_EQ(w.object(c.pickedPart).material().diffuse.a, 1.0f);
        w.hide();
    }
}

} // namespace
