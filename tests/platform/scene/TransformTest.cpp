/*
 * Checks how scene objects are placed, found and watched. A local matrix is built from position,
 * direction, up and scale, and an absolute matrix is the product of the local ones from the
 * outermost parent inwards. Tests set up a short chain under a Scene, change one link, and compare
 * the result with that product or with coordinates worked out by hand. Absolute placements are
 * read before a change as well as after it, so that a stale cached value would show. The last test
 * counts the calls that changes make to the scene's handler.
 */
#include "platform/scene/DummyCube.h"
#include "platform/scene/FreeForm.h"
#include "platform/scene/Lines.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sphere.h"
#include "tests/platform/scene/TestUtil.h"

#include <functional>
#include <stdexcept>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace scene {
namespace {

using test::expectNear;

TEST(Transform, DefaultsGiveTheIdentity) {
    DummyCube o;
    // The fourth component separates points from vectors: the position has w = 1 and takes part in
    // translation, while direction, up and scale have w = 0.
    EXPECT_EQ(o.position(), glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(o.direction(), glm::vec4(0, 0, 1, 0));
    EXPECT_EQ(o.up(), glm::vec4(0, 1, 0, 0));
    EXPECT_EQ(o.scale(), glm::vec4(1, 1, 1, 0));
    EXPECT_EQ(o.localMatrix(), glm::mat4(1.0f));
    EXPECT_TRUE(o.visible());
    EXPECT_EQ(o.hint(), "");
    EXPECT_EQ(o.material().ambient, glm::vec4(0.2f, 0.2f, 0.2f, 1));
    EXPECT_EQ(o.material().diffuse, glm::vec4(0.8f, 0.8f, 0.8f, 1));
    EXPECT_EQ(o.material().emission, glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(o.material().specular, glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(o.material().blending, BlendingMode::Opaque);
}

// The glm columns are the rows of the row-vector matrix: right = Up x Direction
// scaled by X, Up by Y, Direction by Z, then Position.
TEST(Transform, LocalMatrixRowsFollowPlacement) {
    DummyCube o;
    o.setDirection({1, 0, 0});
    o.setUp({0, 0, 1});
    o.setScale({2, 3, 4});
    o.setPosition({10, 20, 30});
    const glm::mat4& m = o.localMatrix();
    expectNear(m[0], glm::vec4(0, 2, 0, 0), 0.0f); // (0,0,1) x (1,0,0) = (0,1,0)
    expectNear(m[1], glm::vec4(0, 0, 3, 0), 0.0f);
    expectNear(m[2], glm::vec4(4, 0, 0, 0), 0.0f);
    expectNear(m[3], glm::vec4(10, 20, 30, 1), 0.0f);
    // For a point with all components 1 the result is the sum of the four columns: x = 4 + 10, y =
    // 2 + 20, z = 3 + 30.
    expectNear(o.localToAbsolute({1, 1, 1, 1}), glm::vec4(14, 22, 33, 1), 1e-6f);
}

TEST(Transform, AbsoluteIsTheProductUpToTheRoot) {
    Scene root;
    auto& a = root.addChild<DummyCube>("a");
    auto& b = a.addChild<DummyCube>("b");
    auto& c = b.addChild<Sphere>("c", 1.0f);
    a.setPosition({100, 0, 0});
    a.setTurnAngle(90.0f); // local Z -> world X, local X -> world -Z
    b.setPosition({0, 0, 5});
    b.setScale({2, 2, 2});
    c.setPosition({1, 0, 0});
    // The 5 units of b along local Z become world X, giving 100 + 5. The 1 unit of c along local X
    // is doubled by the scale of b and turned to world -Z, giving z = -2.
    expectNear(glm::vec3(b.absolutePosition()), {105, 0, 0}, 1e-4f);
    expectNear(glm::vec3(c.absolutePosition()), {105, 0, -2}, 1e-4f);
    // Compared exactly, so the product has to be formed from the outermost object inwards, left to
    // right. Floating-point products grouped in another way may differ in the last bits.
    EXPECT_EQ(c.absoluteMatrix(), a.localMatrix() * b.localMatrix() * c.localMatrix());
    EXPECT_EQ(c.absolutePosition(), c.absoluteMatrix()[3]);
}

TEST(Transform, DescendantsFollowEveryAncestorChange) {
    Scene root;
    auto& a = root.addChild<DummyCube>("a");
    auto& b = a.addChild<DummyCube>("b");
    auto& c = b.addChild<DummyCube>("c");
    c.setPosition({0, 0, 1});
    // The steps touch a, b and c through different setters, so a setter that fails to mark its
    // descendants as out of date shows up under its own step number.
    const std::vector<std::function<void()>> steps = {
        [&] { a.setPositionCoordinate(0, 7.0f); }, [&] { b.setTurnAngle(90.0f); },
        [&] { a.movePosition({0, 1, 0}); },        [&] { a.setScaleCoordinate(2, 3.0f); },
        [&] { b.setPitchAngle(45.0f); },           [&] { c.setPosition({1, 2, 3}); },
        [&] { a.setRollAngle(-30.0f); },
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        (void)c.absolutePosition(); // fill the caches before the change
        steps[i]();
        // The steps add up, so the expected matrix is rebuilt from the local matrices as they
        // stand after each one.
        const glm::mat4 expected = a.localMatrix() * b.localMatrix() * c.localMatrix();
        EXPECT_EQ(c.absoluteMatrix(), expected) << "step " << i;
    }
}

TEST(Transform, AbsoluteToLocalRoundTripsThroughNestedParents) {
    Scene root;
    auto& a = root.addChild<DummyCube>("a");
    auto& b = a.addChild<DummyCube>("b");
    auto& c = b.addChild<FreeForm>("c");
    a.setPosition({363, 0, -690});
    a.setTurnAngle(90.0f);
    a.setRollAngle(180.0f);
    b.setPosition({635, -18, 344.5f});
    b.setPitchAngle(33.0f);
    // An uneven scale on b above the rolled c shears the combined matrix. Its inverse can then not
    // be had by transposing a rotation and dividing by the scales.
    b.setScale({2, 0.5f, 1.5f});
    c.setPosition({412, 67, -690});
    c.setRollAngle(-12.5f);

    // Three points with w = 1 and two vectors with w = 0. The w has to come through unchanged,
    // since it decides whether the translation applies.
    const std::vector<glm::vec4> points = {
        {0, 0, 0, 1}, {1000, -250, 40, 1}, {-3.5f, 7, 123.25f, 1}, {0, 0, 1, 0}, {3, -4, 5, 0}};
    for (const glm::vec4& p : points) {
        const glm::vec4 local = c.absoluteToLocal(p);
        EXPECT_EQ(local.w, p.w);
        const glm::vec4 back = c.localToAbsolute(local);
        // The translations run to several hundred units, where a float resolves about 0.00006, and
        // the rounding adds up through three matrices and an inverse. Hence a tolerance this wide.
        expectNear(back, p, 2e-3f);
    }
    // The object's own origin is the local origin; vectors ignore translation.
    expectNear(c.absoluteToLocal(c.absolutePosition()), glm::vec4(0, 0, 0, 1), 1e-3f);
    expectNear(c.absoluteToLocal(glm::vec4(0, 0, 0, 0)), glm::vec4(0), 0.0f);
}

TEST(Transform, CoordinateSettersTouchOnlyTheirCoordinate) {
    DummyCube o;
    o.setPosition({1, 2, 3});
    o.setPositionCoordinate(1, -5.0f);
    EXPECT_EQ(o.position(), glm::vec4(1, -5, 3, 1));
    o.movePosition({0.5f, 0.5f, 0.5f});
    EXPECT_EQ(o.position(), glm::vec4(1.5f, -4.5f, 3.5f, 1));
    o.setScaleCoordinate(0, 4.0f);
    EXPECT_EQ(o.scale(), glm::vec4(4, 1, 1, 0));
    // Valid indices are 0 to 2 for x, y and z, so -1 and 3 are the nearest wrong ones on either
    // side. A colour has a fourth component, alpha at 3, so its first wrong index is 4.
    for (int bad : {-1, 3}) {
        EXPECT_THROW(o.setPositionCoordinate(bad, 0.0f), std::out_of_range);
        EXPECT_THROW(o.setScaleCoordinate(bad, 0.0f), std::out_of_range);
    }
    EXPECT_THROW(o.setColorComponent(MaterialColor::Diffuse, 4, 0.0f), std::out_of_range);

    DummyCube source;
    source.setScale({0.33f, 0.34f, 0.35f});
    o.copyScaleFrom(source);
    EXPECT_EQ(o.scale(), source.scale());
}

TEST(Transform, HiddenObjectHidesItsChildren) {
    Scene root;
    auto& a = root.addChild<DummyCube>("a");
    auto& b = a.addChild<Sphere>("b");
    EXPECT_TRUE(b.isShown());
    a.setVisible(false);
    // visible() is the object's own flag and is not touched by hiding the parent. isShown() takes
    // the ancestors into account, so showing the parent again brings the child back without a call
    // on it.
    EXPECT_TRUE(b.visible());
    EXPECT_FALSE(b.isShown());
    a.setVisible(true);
    EXPECT_TRUE(b.isShown());
}

TEST(Tree, ChildrenAreFoundByNameAndKind) {
    Scene root;
    auto& sceneCube = root.addChild<DummyCube>("Scene");
    auto& korpus = sceneCube.addChild<FreeForm>("Korpus");
    auto& pivot = sceneCube.addChild<DummyCube>("Serga");
    auto& inner = pivot.addChild<FreeForm>("FFSerga");
    // The search reaches below the direct children: "Korpus" is two levels under the root and
    // "FFSerga" three.
    EXPECT_EQ(root.findChild("Korpus"), &korpus);
    EXPECT_EQ(root.findChild("FFSerga"), &inner);
    EXPECT_EQ(root.findChild<FreeForm>("FFSerga"), &inner);
    // The name matches but the kind does not, and the answer is a null pointer, the same as for a
    // missing name.
    EXPECT_EQ(root.findChild<Sphere>("FFSerga"), nullptr);
    EXPECT_EQ(root.findChild("missing"), nullptr);
    EXPECT_EQ(inner.parent(), &pivot);
    EXPECT_EQ(inner.scene(), &root);
    // Direct children are counted, so "FFSerga", which sits under the pivot, is not among them.
    EXPECT_EQ(sceneCube.childCount(), 2u);
    EXPECT_EQ(root.kind(), ObjectKind::Scene);
    EXPECT_EQ(korpus.kind(), ObjectKind::FreeForm);

    FreeForm detached;
    EXPECT_EQ(detached.scene(), nullptr);
    EXPECT_THROW(pivot.addChild(nullptr), std::invalid_argument);
}

TEST(Tree, MovedObjectKeepsItsChildren) {
    FreeForm a("a");
    a.setPosition({1, 0, 0});
    auto& child = a.addChild<Sphere>("s");
    child.setPosition({0, 2, 0});
    (void)child.absolutePosition();
    // The child stays at its address while its owner changes, so references to it remain good. Its
    // parent pointer has to be moved over to b, or it would go on pointing at the emptied a.
    FreeForm b(std::move(a));
    EXPECT_EQ(b.name(), "a");
    ASSERT_EQ(b.childCount(), 1u);
    EXPECT_EQ(&b.child(0), &child);
    EXPECT_EQ(child.parent(), &b);
    EXPECT_EQ(a.childCount(), 0u);
    // The position read before the move was (1, 2, 0). Moving b must still reach the child and
    // replace that cached value.
    b.setPosition({5, 0, 0});
    EXPECT_EQ(child.absolutePosition(), glm::vec4(5, 2, 0, 1));
}

// Every change that shows asks for one repaint; storing what is already there
// asks for none.
TEST(ChangeNotification, ReportsEachVisibleChangeOnce) {
    Scene root;
    int changes = 0;
    root.setChangeHandler([&] { ++changes; });
    auto& cube = root.addChild<DummyCube>("Scene");
    auto& part = cube.addChild<FreeForm>("part");
    auto& line = cube.addChild<Lines>("O_L");
    line.addNode({0, 0, 0, 1});
    auto& other = cube.addChild<DummyCube>("other");
    other.setScale({2, 2, 2});

    struct Case {
        const char* name;
        std::function<void()> act;
        int expected;
    };
    // The cases run in this order on the same objects. "same angle", "hide again" and "same alpha"
    // expect no call because the case just before each has stored that very value.
    const std::vector<Case> cases = {
        {"set position",
         [&] {
             part.setPosition({1, 2, 3});
         },
         1},
        {"set coordinate", [&] { part.setPositionCoordinate(2, 9.0f); }, 1},
        {"move",
         [&] {
             // Three objects hang below this one and move with it, yet the change is reported
             // once, not once for each.
             cube.movePosition({1, 0, 0});
         },
         1},
        {"scale coordinate", [&] { part.setScaleCoordinate(0, 0.5f); }, 1},
        {"copy scale", [&] { part.copyScaleFrom(other); }, 1},
        {"angle", [&] { part.setPitchAngle(5.0f); }, 1},
        {"same angle", [&] { part.setPitchAngle(5.0f); }, 0},
        {"hide", [&] { part.setVisible(false); }, 1},
        {"hide again", [&] { part.setVisible(false); }, 0},
        {"alpha", [&] { part.setColorComponent(MaterialColor::Diffuse, 3, 0.7f); }, 1},
        {"same alpha", [&] { part.setColorComponent(MaterialColor::Diffuse, 3, 0.7f); }, 0},
        {"blending", [&] { part.setBlending(BlendingMode::Transparency); }, 1},
        {"mesh", [&] { part.meshChanged(); }, 1},
        {"line node",
         [&] {
             line.setNode(0, {1, 2, 3, 1});
         },
         1},
        {"hint", [&] { part.setHint("Корпус"); }, 0},
    };
    for (const Case& c : cases) {
        changes = 0;
        c.act();
        EXPECT_EQ(changes, c.expected) << c.name;
    }
    // Setting component 3 changed the alpha and left the default red, green and blue in place.
    EXPECT_EQ(part.material().diffuse, glm::vec4(0.8f, 0.8f, 0.8f, 0.7f));
    // The hint was stored although it raised no call: it does not alter the picture.
    EXPECT_EQ(part.hint(), "Корпус");
    // The line has a single node, so index 1 is the first one past the end.
    EXPECT_THROW(line.setNode(1, {}), std::out_of_range);
    // The scene keeps a running count of its own, which does not depend on the handler's counter
    // being reset above.
    const auto before = root.changeCount();
    part.setRollAngle(1.0f);
    EXPECT_EQ(root.changeCount(), before + 1);
}

} // namespace
} // namespace scene
