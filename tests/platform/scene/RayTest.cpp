/*
 * Casts rays at meshes and spheres and checks the answers at two levels. Object tests build small
 * triangle lists with square and concat, install them through setMesh, and compare
 * rayCastIntersect with points worked out by hand in world coordinates. The index tests work on
 * flat vertex arrays, three entries to a triangle, and require MeshBvh::intersect to agree with
 * MeshBvh::intersectBruteForce on hit or miss and on the exact t. The remaining tests follow a
 * mesh change from the edited vertices through to later casts, bounds, the mesh version and the
 * scene's change handler.
 */
#include "platform/scene/ByteStream.h"
#include "platform/scene/DummyCube.h"
#include "platform/scene/FreeForm.h"
#include "platform/scene/MeshBvh.h"
#include "platform/scene/MeshFileFormats.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sphere.h"
#include "tests/platform/scene/TestUtil.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace scene {
namespace {

using test::expectNear;

using Triangle = std::array<glm::vec3, 3>;

// Flattens the triangles into three consecutive vertices each, without sharing corners, so
// triangle n starts at vertex 3 * n. The normal is +Z whichever way a triangle faces, and one is
// pushed per vertex so that the two arrays keep the same length.
std::unique_ptr<MeshObject> makeMesh(const std::vector<Triangle>& triangles) {
    auto mesh = std::make_unique<MeshObject>();
    for (const Triangle& t : triangles)
        for (const glm::vec3& v : t) {
            mesh->vertices.push_back(v);
            mesh->normals.push_back(glm::vec3(0, 0, 1));
        }
    return mesh;
}

// Two triangles covering the square [-s, s]^2 at height z, counter-clockwise
// seen from +Z.
std::vector<Triangle> square(float z, float s = 1.0f) {
    // Both triangles contain the diagonal from (-s, -s) to (s, s), so a ray with x = y strikes
    // their shared edge. The shared-edge case at (0.5, 0.5) depends on this split.
    return {Triangle{glm::vec3(-s, -s, z), glm::vec3(s, -s, z), glm::vec3(s, s, z)},
            Triangle{glm::vec3(-s, -s, z), glm::vec3(s, s, z), glm::vec3(-s, s, z)}};
}

// Leaves the object with exactly one mesh. The change is declared last, once the new mesh is in
// place, so whatever reacts to it finds the final triangles.
void setMesh(FreeForm& ff, std::vector<Triangle> triangles) {
    ff.meshObjects().clear();
    ff.meshObjects().push_back(makeMesh(triangles));
    ff.meshChanged();
}

// The first list is taken by value, so it can be extended and returned while the caller's list
// stays as it was. The triangles of a keep their place in front of those of b.
std::vector<Triangle> concat(std::vector<Triangle> a, const std::vector<Triangle>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(RayCast, FreeFormTestsBothFacesAndKeepsTheNearestHit) {
    FreeForm ff("part");
    // The squares lie at z = 0 and z = -10. A ray coming down from z = 10 crosses both and must
    // report 0, while one coming up from z = -20 must report -10.
    setMesh(ff, concat(square(0.0f), square(-10.0f)));
    struct Case {
        const char* name;
        Ray ray;
        // Empty means that the ray has to miss; the normal of such a case is not looked at.
        std::optional<glm::vec3> point;
        // Stays +Z for the hit from below as well: the reported normal is not turned to face the
        // ray.
        glm::vec3 normal;
    };
    // The slanted ray drops 10 units while moving 10 * 0.05 = 0.5 along X, which gives (0.5, 0,
    // 0). The ray starting at z = -5 stands between the squares and looks up, so the one at -10 is
    // behind it and the one at 0 is the answer.
    const std::vector<Case> cases = {
        {"front face, nearer square first",
         {{0.25f, 0.5f, 10}, {0, 0, -1}},
         glm::vec3(0.25f, 0.5f, 0),
         {0, 0, 1}},
        {"back face from below",
         {{0.25f, 0.5f, -20}, {0, 0, 1}},
         glm::vec3(0.25f, 0.5f, -10),
         {0, 0, 1}},
        {"hits behind the origin do not count",
         {{0, 0, -5}, {0, 0, 1}},
         glm::vec3(0, 0, 0),
         {0, 0, 1}},
        {"pointing away", {{0, 0, 10}, {0, 0, 1}}, std::nullopt, {}},
        {"beside the squares", {{5, 5, 10}, {0, 0, -1}}, std::nullopt, {}},
        {"edge-on", {{-5, 0, 0}, {1, 0, 0}}, std::nullopt, {}},
        {"slanted",
         {{0, 0, 10}, glm::normalize(glm::vec3(0.05f, 0, -1))},
         glm::vec3(0.5f, 0, 0),
         {0, 0, 1}},
        {"on a shared edge", {{0.5f, 0.5f, 3}, {0, 0, -1}}, glm::vec3(0.5f, 0.5f, 0), {0, 0, 1}},
        {"on the outer corner", {{1, 1, 3}, {0, 0, -1}}, glm::vec3(1, 1, 0), {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = ff.rayCastIntersect(c.ray);
        ASSERT_EQ(hit.has_value(), c.point.has_value());
        // Both sides are empty here, since the assertion above has matched them, and there is no
        // point left to compare.
        if (!hit)
            continue;
        expectNear(hit->point, *c.point, 1e-5f);
        expectNear(hit->normal, c.normal, 1e-6f);
        // The directions are unit vectors, so the ray parameter and the straight-line length from
        // origin to hit are the same number.
        EXPECT_NEAR(hit->distance, glm::distance(c.ray.origin, *c.point), 1e-4f);
    }
}

TEST(RayCast, DegenerateTrianglesAreSkipped) {
    FreeForm ff;
    const glm::vec3 p(0, 0, 0);
    // Both degenerate triangles lie at z = 0, right on the ray and 4 units in front of the square.
    // Counting either as a surface would move the hit from z = -4 to z = 0.
    setMesh(ff, concat({Triangle{p, p, p},                                     // a point
                        Triangle{glm::vec3(-1, 0, 0), p, glm::vec3(1, 0, 0)}}, // a segment
                       square(-4.0f)));
    const auto hit = ff.rayCastIntersect({{0, 0, 5}, {0, 0, -1}});
    ASSERT_TRUE(hit);
    expectNear(hit->point, {0, 0, -4}, 1e-6f);

    FreeForm onlyDegenerate;
    // With nothing else to hit, a degenerate triangle must give the same answer as an object
    // without meshes: no hit.
    setMesh(onlyDegenerate, {Triangle{p, p, p}});
    EXPECT_FALSE(onlyDegenerate.rayCastIntersect({{0, 0, 5}, {0, 0, -1}}));
    FreeForm empty;
    EXPECT_FALSE(empty.rayCastIntersect({{0, 0, 5}, {0, 0, -1}}));
}

// The test runs in the object's frame; the answer comes back in world terms.
TEST(RayCast, PlacedObjectAnswersInWorldCoordinates) {
    Scene root;
    auto& pivot = root.addChild<DummyCube>("pivot");
    pivot.setPosition({100, 0, 0});
    pivot.setTurnAngle(90.0f); // local +Z looks along world +X
    auto& ff = pivot.addChild<FreeForm>("part");
    ff.setScale({10, 10, 10});
    setMesh(ff, square(0.0f)); // world: the plane x = 100, |y|, |z| <= 10

    // In the object's frame this ray meets the unit square at x = -0.3, y = 0.5. The 90 degree
    // turn maps local +X to world -Z, so world z = 3 becomes local -3, and the scale of 10 divides
    // both coordinates.
    const Ray ray{{0, 5, 3}, {1, 0, 0}};
    const auto hit = ff.rayCastIntersect(ray);
    ASSERT_TRUE(hit);
    expectNear(hit->point, {100, 5, 3}, 1e-4f);
    // The normal has to come back with unit length in spite of the scale of 10.
    expectNear(hit->normal, {1, 0, 0}, 1e-6f);
    // The distance is in world units, from x = 0 to the plane at x = 100. Measured in the scaled
    // frame it would be 10.
    EXPECT_NEAR(hit->distance, 100.0f, 1e-4f);
    // y = 15 lies beyond the scaled half size of 10, although the ray still crosses the plane of
    // the square.
    EXPECT_FALSE(ff.rayCastIntersect({{0, 15, 3}, {1, 0, 0}}));

    // The same mesh placed elsewhere, as a proxy copy would be.
    glm::mat4 shifted = ff.absoluteMatrix();
    // Column 3 of a glm matrix is the translation, so this shifts the placement by 50 along world
    // X and leaves turn and scale alone. The added w is 0, which keeps the matrix affine.
    shifted[3] += glm::vec4(50, 0, 0, 0);
    const auto copyHit = ff.rayCastIntersect(ray, shifted);
    ASSERT_TRUE(copyHit);
    expectNear(copyHit->point, {150, 5, 3}, 1e-4f);
}

TEST(RayCast, SphereHitsItsSurface) {
    Scene root;
    auto& marker = root.addChild<Sphere>("O_T1", 10.0f);
    marker.setPosition({0, 0, -50});
    struct Case {
        const char* name;
        Ray ray;
        std::optional<glm::vec3> point;
    };
    // The centre is at z = -50 and the radius is 10, so the ray from above meets the surface at
    // -40. A ray that starts at the centre reports the point where it leaves the sphere, at x =
    // 10.
    const std::vector<Case> cases = {
        {"from outside", {{0, 0, 100}, {0, 0, -1}}, glm::vec3(0, 0, -40)},
        {"from inside", {{0, 0, -50}, {1, 0, 0}}, glm::vec3(10, 0, -50)},
        {"miss", {{0, 20, 100}, {0, 0, -1}}, std::nullopt},
        {"behind", {{0, 0, 100}, {0, 0, 1}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = marker.rayCastIntersect(c.ray);
        ASSERT_EQ(hit.has_value(), c.point.has_value());
        if (hit)
            expectNear(hit->point, *c.point, 1e-4f);
    }
    // The scale acts on the radius: 10 * 0.33 = 3.3, so the top of the sphere sinks from z = -40
    // to -46.7.
    marker.setScale({0.33f, 0.33f, 0.33f});
    const auto small = marker.rayCastIntersect({{0, 0, 100}, {0, 0, -1}});
    ASSERT_TRUE(small);
    EXPECT_NEAR(small->point.z, -50.0f + 3.3f, 1e-4f);
}

// The index must find exactly what testing every triangle finds.
TEST(MeshBvh, AgreesWithTestingEveryTriangle) {
    // The fixed seed repeats the same triangles and rays from run to run of one build, so the ray
    // number in a failure message can be looked into again.
    std::mt19937 rng(20240611u);
    std::uniform_real_distribution<float> pos(-100.0f, 100.0f);
    std::uniform_real_distribution<float> off(-6.0f, 6.0f);
    Vec3Array vertices;
    // Each triangle has its corners within 6 units per axis of a centre drawn from a cube of side
    // 200. That keeps the boxes small against the whole, which gives an index something to rule
    // out.
    for (int i = 0; i < 3000; ++i) {
        const glm::vec3 c(pos(rng), pos(rng), pos(rng));
        for (int k = 0; k < 3; ++k)
            vertices.push_back(c + glm::vec3(off(rng), off(rng), off(rng)));
    }
    // A few flat and axis-aligned pieces, whose boxes have zero thickness.
    for (float x = -40.0f; x <= 40.0f; x += 10.0f) {
        // x runs from -40 to 40 in steps of 10, so this adds nine right triangles in the plane z =
        // 0 and brings the total to 3009.
        vertices.push_back({x, -50, 0});
        vertices.push_back({x + 10, -50, 0});
        vertices.push_back({x + 10, -40, 0});
    }
    const MeshBvh bvh(vertices);
    EXPECT_EQ(bvh.triangleCount(), vertices.size() / 3);

    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        Ray ray;
        // Origins reach out to 150 on each axis while the vertices end at 106, so rays can start
        // outside the mesh as well as among its triangles.
        ray.origin = glm::vec3(pos(rng), pos(rng), pos(rng)) * 1.5f;
        // One ray in four is axis-aligned; of these, i = 0, 8, 16 look up and i = 4, 12, 20 look
        // down.
        if (i % 4 == 0) // axis-aligned rays run parallel to many box faces
            ray.direction = glm::vec3(0, 0, i % 8 == 0 ? 1.0f : -1.0f);
        else
            ray.direction = glm::normalize(glm::vec3(pos(rng), pos(rng), pos(rng)) - ray.origin);
        const auto fast = bvh.intersect(vertices, ray);
        const auto slow = MeshBvh::intersectBruteForce(vertices, ray);
        ASSERT_EQ(fast.has_value(), slow.has_value()) << "ray " << i;
        if (fast) {
            ++hits;
            // The comparison is exact on purpose. The index may decide which triangles get tested,
            // but it must not change the nearest t, not even by rounding.
            EXPECT_EQ(fast->t, slow->t) << "ray " << i;
        }
    }
    EXPECT_GT(hits, 200); // the comparison covered hits, not only misses
}

// Rays lying in the plane of a box face, along a triangle's edge.
TEST(MeshBvh, RaysGrazingBoxFacesStillHit) {
    Vec3Array vertices;
    for (int i = 0; i < 64; ++i) { // a strip of unit squares along X
        const float x = static_cast<float>(i);
        for (const glm::vec3& v :
             {glm::vec3(x, 0, 0), glm::vec3(x + 1, 0, 0), glm::vec3(x + 1, 1, 0),
              glm::vec3(x, 0, 0), glm::vec3(x + 1, 1, 0), glm::vec3(x, 1, 0)})
            vertices.push_back(v);
    }
    const MeshBvh bvh(vertices);
    // x = 0 and x = 64 are the two ends of the strip, and y = 0 and y = 1 its long sides. x = 10
    // and x = 37 are borders between neighbouring squares.
    for (const glm::vec3 o : {glm::vec3(64, 0.5f, 5), glm::vec3(0, 0.5f, 5), glm::vec3(10, 1, 5),
                              glm::vec3(10, 0, 5), glm::vec3(37, 0.25f, -5)}) {
        // Each ray starts 5 units from the strip and is aimed at it, the one at z = -5 from below.
        // Its x and y directions are zero while an origin coordinate sits on a box face, where a
        // slab test that divides by the direction meets 0 / 0.
        const Ray ray{o, {0, 0, o.z > 0 ? -1.0f : 1.0f}};
        const auto slow = MeshBvh::intersectBruteForce(vertices, ray);
        ASSERT_TRUE(slow) << o.x << "," << o.y;
        const auto fast = bvh.intersect(vertices, ray);
        ASSERT_TRUE(fast) << o.x << "," << o.y;
        EXPECT_EQ(fast->t, slow->t);
    }
}

// A strip of 20 unit squares (40 triangles) along X at z = 0, with one vertex
// coordinate of triangle 13 replaced by an odd value. Triangles whose
// coordinates are not all finite have no surface: the index and the bounds pass
// over them; everything else must be found as testing every triangle finds it.
TEST(MeshBvh, AnyFloatValuesAreSafe) {
    const float inf = std::numeric_limits<float>::infinity();
    const float big = std::numeric_limits<float>::max();
    struct Case {
        const char* what;
        float value;
        int coordinate; // 0..8 within the triangle
    };
    const Case cases[] = {
        {"+inf x", inf, 0},
        {"-inf z", -inf, 5},
        {"NaN y", std::numeric_limits<float>::quiet_NaN(), 7},
        {"largest float", big, 3}, // centre sums and extents overflow
        {"lowest float", -big, 6},
        {"largest float in z", big, 8}, // a box as tall as float allows
        {"smallest subnormal", std::numeric_limits<float>::denorm_min(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vec3Array vertices;
        for (int i = 0; i < 20; ++i) {
            const float x = static_cast<float>(i);
            for (const glm::vec3& v :
                 {glm::vec3(x, 0, 0), glm::vec3(x + 1, 0, 0), glm::vec3(x + 1, 1, 0),
                  glm::vec3(x, 0, 0), glm::vec3(x + 1, 1, 0), glm::vec3(x, 1, 0)})
                vertices.push_back(v);
        }
        // Triangle 13 starts at vertex 39. The quotient picks the corner and the remainder the
        // axis: coordinate 7 is vertex 39 + 2 = 41, component 1, so its y.
        vertices[3 * 13 + c.coordinate / 3][c.coordinate % 3] = c.value;
        const bool finite = std::isfinite(c.value);

        const MeshBvh bvh(vertices);
        // A triangle with a coordinate that is not finite is left out of the count, which gives
        // 39. The huge and the subnormal values are finite, so their triangle stays in.
        EXPECT_EQ(bvh.triangleCount(), finite ? 40u : 39u);
        // Rays straight down and slanted through the middle of every triangle,
        // and a few that start far out.
        std::vector<Ray> rays;
        for (int t = 0; t < 40; ++t) {
            // Triangle t belongs to square t / 2, and the even one is the lower-right half. For t
            // = 0 the point is (0.7, 0.3) and for t = 1 it is (0.3, 0.7), both well away from the
            // diagonal.
            const float shift = t % 2 ? -0.2f : 0.2f; // into the lower-right or upper-left half
            const glm::vec3 mid(static_cast<float>(t / 2) + 0.5f + shift, 0.5f - shift, 0.0f);
            rays.push_back({mid + glm::vec3(0, 0, 5), {0, 0, -1}});
            // The start offset and the direction are opposite to each other, so the slanted ray
            // passes through mid itself.
            rays.push_back({mid + glm::vec3(-1, 2, 4), glm::normalize(glm::vec3(1, -2, -4))});
        }
        // These three have no expected answer of their own: a start at -1e30, a start at the
        // lowest float and an infinite direction need only give the same result in both searches.
        rays.push_back({{-1e30f, 0.5f, 0.5f}, {1, 0, 0}});
        rays.push_back({{5, 0.5f, -big}, {0, 0, 1}});
        rays.push_back({{5, 0.5f, 3}, {0, 0, -inf}});
        int hits = 0;
        for (std::size_t i = 0; i < rays.size(); ++i) {
            const auto fast = bvh.intersect(vertices, rays[i]);
            const auto slow = MeshBvh::intersectBruteForce(vertices, rays[i]);
            ASSERT_EQ(fast.has_value(), slow.has_value()) << "ray " << i;
            if (fast) {
                ++hits;
                EXPECT_EQ(fast->t, slow->t) << "ray " << i;
            }
        }
        // 80 rays are aimed at triangle middles, two for each of the 40 triangles. The odd value
        // may spoil the two aimed at triangle 13, which leaves 78.
        EXPECT_GE(hits, 78);

        FreeForm ff;
        auto mesh = std::make_unique<MeshObject>();
        mesh->vertices = vertices;
        // The normals need only match the vertices in number, as nothing but the bounds is read
        // from this object.
        mesh->normals.resize(vertices.size());
        ff.meshObjects().push_back(std::move(mesh));
        const Box bounds = ff.localBounds();
        // A finite odd vertex still belongs to the surface, so the box of the strip grows to take
        // it in. Otherwise triangle 13 drops out, and the squares around it still span 0 to 20 in
        // x and 0 to 1 in y.
        if (finite) {
            EXPECT_EQ(bounds.min,
                      glm::min(glm::vec3(0, 0, 0), vertices[3 * 13 + c.coordinate / 3]));
            EXPECT_EQ(bounds.max,
                      glm::max(glm::vec3(20, 1, 0), vertices[3 * 13 + c.coordinate / 3]));
        } else {
            EXPECT_EQ(bounds.min, glm::vec3(0, 0, 0));
            EXPECT_EQ(bounds.max, glm::vec3(20, 1, 0));
        }
        EXPECT_TRUE(std::isfinite(bounds.center().x) && std::isfinite(bounds.center().z));
    }
}

TEST(RayCast, FollowsMeshChanges) {
    FreeForm ff;
    setMesh(ff, square(0.0f));
    const Ray ray{{0, 0, 10}, {0, 0, -1}};
    ASSERT_TRUE(ff.rayCastIntersect(ray));
    EXPECT_FLOAT_EQ(ff.rayCastIntersect(ray)->point.z, 0.0f);

    // A reader replacing the meshes without saying so.
    ff.meshObjects().clear();
    // No meshChanged follows here. The cast has to notice the replaced mesh by itself and answer
    // 3; anything kept from the casts above would still say 0.
    ff.meshObjects().push_back(makeMesh(square(3.0f)));
    ASSERT_TRUE(ff.rayCastIntersect(ray));
    EXPECT_FLOAT_EQ(ff.rayCastIntersect(ray)->point.z, 3.0f);

    // Edited in place, then declared.
    for (glm::vec3& v : ff.meshObjects()[0]->vertices)
        v.z = -2.0f;
    // Moving vertices inside the same mesh leaves the mesh list and the vertex count as they were,
    // so the edit has to be declared. Each declaration raises the version by one.
    const auto version = ff.meshVersion();
    ff.meshChanged();
    EXPECT_EQ(ff.meshVersion(), version + 1);
    ASSERT_TRUE(ff.rayCastIntersect(ray));
    EXPECT_FLOAT_EQ(ff.rayCastIntersect(ray)->point.z, -2.0f);
    // The bounds follow the edit too: a flat box at z = -2, with no trace of the earlier heights 0
    // and 3.
    EXPECT_EQ(ff.localBounds().min, glm::vec3(-1, -1, -2));
    EXPECT_EQ(ff.localBounds().max, glm::vec3(1, 1, -2));
}

TEST(FreeFormLoad, LoadingReplacesTheMeshAndAsksForARepaint) {
    // The reader is registered as "tri" while the file below is called "Korpus.TRI", so the lookup
    // has to ignore case. It does not touch the stream, which is why an empty one is enough. The
    // registration goes into a shared instance and is not taken back here.
    MeshFileFormats::instance().add("tri", "one test triangle", [](FreeForm& ff, ByteStream&) {
        ff.meshObjects().clear();
        ff.meshObjects().push_back(
            makeMesh({Triangle{glm::vec3(0, 0, 0), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)}}));
    });
    Scene root;
    int changes = 0;
    root.setChangeHandler([&] { ++changes; });
    auto& ff = root.addChild<FreeForm>("Korpus");
    // Adding the child may already have called the handler; from here on the load alone is
    // counted.
    changes = 0;
    const std::vector<std::byte> none;
    MemoryStream stream(none);
    ff.loadFromStream("Korpus.TRI", stream);
    // The reader above does not call meshChanged, so the single repaint and the version 1 come
    // from loadFromStream.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ff.meshVersion(), 1u);
    EXPECT_EQ(ff.triangleCount(), 1u);
    EXPECT_TRUE(ff.rayCastIntersect({{0.2f, 0.2f, 1}, {0, 0, -1}}));
}

} // namespace
} // namespace scene
