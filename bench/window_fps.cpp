// Frames per second of each mechanism window at its own size, built exactly as
// the program builds it, shown alone for a few seconds of continuous redraw.
// The two windows on the idle-time clock are measured in motion (the axle's
// gear train running, the joint at speed 50 and 30 degrees), beside the floor
// of 30 frames per second they are to keep.
// Run from a folder holding ModeliAnimation/, under a display:
//   cd build && xvfb-run -a -s "-screen 0 1600x1000x24" bench/window_fps [seconds]
#include "app/Startup.h"
#include "mechanisms/MechanismWindows.h"
#include "platform/render/SceneViewer.h"
#include "platform/scene/FreeForm.h"
#include "platform/skin/Errors.h"
#include "viewer/StlReader.h"
#include "viewer/TFormMehanizm.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

std::size_t triangles(const scene::SceneObject& object) {
    std::size_t n = 0;
    if (const auto* ff = dynamic_cast<const scene::FreeForm*>(&object))
        n += ff->triangleCount();
    for (const auto& child : object.children())
        n += triangles(*child);
    return n;
}

constexpr double kFloorFps = 30.0;

// Sets the window's continuous motion going where it has one; true if so.
bool startMotion(viewer::TFormMehanizm* window) {
    if (auto* axle = dynamic_cast<mechanisms::TFormMost103*>(window)) {
        axle->bsSkinButton1Click();
        return true;
    }
    if (auto* joint = dynamic_cast<mechanisms::TFormSharnirGuka*>(window)) {
        joint->bsSkinRadioGroup1->setItemIndex(6);
        joint->bsSkinSlider2->setValue(50);
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    render::installDefaultSurfaceFormat();
    QApplication application(argc, argv);
    viewer::registerStlFormat();
    skin::setErrorHandler([](const std::exception& e) { std::fprintf(stderr, "%s\n", e.what()); });
    const double seconds = argc > 1 ? std::atof(argv[1]) : 4.0;

    std::printf("%-18s %10s %8s %10s %7s %7s %6s\n", "window", "triangles", "fps", "size", "moving",
                "floor", "ratio");
    for (const app::CreationStep& step : app::mechanismCreationSteps()) {
        viewer::TFormMehanizm* window = step.create();
        window->create();
        window->show();
        const bool moving = startMotion(window);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 500) // settle: first frames upload the meshes
            QApplication::processEvents();
        // Frames counted here, not by the viewer's own counter: the clock-driven
        // windows restart that at every step for their captions.
        long frames = 0;
        render::SceneViewer& viewer = *window->GLSceneViewer1;
        const std::function<void()> postRender = viewer.onPostRender;
        viewer.onPostRender = [&frames, postRender] {
            ++frames;
            postRender();
        };
        clock.restart();
        while (clock.elapsed() < seconds * 1000)
            QApplication::processEvents();
        const double fps = frames * 1000.0 / static_cast<double>(clock.elapsed());
        viewer.onPostRender = postRender;
        std::printf("%-18s %10zu %8.1f %5dx%d %7s %7.1f %6.2f\n", qPrintable(window->objectName()),
                    triangles(window->GLScene1), fps, window->GLSceneViewer1->width(),
                    window->GLSceneViewer1->height(), moving ? "yes" : "no", kFloorFps,
                    fps / kFloorFps);
        window->hide();
        QApplication::processEvents();
    }
    return 0;
}
