// Frames per second of the viewer at a mechanism window's size (862 x 608)
// with a 400,000-triangle part, in whatever OpenGL the machine has (Mesa's
// software renderer under Xvfb here). Then the viewer against its floor: a bare
// loop that draws the same meshes in the same context and framebuffer with the
// same lighting program, one draw call a mesh and only the state the picture
// needs, for a 1,000,000-triangle part and for each mechanism window's scene
// (built as the program builds it); it prints both and their ratio. Run it from
// a folder holding ModeliAnimation/, under a display:
//   cd build && xvfb-run -a -s "-screen 0 1600x1000x24" bench/render_bench
// Each frame ends with glFinish, so the figure is the time the frame really
// takes, not the time to queue it.

#include "app/Startup.h"
#include "bench/BareDraw.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SceneViewer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/DummyCube.h"
#include "platform/scene/FreeForm.h"
#include "platform/scene/LightSource.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sphere.h"

#include "platform/skin/Errors.h"
#include "viewer/TFormMehanizm.h"
#include "viewer/core/StlReader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

#include <glm/geometric.hpp>

namespace {

constexpr int kWidth = 862;
constexpr int kHeight = 608;

// A closed, slightly bumpy sphere of radius about 500 with 2 * slices * stacks
// flat-shaded triangles facing outwards, like a large machined part.
std::unique_ptr<scene::MeshObject> bumpySphere(int slices, int stacks) {
    auto at = [&](int i, int j) {
        const double theta = std::numbers::pi * j / stacks;
        const double phi = 2.0 * std::numbers::pi * i / slices;
        const double r = 500.0 + 8.0 * std::sin(7.0 * phi) * std::sin(5.0 * theta);
        return glm::vec3(r * std::sin(theta) * std::cos(phi), r * std::cos(theta),
                         r * std::sin(theta) * std::sin(phi));
    };
    auto mesh = std::make_unique<scene::MeshObject>();
    mesh->vertices.reserve(static_cast<std::size_t>(slices) * stacks * 6);
    mesh->normals.reserve(mesh->vertices.capacity());
    auto triangle = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        glm::vec3 n = glm::cross(b - a, c - a);
        if (glm::dot(n, a + b + c) < 0.0f) {
            std::swap(b, c);
            n = -n;
        }
        const float length = glm::length(n);
        n = length > 0.0f ? n / length : glm::vec3(0, 0, 1);
        for (const glm::vec3& v : {a, b, c}) {
            mesh->vertices.push_back(v);
            mesh->normals.push_back(n);
        }
    };
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            const glm::vec3 a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            triangle(a, b, c);
            triangle(a, c, d);
        }
    return mesh;
}

// A window's scene: target sphere, `Scene` with axes, the part, camera and light.
struct Setup {
    scene::Scene scene;
    scene::FreeForm* part = nullptr;
    std::unique_ptr<render::SceneViewer> viewer;

    explicit Setup(int triangles) {
        auto& target = scene.addChild<scene::Sphere>("GLSphere1", 0.5f);
        auto& model = scene.addChild<scene::DummyCube>("Scene");
        model.setShowAxes(true);
        if (triangles > 0) {
            part = &model.addChild<scene::FreeForm>("Korpus");
            const int stacks = 400;
            part->meshObjects().push_back(bumpySphere(triangles / (2 * stacks), stacks));
            part->meshChanged();
            part->setBlending(scene::BlendingMode::Transparency);
        }
        auto& camera = scene.addChild<scene::Camera>("GLCamera1");
        camera.setPosition({900.0f, 400.0f, 600.0f});
        camera.setTargetObject(&target);
        camera.addChild<scene::LightSource>("GLLightSource1").setPosition({100.0f, 0.0f, 100.0f});

        viewer = std::make_unique<render::SceneViewer>();
        viewer->resize(kWidth, kHeight);
        viewer->setScene(&scene);
        viewer->setCamera(&camera);
        viewer->onPostRender = [] { QOpenGLContext::currentContext()->functions()->glFinish(); };
        // On screen, so every frame is really drawn (a hidden viewer leaves
        // the pixels until something reads them).
        viewer->show();
        while (!viewer->isValid())
            QApplication::processEvents();
        viewer->renderOnce(); // shaders and the mesh upload before timing
    }
};

