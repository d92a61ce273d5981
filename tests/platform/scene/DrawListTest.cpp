/*
 * Checks how a scene tree is flattened into a list of things to draw and a list of lights. The
 * second argument of buildDrawList is the eye point, which matters for ordering transparent items.
 * Each test builds a small tree, flattens it, and compares the item names in order, since the
 * order is part of the result. Proxies add further items for objects of their master, with
 * matrices based on the proxy's placement.
 */
#include "platform/scene/DrawList.h"
#include "platform/scene/Camera.h"
#include "platform/scene/DummyCube.h"
#include "platform/scene/FreeForm.h"
#include "platform/scene/LightSource.h"
#include "platform/scene/Lines.h"
#include "platform/scene/ProxyObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sphere.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace scene {
namespace {

// Turns the items into text in list order. An item drawn through a proxy gets "@" and the proxy's
// name, while a null proxy marks an object drawn in its own place.
std::vector<std::string> names(const DrawList& list) {
    std::vector<std::string> out;
    for (const DrawItem& i : list.items)
        out.push_back(i.object->name() + (i.proxy ? "@" + i.proxy->name() : ""));
    return out;
}

// Adds a one-triangle mesh whose corner is at the given point. The offset goes into the vertices
// and not into the object's position, so only the mesh tells where the part is. meshChanged comes
// last, once the new mesh is in the list.
void giveTriangle(FreeForm& ff, const glm::vec3& at) {
    auto mesh = std::make_unique<MeshObject>();
    for (const glm::vec3& v : {at, at + glm::vec3(1, 0, 0), at + glm::vec3(0, 1, 0)}) {
        mesh->vertices.push_back(v);
        mesh->normals.push_back({0, 0, 1});
    }
    ff.meshObjects().push_back(std::move(mesh));
    ff.meshChanged();
}

// A proxy hanging inside its own master (the planet gear pair) makes exactly
// one copy, placed by the proxy without the master's own placement again.
TEST(DrawList, ProxyInsideItsMasterDrawsOneCopy) {
    Scene root;
    auto& scene = root.addChild<DummyCube>("Scene");
    auto& pivot = scene.addChild<DummyCube>("GLMosshestsatelcilindr");
    pivot.setPosition({635, -18, 344.5f});
    pivot.setTurnAngle(90.0f);
    auto& gear = pivot.addChild<FreeForm>("Mosshestsatelcilindr");
    gear.setPosition({412, 67, -690});
    // The pivot is both parent and master of the proxy. Following the proxy again while drawing
    // its master would never end, so the copy must leave it out.
    auto& proxy = pivot.addChild<ProxyObject>("GLProxyObject2", &pivot);
    proxy.setPosition({-135, -97.5f, 0});

    const DrawList list = buildDrawList(root, {0, 0, 0});
    EXPECT_EQ(names(list), (std::vector<std::string>{"Mosshestsatelcilindr",
                                                     "Mosshestsatelcilindr@GLProxyObject2"}));
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].matrix, gear.absoluteMatrix());
    // The pivot's placement enters once, through the proxy's absolute matrix. Using the gear's
    // absolute matrix here would apply it a second time.
    EXPECT_EQ(list.items[1].matrix, proxy.absoluteMatrix() * gear.localMatrix());

    // Rolling the gear moves both copies alike.
    gear.setRollAngle(10.0f);
    const DrawList after = buildDrawList(root, {0, 0, 0});
    ASSERT_EQ(after.items.size(), 2u);
    EXPECT_EQ(after.items[1].matrix, proxy.absoluteMatrix() * gear.localMatrix());
}

TEST(DrawList, ProxyDrawsAHiddenMasterButNotItsHiddenChildren) {
    Scene root;
    auto& master = root.addChild<FreeForm>("master");
    master.setVisible(false);
    auto& shown = master.addChild<Sphere>("shown");
    auto& hidden = master.addChild<Sphere>("hidden");
    hidden.setVisible(false);
    (void)shown;
    auto& proxy = root.addChild<ProxyObject>("copy", &master);
    proxy.setPosition({10, 0, 0});
    // A proxy without a master is valid in a tree and adds no item.
    root.addChild<ProxyObject>("no master");

    const DrawList list = buildDrawList(root, {0, 0, 0});
    // Being hidden keeps the master and its children out of their own places, so both names carry
    // the proxy suffix. The proxy overrides the hidden state of the master itself, but not that of
    // a child.
    EXPECT_EQ(names(list), (std::vector<std::string>{"master@copy", "shown@copy"}));
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].matrix, proxy.absoluteMatrix());
}

TEST(DrawList, DrawsWhatShowsAndCollectsLights) {
    Scene root;
    auto& target = root.addChild<Sphere>("GLSphere1");
    (void)target;
    auto& scene = root.addChild<DummyCube>("Scene");
    scene.setShowAxes(true);
    auto& pivot = scene.addChild<DummyCube>("pivot"); // no axes: draws nothing itself
    pivot.addChild<FreeForm>("part");
    auto& line = scene.addChild<Lines>("O_L");
    line.setVisible(false);
    auto& hiddenPivot = scene.addChild<DummyCube>("hiddenPivot");
    // Hiding a parent hides the whole branch, even though the part inside is still marked visible.
    // The pivot above differs: it draws nothing itself but still passes on its child.
    hiddenPivot.setVisible(false);
    hiddenPivot.addChild<FreeForm>("inside hidden");
    auto& camera = root.addChild<Camera>("GLCamera1");
    auto& light = camera.addChild<LightSource>("GLLightSource1");
    auto& off = camera.addChild<LightSource>("off");
    off.setShining(false);

    const DrawList list = buildDrawList(root, {0, 0, 0});
    EXPECT_EQ(names(list), (std::vector<std::string>{"GLSphere1", "Scene", "part"}));
    // Lights are found below the camera too, although the camera adds no item of its own. A light
    // that is not shining is left out.
    ASSERT_EQ(list.lights.size(), 1u);
    EXPECT_EQ(list.lights[0], &light);
    EXPECT_EQ(light.diffuse(), glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(light.ambient(), glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(light.spotCutOff(), 180.0f);
    EXPECT_EQ(light.constAttenuation(), 1.0f);
}

// Opaque parts keep tree order; faded parts follow from far to near, judged by
// the centre of their meshes (parts are modelled in place around a common origin).
TEST(DrawList, TransparentPartsComeLastFarthestFirst) {
    Scene root;
    struct Part {
        const char* name;
        glm::vec3 meshAt;
        bool transparent;
    };
    // All objects sit at the origin, so sorting by object position would see equal distances. Seen
    // from z = 100, the faded meshes are about 10, 300 and 100 away in tree order, which must come
    // out as far, middle, near.
    const std::vector<Part> parts = {
        {"near", {0, 0, 90}, true},  {"opaque A", {0, 0, -50}, false}, {"far", {0, 0, -200}, true},
        {"middle", {0, 0, 0}, true}, {"opaque B", {0, 0, 50}, false},
    };
    for (const Part& p : parts) {
        auto& ff = root.addChild<FreeForm>(p.name);
        giveTriangle(ff, p.meshAt);
        if (p.transparent)
            ff.setBlending(BlendingMode::Transparency);
    }
    const DrawList list = buildDrawList(root, {0, 0, 100});
    EXPECT_EQ(names(list),
              (std::vector<std::string>{"opaque A", "opaque B", "far", "middle", "near"}));
    // Items 1 and 2 straddle the border between the opaque group and the faded one.
    EXPECT_FALSE(list.items[1].transparent);
    EXPECT_TRUE(list.items[2].transparent);
}

} // namespace
} // namespace scene
