// Frames per second of each mechanism window at its own size, built exactly as
// the program builds it, shown alone for a few seconds of continuous redraw:
// first standing still (the floor the motions are measured against), then with
// every motion of the window's motion list running, and the ratio of the two.
// Beside them: how long the first frame takes after show(), and the pace of the
// motion timers (forward and return handler calls a second for one program, on
// average over the window's programs) while shown and while hidden, against
// what their intervals give (62.5 a second for 1 ms, 25 for 40 ms).
// Then the floor of the rate with motions: a bare QOpenGLWindow of the viewer's
// size that draws the window's meshes as they stand with the same lighting
// program (BareDraw.h) and swaps, posed as the window last stood before each of
// its slices. The window (motions running) and the floor take turns on the
// screen, each alone, in short slices, so that whatever the machine does
// meanwhile falls on both alike; the ratio of each pair of slices, and their
// median, one line a window: `present-ratio WINDOW RATIO`.
// Run from a folder holding ModeliAnimation/, under a display:
//   cd build && xvfb-run -a -s "-screen 0 1600x1000x24" bench/window_fps [seconds [WINDOW...]]
// Windows named after the seconds (TFormOpora, ...) are measured alone.
#include "app/Startup.h"
#include "bench/BareDraw.h"
#include "mechanisms/RecordMotions.h"
#include "mechanisms/motions/AllMotions.h"
#include "platform/render/SceneViewer.h"
#include "platform/render/SharedContext.h"
#include "platform/scene/FreeForm.h"
#include "platform/skin/Errors.h"
#include "platform/timing/IdleClock.h"
#include "platform/timing/WindowTimer.h"
#include "viewer/TFormMehanizm.h"
#include "viewer/core/StlReader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLWindow>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

std::size_t triangles(const scene::SceneObject& object) {
    std::size_t n = 0;
    if (const auto* ff = dynamic_cast<const scene::FreeForm*>(&object))
        n += ff->triangleCount();
    for (const auto& child : object.children())
        n += triangles(*child);
    return n;
}

// Mean rate of frames presented over `seconds` of continuous redraw, counted on
// the viewer's own presenting: the clock-driven windows restart its caption
// counter every step.
// How long a window shown is left before its frames are counted.
constexpr double kSettleSeconds = 0.3;
// Pairs of slices, window and floor, for the ratio. On a shared virtual machine
// a single slice can lose a fifth of its frames to the host; the median of nine
// pairs stays put where that of five still moved by a tenth between runs.
constexpr int kRounds = 9;

// Runs the event loop for about `seconds`; the seconds it really ran.
double runEvents(double seconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000)
        QApplication::processEvents();
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

double measure(viewer::TFormMehanizm& window, double seconds, double* elapsedSeconds = nullptr) {
    const std::uint64_t first = window.GLSceneViewer1->framesPresented();
    const double elapsed = runEvents(seconds);
    if (elapsedSeconds)
        *elapsedSeconds = elapsed;
    return static_cast<double>(window.GLSceneViewer1->framesPresented() - first) / elapsed;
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
    const auto motions = mechanisms::recordMotions(window.layout());
    if (window.GLCadencer1 && !motions.empty()) {
        motions.front().start(window);
        ++started;
    }
    return started;
}

// The floor: the window's meshes drawn as they stand by the bare loop into a
// QOpenGLWindow of the viewer's size and swapped, the next frame asked for by a
// posted event as soon as one is presented (update() would wait for the
// platform's update timer between frames).
class BarePresentingWindow : public QOpenGLWindow {
public:
    explicit BarePresentingWindow(const viewer::TFormMehanizm& window) : m_window(window) {
        resize(window.GLSceneViewer1->size());
    }
    ~BarePresentingWindow() override {
        makeCurrent();
        m_draw.reset();
        doneCurrent();
    }
    std::uint64_t presented() const { return m_presented; }
    // The window's parts and camera as they stand now: its view may turn and
    // its parts move between one slice and the next, and the floor must draw
    // the picture the window has just drawn.
    void takePose() {
        if (!m_draw)
            return; // made as the window first shows
        makeCurrent();
        m_draw.reset();
        initializeGL();
        doneCurrent();
    }

protected:
    void initializeGL() override {
        m_draw.emplace(m_window.GLScene1, *m_window.GLCamera1, size() * devicePixelRatio(),
                       m_window.GLSceneViewer1->backgroundColor());
    }
    void paintGL() override {
        m_draw->frame();
        askForNext();
    }
    bool event(QEvent* event) override {
        if (event->type() != kNextFrame)
            return QOpenGLWindow::event(event);
        m_asked = false;
        if (isExposed()) {
            makeCurrent();
            m_draw->frame();
            context()->swapBuffers(this);
            ++m_presented;
            askForNext();
        }
        return true;
    }

private:
    static constexpr QEvent::Type kNextFrame = QEvent::User;
    void askForNext() {
        if (!m_asked)
            QCoreApplication::postEvent(this, new QEvent(kNextFrame), Qt::LowEventPriority);
        m_asked = true;
    }

    const viewer::TFormMehanizm& m_window;
    std::optional<bench::BareDraw> m_draw;
    std::uint64_t m_presented = 0;
    bool m_asked = false;
};

