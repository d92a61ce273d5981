// Frames per second of each mechanism window at its own size, built exactly as
// the program builds it, shown alone for a few seconds of continuous redraw:
// first standing still (the floor the motions are measured against), then with
// every motion of the window's motion list running, and the ratio of the two.
// Beside them: how long the first frame takes after show(), and the pace of the
// motion timers (forward and return handler calls a second for one program, on
// average over the window's programs) while shown and while hidden, against
// what their intervals give (62.5 a second for 1 ms, 25 for 40 ms).
// Run from a folder holding ModeliAnimation/, under a display:
//   cd build && xvfb-run -a -s "-screen 0 1600x1000x24" bench/window_fps [seconds]
#include "app/Startup.h"
#include "mechanisms/motions/AllMotions.h"
#include "platform/render/SceneViewer.h"
#include "platform/render/SharedContext.h"
#include "platform/scene/FreeForm.h"
#include "platform/skin/Errors.h"
#include "platform/skin/WindowTimer.h"
#include "viewer/RecordGroup.h"
#include "viewer/StlReader.h"
#include "viewer/TFormMehanizm.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdint>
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

// Mean frame rate over `seconds` of continuous redraw, counted on the viewer's
// own drawing: the clock-driven windows restart its caption counter every step.
// Runs the event loop for about `seconds`; the seconds it really ran.
double runEvents(double seconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000)
        QApplication::processEvents();
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

double measure(viewer::TFormMehanizm& window, double seconds, double* elapsedSeconds = nullptr) {
    const std::uint64_t first = window.GLSceneViewer1->framesDrawn();
    const double elapsed = runEvents(seconds);
    if (elapsedSeconds)
        *elapsedSeconds = elapsed;
    return static_cast<double>(window.GLSceneViewer1->framesDrawn() - first) / elapsed;
}

// Milliseconds from show() until the viewer has drawn a frame.
double firstFrameAfterShow(viewer::TFormMehanizm& window) {
    const std::uint64_t before = window.GLSceneViewer1->framesDrawn();
    QElapsedTimer clock;
    clock.start();
    window.show();
    while (window.GLSceneViewer1->framesDrawn() == before && clock.elapsed() < 5000)
        QApplication::processEvents();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Counts the handler calls of the window's motion timers (forward and return).
struct TickCounter {
    std::uint64_t ticks = 0;
    int programs = 0;
    double expected = 0.0; // ticks a second of one program, on average

    explicit TickCounter(viewer::TFormMehanizm& window) {
        for (const mechanisms::WindowMotion& m : mechanisms::kAllMotions) {
            if (window.objectName() != QLatin1String(m.className))
                continue;
            ++programs;
            expected += 1000.0 / skin::WindowTimer::effectivePeriod(m.intervalMs);
            for (const char* name : {m.forwardTimer, m.returnTimer})
                if (auto* timer = window.findChild<skin::WindowTimer*>(name))
                    timer->onTimer = [this, handler = timer->onTimer] {
                        ++ticks;
                        handler();
                    };
        }
    }
    // Ticks a second over `seconds` of the event loop.
    double rate(double seconds) {
        const std::uint64_t first = ticks;
        const double elapsed = runEvents(seconds);
        return static_cast<double>(ticks - first) / elapsed;
    }
};

// Sets every motion of the window going, as its start buttons do, the view
// rotation too where the window has one; the count.
int startMotions(viewer::TFormMehanizm& window) {
    int started = 0;
    if (window.Timer6) {
        window.Timer6->setEnabled(true);
        ++started;
    }
    for (const mechanisms::WindowMotion& m : mechanisms::kAllMotions) {
        if (window.objectName() != QLatin1String(m.className))
            continue;
        if (auto* timer = window.findChild<skin::WindowTimer*>(m.forwardTimer)) {
            timer->setEnabled(true);
            ++started;
        }
    }
    // The idle-clock windows' motions are no timer programs: they run as the
    // recording starts them (the axle's gear train, the joint at speed 50 and 30 degrees).
    if (window.GLCadencer1 && !window.layout().recordMotions.empty()) {
        viewer::startRecordMotion(window, window.layout().recordMotions.front());
        ++started;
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

    std::printf("%-18s %9s %9s %9s %7s %7s %6s %9s %11s %11s %9s\n", "window", "triangles",
                "first ms", "still fps", "motions", "fps", "ratio", "size", "ticks/s shown",
                "ticks/s hidden", "expected");
    render::sharedContext(); // as the program makes it, once its main window shows
    for (const app::CreationStep& step : app::mechanismCreationSteps()) {
        viewer::TFormMehanizm* window = step.create();
        window->create();
        window->GLSceneViewer1->renderOnce(); // as start-up does, hidden
        TickCounter counter(*window);
        const double firstFrame = firstFrameAfterShow(*window);
        runEvents(0.5); // settle
        const double still = measure(*window, seconds);
        const int motions = startMotions(*window);
        const std::uint64_t ticksBefore = counter.ticks;
        double elapsed = seconds;
        const double moving = motions ? measure(*window, seconds, &elapsed) : still;
        const double shownTicks = static_cast<double>(counter.ticks - ticksBefore) / elapsed /
                                  std::max(counter.programs, 1);
        window->hide();
        const double hiddenTicks = counter.rate(seconds) / std::max(counter.programs, 1);
        char size[32];
        std::snprintf(size, sizeof size, "%dx%d", window->GLSceneViewer1->width(),
                      window->GLSceneViewer1->height());
        if (counter.programs)
            std::printf("%-18s %9zu %9.1f %9.1f %7d %7.1f %6.2f %9s %11.1f %11.1f %9.1f\n",
                        qPrintable(window->objectName()), triangles(window->GLScene1), firstFrame,
                        still, motions, moving, still > 0 ? moving / still : 0.0, size,
                        shownTicks, hiddenTicks, counter.expected / counter.programs);
        else // the idle-clock windows move by the clock, not by ticks
            std::printf("%-18s %9zu %9.1f %9.1f %7d %7.1f %6.2f %9s %11s %11s\n",
                        qPrintable(window->objectName()), triangles(window->GLScene1), firstFrame,
                        still, motions, moving, still > 0 ? moving / still : 0.0, size, "clock",
                        "clock");
        // Gone before the next: its motions would go on ticking while hidden.
        step.destroy();
        QApplication::processEvents();
    }
    return 0;
}
