/*
 * Builds solids with the kit's shape and gear functions and checks them by measuring the triangles
 * they return. A table of solids runs through one parameterized test for closed edges, outward
 * faces and, where a formula exists, volume. The other tests measure a gear's outline, place
 * solids in space, send a mesh through a binary STL file and back, and look for cap triangles
 * lying across the holes of a plate. The edge check compares coordinates exactly, so neighbouring
 * faces must share identical corner values.
 */
#include "models/kit/Gears.h"
#include "models/kit/Shapes.h"
#include "models/kit/StlWriter.h"

#include "platform/scene/ByteStream.h"
#include "platform/scene/FreeForm.h"
#include "viewer/core/StlReader.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <tuple>

#include <unistd.h>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace models;

namespace {

using Key = std::tuple<float, float, float>;
Key key(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

// Closed and consistently wound: every directed edge occurs once and its
// reverse once, so each edge joins exactly two faces turned the same way.
::testing::AssertionResult isClosed(const Mesh& m) {
    // Counts directed edges. Two triangles that meet properly run along their common edge in
    // opposite directions, so A to B comes from one and B to A from the other.
    std::map<std::pair<Key, Key>, int> edges;
    for (const Triangle& t : m.triangles()) {
        ++edges[{key(t.a), key(t.b)}];
        ++edges[{key(t.b), key(t.c)}];
        ++edges[{key(t.c), key(t.a)}];
    }
    for (const auto& [e, n] : edges) {
        const auto rev = edges.find({e.second, e.first});
        const int back = rev == edges.end() ? 0 : rev->second;
        // A count of 2 forward means a doubled face or a neighbour wound the wrong way; 0 back
        // means a hole. An empty mesh has no edges and passes, so callers check the triangle count
        // where that matters.
        if (n != 1 || back != 1)
            return ::testing::AssertionFailure()
                   << "edge used " << n << " times forward, " << back << " times back";
    }
    return ::testing::AssertionSuccess();
}

struct SolidCase {
    const char* name;
    std::function<Mesh()> make;
    // Only a positive volume is compared; a case with 0 must still be closed and have a positive
    // signed volume.
    double volume; // 0: not known in closed form
};

// Names the case in test listings instead of dumping its bytes.
[[maybe_unused]] void PrintTo(const SolidCase& c, std::ostream* out) {
    *out << c.name;
}

// Shared by the plate's holes and its expected volume, so the two stay in step.
const float kHoleR = 10.0f;

const SolidCase kSolids[] = {
    {"box",
     [] {
         return box({-10, -20, -5}, {30, 20, 15});
     },
     40.0 * 40 * 20},
    {"beveled box",
     [] {
         // Each of the twelve edges loses a prism of cross-section 2 * 2 / 2 = 2, four of them
         // along each axis: 24000 - 720, before the small corner term.
         return beveledBox({0, 0, 0}, {40, 30, 20}, 2);
     },
     40.0 * 30 * 20 - 4 * 2 * (40.0 + 30 + 20) + 8 * 4.0 / 3.0},
    {"cylinder", [] { return cylinder(25, -10, 30); }, M_PI * 25 * 25 * 40},
    {"cylinder between points",
     [] {
         // The axis runs by (40, 30, 0), which is 50 long, hence the height of 50 in the volume.
         return cylinderBetween({1, 2, 3}, {41, 32, 3}, 5);
     },
     M_PI * 25 * 50},
    {"tube", [] { return tube(30, 20, 0, 50); }, M_PI*(900.0 - 400.0) * 50},
    {"cone", [] { return frustum(20, 0, 0, 30); }, M_PI * 400 * 30 / 3.0},
    {"frustum", [] { return frustum(20, 10, 0, 30); }, M_PI * 30 / 3.0 * (400 + 200 + 100)},
    {"torus", [] { return torus(40, 8); }, 2 * M_PI* M_PI * 40 * 64},
    {"sphere",
     [] {
         return sphere({5, 5, 5}, 30);
     },
     4.0 / 3.0 * M_PI * 27000},
    {"plate with holes",
     [] {
         const Outline holes[] = {circle2d({20, 30}, kHoleR), circle2d({80, 30}, kHoleR)};
         return extrude(rect2d({0, 0}, {100, 60}), holes, 0, 8);
     },
     (6000.0 - 2 * M_PI * kHoleR * kHoleR) * 8},
    {"lever link",
     [] {
         const Outline holes[] = {circle2d({0, 0}, 6), circle2d({60, 0}, 4)};
         return extrude(link2d({0, 0}, 12, {60, 0}, 8), holes, 0, 10);
     },
     0},
    {"spur gear", [] { return spurGear(3, 24, 0, 20, 10); }, 0},
    {"meshing spur gear",
     [] { return gear::spur({.module = 3, .backlash = 0.2f}, 17, 0, 20, 8, 5); }, 0},
    {"internal gear",
     [] { return gear::internal({.module = 4, .addendum = 0.75f}, 40, 100, 0, 30, 0); }, 0},
    {"internal gear cut away",
     [] { return gear::internal({.module = 4}, 40, 100, 0, 30, 3, 90, 360); }, 0},
    {"bevel gear",
     [] { return gear::bevel({.module = 4}, 30, {.pitchAngleDeg = 60, .faceWidth = 20}); }, 0},
    {"bevel gear with bore",
     [] {
         return gear::bevel({.module = 4, .backlash = 0.3f}, 13,
                            {.pitchAngleDeg = 30, .faceWidth = 15, .boreRadius = 8});
     },
     0},
    {"spring", [] { return helicalSpring(20, 2.5f, 120, 7); }, 0},
    {"bellows", [] { return bellows(20, 35, 90, 6, 2); }, 0},
    {"bent bar",
     [] {
         const glm::vec3 corners[] = {{0, 0, 0}, {100, 0, 0}, {100, 80, 0}, {100, 80, 50}};
         return sweepCircle(roundedPath(corners, 20), 4);
     },
     0},
    {"mirrored box",
     [] {
         // A scale of -1 on one axis reverses the winding of the triangles. The mesh would still
         // count as closed, so it is the sign of the volume that shows whether transform turned
         // them back.
         return box({0, 0, 0}, {10, 20, 30}).transform(scaleBy({-1, 1, 1}));
     },
     10.0 * 20 * 30},
};

class Solids : public ::testing::TestWithParam<SolidCase> {};

} // namespace

TEST_P(Solids, AreClosedOutwardAndOfTheRightVolume) {
    const SolidCase& c = GetParam();
    const Mesh m = c.make();
    // A tetrahedron, with four faces, is the least that can enclose a volume.
    ASSERT_GT(m.triangleCount(), 3u);
    EXPECT_TRUE(isClosed(m));
    const double v = m.signedVolume();
    EXPECT_GT(v, 0.0) << "faces point inward";
    if (c.volume > 0.0) {
        // Flat facets only approximate the round solids, so the formula is met within 3 percent:
        // the box of 32000 may be off by 960.
        EXPECT_NEAR(v, c.volume, c.volume * 0.03);
    }
}

INSTANTIATE_TEST_SUITE_P(Kit, Solids, ::testing::ValuesIn(kSolids), [](const auto& p) {
    std::string n = p.param.name;
    // GoogleTest takes only letters, digits and underscores in these names, and they must be
    // unique. Spaces are the only characters replaced, so a new case name needs to avoid other
    // punctuation.
    for (char& ch : n)
        if (ch == ' ')
            ch = '_';
    return n;
});

// With module 3 and 24 teeth the pitch radius is 36, the tip circle 36 + 3 = 39 and the root
// circle 36 - 3.75 = 32.25. The 39 in the loop is written out and must follow any change of module
// or teeth.
TEST(Kit, GearTeethReachTheTipCircleAndGapsTheRootCircle) {
    const float module = 3.0f;
    const int teeth = 24;
    const Outline o = gearOutline(module, teeth);
    float rMin = 1e9f, rMax = 0.0f;
    // Counts where the outline leaves the tip circle, so a tooth counts once however many points
    // lie across its tip. The index wraps round to close the outline for a tooth that ends at the
    // last point.
    int tips = 0;
    for (std::size_t i = 0; i < o.size(); ++i) {
        const float r = glm::length(o[i]);
        rMin = std::min(rMin, r);
        rMax = std::max(rMax, r);
        // A tooth tip: a point on the tip circle whose follower is not.
        const float rn = glm::length(o[(i + 1) % o.size()]);
        tips += std::abs(r - 39.0f) < 0.01f && std::abs(rn - 39.0f) >= 0.01f;
    }
    EXPECT_NEAR(rMax, module * (teeth + 2) / 2.0f, 0.01f);
    EXPECT_NEAR(rMin, module * (teeth - 2.5f) / 2.0f, 0.01f);
    EXPECT_EQ(tips, teeth);
}

TEST(Kit, PlacementsMoveSolidsWhereAsked) {
    const Mesh bar = cylinderBetween({10, 20, 30}, {10, 20, 130}, 5);
    const Bounds b = bar.bounds();
    EXPECT_NEAR(b.min.z, 30.0f, 1e-3f);
    EXPECT_NEAR(b.max.z, 130.0f, 1e-3f);
    EXPECT_NEAR(b.center().x, 10.0f, 1e-3f);
    // A quarter turn takes (x, y) to (-y, x): the 10 along X becomes 10 along Y, and the 2 along Y
    // reaches to -2 in X. This pins both the unit, degrees, and the direction, counterclockwise.
    const Bounds turned = box({0, 0, 0}, {10, 2, 2}).transform(rotateZ(90)).bounds();
    EXPECT_NEAR(turned.max.y, 10.0f, 1e-4f);
    EXPECT_NEAR(turned.min.x, -2.0f, 1e-4f);
}

TEST(Kit, BinaryStlReadsBackAsTheSameTrianglesFacingOut) {
    Mesh m = sphere({0, 0, 0}, 12);
    // Two separate bodies in one mesh must still come back as a single mesh object.
    m.append(spurGear(2, 17, 20, 30, 4));
    const auto path = std::filesystem::temp_directory_path() /
                      ("models_kit_roundtrip-" + std::to_string(::getpid()) + ".stl");
    writeBinaryStl(path.string(), m);
    // Binary STL has an 80-byte header and a 4-byte count, then 50 bytes a triangle: twelve floats
    // and a 2-byte attribute.
    EXPECT_EQ(std::filesystem::file_size(path), 84 + 50 * m.triangleCount());

    scene::FreeForm ff("probe");
    scene::FileStream stream(path.string());
    viewer::readStl(ff, stream);
    // Removed before the assertions below, which leave the test when they fail and would leave the
    // file behind.
    std::filesystem::remove(path);
    ASSERT_EQ(ff.meshObjects().size(), 1u);
    const auto& mo = *ff.meshObjects().front();
    ASSERT_EQ(mo.triangleCount(), m.triangleCount());
    // The reader's vertices are not shared: three in a row make one triangle, so k moves by 3.
    // Exact comparison is fair because STL stores the same 32-bit floats.
    std::size_t k = 0;
    for (const Triangle& t : m.triangles()) {
        // The reader keeps the order only when the stored normal agrees with it.
        EXPECT_EQ(mo.vertices[k], t.a);
        EXPECT_EQ(mo.vertices[k + 1], t.b);
        EXPECT_EQ(mo.vertices[k + 2], t.c);
        const glm::vec3 n = glm::normalize(glm::cross(t.b - t.a, t.c - t.a));
        EXPECT_GT(glm::dot(mo.normals[k], n), 0.99f);
        k += 3;
        // Stops at the first bad triangle instead of repeating the message for the rest of the
        // mesh.
        if (HasFailure())
            break;
    }
}

// A bell crank's plate: its pivot hole's far corner lies level with the
// outline's nearest corner, so a bridge from the hole to the outline could
// run straight through the hole and leave the caps spread across it.
TEST(Kit, PlateCapsLeaveEveryHoleOpen) {
    const glm::vec2 pivot(-40, -43), pin(17.3f, -43), stud(-40, -105);
    std::vector<glm::vec2> corners = circle2d(pivot, 13);
    for (const glm::vec2& e : {pin, stud}) {
        const Outline c = circle2d(e, 9);
        corners.insert(corners.end(), c.begin(), c.end());
    }
    const Outline holes[] = {circle2d(pivot, 4.6f), circle2d(pin, 4.3f), circle2d(stud, 5.5f),
                             roundedRect2d({-33, -88}, {-27, -60}, 2.5f)};
    const Mesh m = extrude(hull2d(corners), holes, 43, 49);
    // Edge counts say nothing of where a triangle lies: caps spread across a hole could still pair
    // up. The loop below therefore tests positions.
    EXPECT_TRUE(isClosed(m));
    const auto covers = [](const Triangle& t, const glm::vec2& p) {
        const auto side = [&](const glm::vec3& a, const glm::vec3& b) {
            // Positive when p lies to the left of the line from a to b, seen along Z.
            return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        };
        const float s0 = side(t.a, t.b), s1 = side(t.b, t.c), s2 = side(t.c, t.a);
        // Either sign is accepted because the top and bottom caps wind opposite ways in this view.
        // The three values add up to twice the projected area, so an upright wall, whose area is
        // zero, cannot have them all of one sign.
        return (s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0);
    };
    for (const Triangle& t : m.triangles())
        for (const glm::vec2& centre : {pivot, pin, stud, glm::vec2(-30, -74)})
            EXPECT_FALSE(covers(t, centre))
                << "a cap triangle spans the hole at " << centre.x << ", " << centre.y;
}
