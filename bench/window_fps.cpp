// Frames per second of each mechanism window at its own size, built exactly as
// the program builds it, shown alone for a few seconds: first as it stands,
// then with every motion program of its window running (each forward timer
// on), the moving figure beside the standing one with their ratio. A window
// that redraws only when its scene changes draws next to nothing standing.
// Frames are counted by the viewer's own total, which no caption timer resets.
// Run from a folder holding ModeliAnimation/, under a display:
//   cd build && xvfb-run -a -s "-screen 0 1600x1000x24" bench/window_fps [seconds]
#include "app/Startup.h"
#include "mechanisms/motions/AllMotions.h"
#include "platform/render/SceneViewer.h"
#include "platform/scene/FreeForm.h"
#include "platform/skin/Errors.h"
#include "platform/skin/WindowTimer.h"
#include "viewer/StlReader.h"
#include "viewer/TFormMehanizm.h"

#include <string_view>

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

namespace {

std::size_t triangles(const scene::SceneObject& object) {
    std::size_t n = 0;
    if (const auto* ff = dynamic_cast<const scene::FreeForm*>(&object))
        n += ff->triangleCount();
    for (const auto& child : object.children())
        n += triangles(*child);
    return n;
}

// Frames per second the window draws over `seconds` of the event loop.
double measureFps(viewer::TFormMehanizm& window, double seconds) {
    QElapsedTimer clock;
    const std::uint64_t before = window.GLSceneViewer1->framesDrawn();
    clock.start();
    while (clock.elapsed() < seconds * 1000)
        QApplication::processEvents();
    return static_cast<double>(window.GLSceneViewer1->framesDrawn() - before) * 1000.0 /
           static_cast<double>(clock.elapsed());
}

// Turns on the view rotation, where the window has one, and the forward timer
// of every motion program of the window; the count.
int startMotions(viewer::TFormMehanizm& window) {
    int started = 0;
    if (window.Timer6) { // the view rotation, where the window has one
        window.Timer6->setEnabled(true);
        ++started;
    }
    for (const mechanisms::WindowMotion& m : mechanisms::kAllMotions) {
        if (std::string_view(m.className) != window.layout().className)
            continue;
        if (auto* timer = window.findChild<skin::WindowTimer*>(m.forwardTimer)) {
            timer->setEnabled(true);
            ++started;
        }
    }
    return started;
}

} // namespace

int main(int argc, char** argv) {
    render::installDefaultSurfaceFormat();
    QApplication application(argc, argv);
    viewer::registerStlFormat();
    skin::setErrorHandler([](const std::exception& e) { std::fprintf(stderr, "%s\n", e.what()); });
    const double seconds = argc > 1 ? std::atof(argv[1]) : 4.0;

    std::printf("%-18s %10s %9s %8s %8s %7s %10s\n", "window", "triangles", "standing",
                "motions", "moving", "ratio", "size");
    for (const app::CreationStep& step : app::mechanismCreationSteps()) {
        viewer::TFormMehanizm* window = step.create();
        window->create();
        window->show();
        measureFps(*window, 0.5); // settle: first frames upload the meshes
        const double standing = measureFps(*window, seconds);
        const int motions = startMotions(*window);
        const double moving = motions > 0 ? measureFps(*window, seconds) : standing;
        const double ratio = standing > 0.0 ? moving / standing : 0.0;
        std::printf("%-18s %10zu %9.1f %8d %8.1f %7.2f %5dx%d\n", qPrintable(window->objectName()),
                    triangles(window->GLScene1), standing, motions, moving, ratio,
                    window->GLSceneViewer1->width(), window->GLSceneViewer1->height());
        window->hide();
        QApplication::processEvents();
    }
    return 0;
}