void reportFrames(benchmark::State& state) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// One frame of the part in its blending mode at alpha 1 (how the windows draw it).
void BM_Frame(benchmark::State& state) {
    Setup setup(static_cast<int>(state.range(0)));
    for (auto _ : state)
        setup.viewer->renderOnce();
    reportFrames(state);
    state.counters["triangles"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(400000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same part faded by the transparency slider: the blended pass.
void BM_FadedFrame(benchmark::State& state) {
    Setup setup(static_cast<int>(state.range(0)));
    setup.part->setColorComponent(scene::MaterialColor::Diffuse, 3, 0.5f);
    for (auto _ : state)
        setup.viewer->renderOnce();
    reportFrames(state);
}
BENCHMARK(BM_FadedFrame)->Arg(400000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame that first uploads the mesh again: what a changed mesh costs once,
// against the frames above that reuse the GPU copy.
void BM_FrameWithUpload(benchmark::State& state) {
    Setup setup(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        setup.part->meshChanged();
        setup.viewer->renderOnce();
    }
    reportFrames(state);
}
BENCHMARK(BM_FrameWithUpload)->Arg(400000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Picking the part under the centre pixel (2 x 2 id render).
void BM_Pick(benchmark::State& state) {
    Setup setup(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(setup.viewer->pick(kWidth / 2, kHeight / 2));
}
BENCHMARK(BM_Pick)->Arg(400000)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- The floor ----------------------------------------------------------------

// The viewer's scene drawn by the bare loop (BareDraw.h) in the viewer's own
// context and framebuffer, each frame finished.
class BareLoop {
public:
    explicit BareLoop(render::SceneViewer& viewer) : m_viewer(viewer) {
        m_viewer.makeCurrent();
        m_draw.emplace(*viewer.scene(), *viewer.camera(), viewer.size(), viewer.backgroundColor());
        m_viewer.doneCurrent();
    }
    ~BareLoop() {
        m_viewer.makeCurrent();
        m_draw.reset();
        m_viewer.doneCurrent();
    }
    void frame() {
        m_viewer.makeCurrent();
        m_draw->frame();
        QOpenGLContext::currentContext()->functions()->glFinish();
        m_viewer.doneCurrent();
    }

private:
    render::SceneViewer& m_viewer;
    std::optional<bench::BareDraw> m_draw;
};

// Frames a second of `draw`, over about `seconds`.
template <typename Draw> double framesPerSecond(Draw&& draw, double seconds) {
    draw(); // warm
    QElapsedTimer clock;
    clock.start();
    int frames = 0;
    while (clock.elapsed() < seconds * 1000.0) {
        draw();
        ++frames;
    }
    return frames * 1000.0 / static_cast<double>(clock.elapsed());
}

// Ours and the floor in turns, three rounds each, so drift hits both alike.
void compare(const char* name, render::SceneViewer& viewer, double seconds) {
    BareLoop bare(viewer);
    auto ours = [&] {
        viewer.renderOnce();
        viewer.makeCurrent();
        QOpenGLContext::currentContext()->functions()->glFinish();
        viewer.doneCurrent();
    };
    double oursFps = 0.0, bareFps = 0.0;
    for (int round = 0; round < 3; ++round) {
        oursFps += framesPerSecond(ours, seconds / 3.0) / 3.0;
        bareFps += framesPerSecond([&] { bare.frame(); }, seconds / 3.0) / 3.0;
    }
    std::printf("%-22s %9.1f %9.1f %7.2f\n", name, oursFps, bareFps, oursFps / bareFps);
    std::fflush(stdout);
}

void compareWithFloor(double seconds) {
    std::printf("\n%-22s %9s %9s %7s\n", "scene", "ours fps", "bare fps", "ratio");
    {
        Setup setup(1000000);
        setup.viewer->onPostRender = nullptr;
        compare("1,000,000 triangles", *setup.viewer, seconds);
    }
    viewer::registerStlFormat();
    skin::setErrorHandler([](const std::exception& e) { std::fprintf(stderr, "%s\n", e.what()); });
    for (const app::CreationStep& step : app::mechanismCreationSteps()) {
        viewer::TFormMehanizm* window = step.create();
        window->create();
        window->show();
        while (!window->GLSceneViewer1->isValid())
            QApplication::processEvents();
        // The window's own continuous redraw would draw between our frames.
        window->GLSceneViewer1->onPostRender = nullptr;
        compare(qPrintable(window->objectName()), *window->GLSceneViewer1, seconds);
        step.destroy();
        QApplication::processEvents();
    }
}

} // namespace

int main(int argc, char** argv) {
    render::installDefaultSurfaceFormat();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    compareWithFloor(3.0);
    return 0;
}