// Stops the window's clocks while the floor has the screen; starts again
// those that ran.
class PausedClocks {
public:
    explicit PausedClocks(viewer::TFormMehanizm& window) {
        for (skin::WindowTimer* timer : window.findChildren<skin::WindowTimer*>())
            if (timer->enabled()) {
                timer->setEnabled(false);
                m_timers.push_back(timer);
            }
        if (window.GLCadencer1 && window.GLCadencer1->enabled()) {
            window.GLCadencer1->setEnabled(false);
            m_clock = window.GLCadencer1;
        }
    }
    ~PausedClocks() {
        for (skin::WindowTimer* timer : m_timers)
            timer->setEnabled(true);
        if (m_clock)
            m_clock->setEnabled(true);
    }
    PausedClocks(const PausedClocks&) = delete;
    PausedClocks& operator=(const PausedClocks&) = delete;

private:
    std::vector<skin::WindowTimer*> m_timers;
    skin::IdleClock* m_clock = nullptr;
};

// Frames a second the bare window presents over `seconds`, after a moment to settle.
double floorSlice(BarePresentingWindow& bare, double seconds) {
    bare.takePose();
    bare.show();
    QElapsedTimer clock;
    clock.start();
    while (bare.presented() == 0 && clock.elapsed() < 5000)
        QApplication::processEvents();
    runEvents(kSettleSeconds);
    const std::uint64_t first = bare.presented();
    const double elapsed = runEvents(seconds);
    const double rate = static_cast<double>(bare.presented() - first) / elapsed;
    bare.hide();
    return rate;
}

// Frames a second the window presents over `seconds`, motions running.
double windowSlice(viewer::TFormMehanizm& window, double seconds) {
    window.show();
    runEvents(kSettleSeconds);
    const double rate = measure(window, seconds);
    window.hide();
    return rate;
}

struct PresentRatio {
    std::vector<double> ratios; // each pair of slices', in order
    double median = 0.0;
    double floor = 0.0; // the floor's mean rate over its slices
};

// The window with its motions running against the bare window, in `rounds`
// pairs of slices of `seconds` each.
PresentRatio presentRatio(viewer::TFormMehanizm& window, int rounds, double seconds) {
    BarePresentingWindow bare(window);
    PresentRatio result;
    double floorSum = 0.0;
    auto floorAlone = [&] {
        PausedClocks paused(window);
        return floorSlice(bare, seconds);
    };
    for (int round = 0; round < rounds; ++round) {
        // Each goes first every other pair, so that a machine slowing down or
        // speeding up over a pair favours neither.
        double moving = 0.0, floor = 0.0;
        if (round % 2 == 0) {
            moving = windowSlice(window, seconds);
            floor = floorAlone();
        } else {
            floor = floorAlone();
            moving = windowSlice(window, seconds);
        }
        floorSum += floor;
        result.ratios.push_back(floor > 0 ? moving / floor : 0.0);
    }
    std::vector<double> sorted = result.ratios;
    std::sort(sorted.begin(), sorted.end());
    result.median = sorted[sorted.size() / 2];
    result.floor = floorSum / rounds;
    return result;
}

} // namespace

int main(int argc, char** argv) {
    // The software renderer allocates its vertex buffers afresh for every draw
    // call. With glibc's default thresholds a big one freed at the top of the
    // heap goes back to the kernel each frame and is faulted in again on the
    // next: depending on what was allocated last, one of the two windows being
    // compared drew five times slower than the other with the same meshes.
    // Both keep such memory here, so the figures compare drawing, not paging.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    render::installDefaultSurfaceFormat();
    QApplication application(argc, argv);
    viewer::registerStlFormat();
    skin::setErrorHandler([](const std::exception& e) { std::fprintf(stderr, "%s\n", e.what()); });
    const double seconds = argc > 1 ? std::atof(argv[1]) : 4.0;

    std::printf("%-18s %9s %9s %9s %7s %7s %6s %9s %11s %11s %9s\n", "window", "triangles",
                "first ms", "still fps", "motions", "fps", "ratio", "size", "ticks/s shown",
                "ticks/s hidden", "expected");
    render::sharedContext(); // as the program makes it, once its main window shows
    std::vector<std::pair<std::string, double>> presentRatios;
    const QStringList only = QApplication::arguments().mid(2);
    for (const app::CreationStep& step : app::mechanismCreationSteps()) {
        viewer::TFormMehanizm* window = step.create();
        if (!only.isEmpty() && !only.contains(window->objectName())) {
            step.destroy();
            continue;
        }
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
                        still, motions, moving, still > 0 ? moving / still : 0.0, size, shownTicks,
                        hiddenTicks, counter.expected / counter.programs);
        else // the idle-clock windows move by the clock, not by ticks
            std::printf("%-18s %9zu %9.1f %9.1f %7d %7.1f %6.2f %9s %11s %11s\n",
                        qPrintable(window->objectName()), triangles(window->GLScene1), firstFrame,
                        still, motions, moving, still > 0 ? moving / still : 0.0, size, "clock",
                        "clock");
        std::fflush(stdout);
        const PresentRatio present = presentRatio(*window, kRounds, seconds / 2);
        presentRatios.emplace_back(window->objectName().toStdString(), present.median);
        std::printf("%-18s bare presenting window %.1f fps, ratio slice by slice",
                    qPrintable(window->objectName()), present.floor);
        for (double ratio : present.ratios)
            std::printf(" %.2f", ratio);
        std::printf("\n");
        // Gone before the next: its motions would go on ticking while hidden.
        step.destroy();
        QApplication::processEvents();
    }
    for (const auto& [name, ratio] : presentRatios)
        std::printf("present-ratio %s %.2f\n", name.c_str(), ratio);
    return 0;
}
