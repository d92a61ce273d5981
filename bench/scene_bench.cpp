// Ray casts against a million-triangle free form: the indexed test the viewer
// uses for picking, the index build that the first ray pays, and the plain
// every-triangle test for comparison. Plus the cost of one motion step.

#include "platform/scene/DummyCube.h"
#include "platform/scene/FreeForm.h"
#include "platform/scene/MeshBvh.h"
#include "platform/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include <glm/geometric.hpp>

namespace {

// A closed, slightly bumpy sphere of radius about 500 with 2 * slices * stacks
// triangles, like a large machined part in millimetres.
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
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            const glm::vec3 a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            for (const glm::vec3& v : {a, b, c, a, c, d})
                mesh->vertices.push_back(v);
        }
    mesh->normals.resize(mesh->vertices.size());
    for (std::size_t k = 0; k < mesh->vertices.size(); k += 3) {
        const glm::vec3 n = glm::normalize(glm::cross(mesh->vertices[k + 1] - mesh->vertices[k],
                                                      mesh->vertices[k + 2] - mesh->vertices[k]));
        mesh->normals[k] = mesh->normals[k + 1] = mesh->normals[k + 2] = n;
    }
    return mesh;
}

constexpr int kSlices = 1000;
constexpr int kStacks = 500; // 1,000,000 triangles

struct Model {
    scene::Scene root;
    scene::FreeForm& part = root.addChild<scene::FreeForm>("Korpus");
    std::vector<scene::Ray> rays;

    Model() {
        part.meshObjects().push_back(bumpySphere(kSlices, kStacks));
        part.meshChanged();
        part.setPosition({100, -50, 30});
        part.setTurnAngle(30.0f);
        // Picking rays from a camera 2000 units out, aimed across the part;
        // about a third of them pass beside it.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> spread(-800.0f, 800.0f);
        const glm::vec3 eye(1500, 900, 1000);
        for (int i = 0; i < 1024; ++i) {
            const glm::vec3 aim(spread(rng), spread(rng), spread(rng));
            rays.push_back({eye, glm::normalize(aim - eye)});
        }
    }
};

Model& model() {
    static Model m;
    return m;
}

void BM_RayCast1M_Indexed(benchmark::State& state) {
    Model& m = model();
    (void)m.part.rayCastIntersect(m.rays[0]); // the index is built once, before timing
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        auto hit = m.part.rayCastIntersect(m.rays[i++ % m.rays.size()]);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_share"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RayCast1M_Indexed)->Unit(benchmark::kMicrosecond);

void BM_RayCast1M_EveryTriangle(benchmark::State& state) {
    Model& m = model();
    const scene::Vec3Array& vertices = m.part.meshObjects()[0]->vertices;
    const glm::mat4 inv = m.part.inverseAbsoluteMatrix();
    std::size_t i = 0;
    for (auto _ : state) {
        const scene::Ray& world = m.rays[i++ % m.rays.size()];
        const scene::Ray local{glm::vec3(inv * glm::vec4(world.origin, 1.0f)),
                               glm::vec3(inv * glm::vec4(world.direction, 0.0f))};
        auto hit = scene::MeshBvh::intersectBruteForce(vertices, local);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_RayCast1M_EveryTriangle)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_BuildIndex1M(benchmark::State& state) {
    const scene::Vec3Array& vertices = model().part.meshObjects()[0]->vertices;
    std::size_t nodes = 0;
    for (auto _ : state) {
        scene::MeshBvh bvh(vertices);
        nodes = bvh.nodeCount();
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_BuildIndex1M)->Unit(benchmark::kMillisecond)->Iterations(3);

// One tick of a motion program: two angle steps on nested pivots, then the
// absolute matrix of a part below them, as drawing asks for it.
void BM_MotionStep(benchmark::State& state) {
    scene::Scene root;
    auto& sceneCube = root.addChild<scene::DummyCube>("Scene");
    auto& pivot = sceneCube.addChild<scene::DummyCube>("pivot");
    auto& inner = pivot.addChild<scene::DummyCube>("inner");
    auto& part = inner.addChild<scene::FreeForm>("part");
    for (int k = 0; k < 20; ++k)
        sceneCube.addChild<scene::FreeForm>("other");
    for (auto _ : state) {
        pivot.setPitchAngle(pivot.pitchAngle() + 0.5f);
        inner.setRollAngle(inner.rollAngle() - 1.0f);
        benchmark::DoNotOptimize(part.absoluteMatrix());
    }
}
BENCHMARK(BM_MotionStep);

} // namespace

BENCHMARK_MAIN();
