// Frames per second of the viewer at a mechanism window's size (862 x 608)
// with a 400,000-triangle part, in whatever OpenGL the machine has (Mesa's
// software renderer under Xvfb here). Run it under a display:
//   xvfb-run -a -s "-screen 0 1600x1000x24" ./render_bench
// Each frame ends with glFinish, so the figure is the time the frame really
// takes, not the time to queue it.

#include "platform/render/SceneViewer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/DummyCube.h"
#include "platform/scene/FreeForm.h"
#include "platform/scene/LightSource.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sphere.h"

#include <QApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

#include <glm/geometric.hpp>

namespace {

constexpr int kWidth = 862;
constexpr int kHeight = 608;

// A closed, slightly bumpy sphere of radius about 500 with 2 * slices * stacks
// flat-shaded triangles facing outwards, like a large machined part.
std::unique_ptr<scene::MeshObject> bumpySphere(int slices, int stacks)
{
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

    explicit Setup(int triangles)
    {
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
        viewer->renderOnce(); // context, shaders and the mesh upload before timing
    }
};

void reportFrames(benchmark::State& state)
{
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// One frame of the part in its blending mode at alpha 1 (how the windows draw it).
void BM_Frame(benchmark::State& state)
{
    Setup setup(static_cast<int>(state.range(0)));
    for (auto _ : state)
        setup.viewer->renderOnce();
    reportFrames(state);
    state.counters["triangles"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(400000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same part faded by the transparency slider: the blended pass.
void BM_FadedFrame(benchmark::State& state)
{
    Setup setup(static_cast<int>(state.range(0)));
    setup.part->setColorComponent(scene::MaterialColor::Diffuse, 3, 0.5f);
    for (auto _ : state)
        setup.viewer->renderOnce();
    reportFrames(state);
}
BENCHMARK(BM_FadedFrame)->Arg(400000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame that first uploads the mesh again: what a changed mesh costs once,
// against the frames above that reuse the GPU copy.
void BM_FrameWithUpload(benchmark::State& state)
{
    Setup setup(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        setup.part->meshChanged();
        setup.viewer->renderOnce();
    }
    reportFrames(state);
}
BENCHMARK(BM_FrameWithUpload)->Arg(400000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Picking the part under the centre pixel (2 x 2 id render).
void BM_Pick(benchmark::State& state)
{
    Setup setup(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(setup.viewer->pick(kWidth / 2, kHeight / 2));
}
BENCHMARK(BM_Pick)->Arg(400000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    render::installDefaultSurfaceFormat();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
