// Frames per second of each mechanism window at its own size, built exactly as
// the program builds it, shown alone for a few seconds of continuous redraw.
// Run from a folder holding ModeliAnimation/, under a display:
//   cd build && xvfb-run -a -s "-screen 0 1600x1000x24" bench/window_fps [seconds]
#include "app/Startup.h"
#include "platform/render/SceneViewer.h"
#include "platform/scene/FreeForm.h"
#include "platform/skin/Errors.h"
#include "viewer/StlReader.h"
#include "viewer/TFormMehanizm.h"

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

} // namespace

int main(int argc, char** argv) {
    render::installDefaultSurfaceFormat();
    QApplication application(argc, argv);
    viewer::registerStlFormat();
    skin::setErrorHandler([](const std::exception& e) { std::fprintf(stderr, "%s\n", e.what()); });
    const double seconds = argc > 1 ? std::atof(argv[1]) : 4.0;

    std::printf("%-18s %10s %8s %10s\n", "window", "triangles", "fps", "size");
    for (const app::CreationStep& step : app::mechanismCreationSteps()) {
        viewer::TFormMehanizm* window = step.create();
        window->create();
        window->show();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 500) // settle: first frames upload the meshes
            QApplication::processEvents();
        window->GLSceneViewer1->resetPerformanceMonitor();
        clock.restart();
        while (clock.elapsed() < seconds * 1000)
            QApplication::processEvents();
        std::printf("%-18s %10zu %8.1f %5dx%d\n", qPrintable(window->objectName()),
                    triangles(window->GLScene1), window->GLSceneViewer1->framesPerSecond(),
                    window->GLSceneViewer1->width(), window->GLSceneViewer1->height());
        window->hide();
        QApplication::processEvents();
    }
    return 0;
}
