/*
 * Checks the camera from its projection up to the mouse actions built on it. Window size and focal
 * length give a frustum, the frustum and the view axes give rays through pixels, and the same axes
 * serve to turn objects on screen. Most camera tests start from a Rig, whose target stays at the
 * world origin, so expected directions and distances follow from the camera position alone.
 * Expected values are worked out separately in the tests, by plain arithmetic or from viewAxes,
 * rather than read back from the call being tested.
 */
#include "platform/scene/Camera.h"
#include "platform/scene/DummyCube.h"
#include "platform/scene/Projection.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sphere.h"
#include "tests/platform/scene/TestUtil.h"

#include <cmath>
#include <vector>

#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

namespace scene {
namespace {

using test::expectNear;

TEST(Projection, ViewAnglesFollowFocalLengthAndTheLongerSide) {
    struct Case {
        int width, height;
        float focalLength;
        float across, upDown; // degrees
    };
    // Half the longer side over the near distance gives the tangent of half the angle: 25.4 * 862
    // / (4 * 200 * 96) = 0.285, so 15.9 degrees each way and 31.8 in all. Swapping width and
    // height swaps the two angles. Halving the focal length doubles the tangent, not the angle,
    // hence 59.4 rather than 63.6.
    const std::vector<Case> cases = {
        {862, 608, 200.0f, 31.8f, 22.7f},
        {608, 862, 200.0f, 22.7f, 31.8f},
        {500, 500, 200.0f, 18.8f, 18.8f},
        // The angle depends on the pixel count, not on the window's shape.
        {862, 300, 200.0f, 31.8f, 11.3f},
        {862, 608, 100.0f, 59.4f, 43.8f},
    };
    for (const Case& c : cases) {
        const Projection p = perspectiveProjection(c.width, c.height, c.focalLength, 1e7f, 1.0f);
        const glm::vec2 fov = fieldOfViewDegrees(p.frustum);
        EXPECT_NEAR(fov.x, c.across, 0.05f) << c.width << "x" << c.height << " f=" << c.focalLength;
        EXPECT_NEAR(fov.y, c.upDown, 0.05f) << c.width << "x" << c.height << " f=" << c.focalLength;
    }
}

TEST(Projection, FrustumNumbers) {
    const Projection p = perspectiveProjection(862, 608, 200.0f, 10000000.0f, 1.0f);
    // The longer side is fixed at one unit across, from -0.5 to 0.5, so focal length and pixel
    // count act through the near distance, here about 1.754. The shorter side keeps the pixel
    // ratio: 608 / 1724 = 0.353 for the top. The far plane is the depth of view counted from the
    // near plane, not from the eye.
    const float nearPlane = 2.0f * 200.0f * 96.0f / (25.4f * 862.0f);
    EXPECT_FLOAT_EQ(p.frustum.nearPlane, nearPlane);
    EXPECT_FLOAT_EQ(p.frustum.farPlane, nearPlane + 10000000.0f);
    EXPECT_FLOAT_EQ(p.frustum.right, 0.5f);
    EXPECT_FLOAT_EQ(p.frustum.left, -0.5f);
    EXPECT_FLOAT_EQ(p.frustum.top, 608.0f / (2.0f * 862.0f));
    EXPECT_FLOAT_EQ(p.frustum.bottom, -608.0f / (2.0f * 862.0f));

    // A scene scale of 2 halves the window extents while the near plane stays put. The tangent of
    // the half angle is halved with them, which magnifies the picture.
    const Projection scaled = perspectiveProjection(862, 608, 200.0f, 1e7f, 2.0f);
    EXPECT_FLOAT_EQ(scaled.frustum.right, 0.25f);
    EXPECT_FLOAT_EQ(scaled.frustum.nearPlane, nearPlane);
}

// A small scene with a target, a model and a camera aimed at the target. The root must stay the
// first member, because members are initialised in declaration order and the other three are
// created through it.
struct Rig {
    Scene root;
    Sphere& target = root.addChild<Sphere>("GLSphere1", 0.5f);
    DummyCube& model = root.addChild<DummyCube>("Scene");
    Camera& camera = root.addChild<Camera>("GLCamera1");

    explicit Rig(const glm::vec3& cameraAt) {
        camera.setPosition(cameraAt);
        camera.setTargetObject(&target);
    }
};

TEST(Camera, Defaults) {
    Camera c;
    EXPECT_EQ(c.focalLength(), 200.0f);
    EXPECT_EQ(c.depthOfView(), 10000000.0f);
    EXPECT_EQ(c.sceneScale(), 1.0f);
    EXPECT_EQ(c.targetObject(), nullptr);
    // Without a target there is no distance to measure, and the expected answer is 1 rather than
    // 0.
    EXPECT_EQ(c.distanceToTarget(), 1.0f);
}

TEST(Camera, ScreenRaysPassThroughTheirPixels) {
    Rig rig({900, 400, 600});
    const int w = 862, h = 608;
    // The middle of the viewer looks at the target.
    const Ray centre = rig.camera.screenToRay(w / 2.0f, h / 2.0f, w, h);
    expectNear(centre.origin, {900, 400, 600}, 0.0f);
    expectNear(centre.direction, -glm::normalize(glm::vec3(900, 400, 600)), 1e-6f);
    EXPECT_NEAR(glm::length(centre.direction), 1.0f, 1e-6f);

    // The left edge is half the horizontal view angle off the centre, and the
    // top edge (mouse Y = 0) is above it.
    const Ray left = rig.camera.screenToRay(0.0f, h / 2.0f, w, h);
    // Both directions have unit length, so their dot product is the cosine of the angle between
    // them. The result is half of the 31.8 degrees listed for this window size and focal length.
    const double half =
        std::acos(glm::dot(glm::dvec3(left.direction), glm::dvec3(centre.direction)));
    EXPECT_NEAR(glm::degrees(half), 31.8 / 2, 0.05);
    const Camera::ViewAxes axes = rig.camera.viewAxes();
    EXPECT_LT(glm::dot(left.direction, axes.right), 0.0f);
    const Ray top = rig.camera.screenToRay(w / 2.0f, 0.0f, w, h);
    EXPECT_GT(glm::dot(top.direction, axes.up), 0.0f);

    // Unprojecting with the camera's matrices gives the same rays, to well
    // within a pixel (about 6.6e-4 radians here).
    const Projection p = rig.camera.projection(w, h);
    for (const glm::vec2 mouse : {glm::vec2(0, 0), glm::vec2(100, 500), glm::vec2(861, 607)}) {
        const Ray direct = rig.camera.screenToRay(mouse.x, mouse.y, w, h);
        // Mouse Y counts down from the top edge while the viewport counts up from the bottom,
        // hence h - mouse.y. Mouse Y 607 becomes 1, for example.
        const Ray unprojected =
            screenPointToRay({mouse.x, h - mouse.y}, glm::vec3(rig.camera.absolutePosition()),
                             rig.camera.viewMatrix(), p.matrix, {0, 0, w, h});
        expectNear(unprojected.direction, direct.direction, 1e-4f);
    }
}

// One pixel spans 2 * 25.4 / 384 units per unit of distance, divided by f.
TEST(Camera, OnePixelSpanAtTheTargetDepth) {
    Rig rig({0, 0, 1000});
    const int w = 862, h = 608;
    // Follows the ray through a pixel of the middle row to the plane z = 0, where the target lies.
    // Solving origin.z + t * direction.z = 0 gives t, which needs a ray that is not parallel to
    // the plane.
    auto onPlane = [&](float x) {
        const Ray r = rig.camera.screenToRay(x, 304.0f, w, h);
        const float t = -r.origin.z / r.direction.z;
        return r.origin + t * r.direction;
    };
    const glm::vec3 a = onPlane(431.0f);
    const glm::vec3 b = onPlane(432.0f);
    // With these numbers a pixel spans 1000 * 50.8 / 76800 = 0.661 units. The signed difference
    // also checks that screen right is +X for a camera on +Z.
    EXPECT_NEAR(b.x - a.x, 1000.0f * 2.0f * 25.4f / (384.0f * 200.0f), 1e-4f);
    EXPECT_NEAR(b.y - a.y, 0.0f, 1e-5f);
}

TEST(Camera, DistanceScalingAlongTheLineOfSight) {
    Rig rig({900, 400, 600});
    const float start = rig.camera.distanceToTarget();
    EXPECT_NEAR(start, std::sqrt(900.0f * 900 + 400 * 400 + 600 * 600), 1e-3f);

    // The factor multiplies the offset from the target: z goes from 600 to 660, and 660 / 2000 =
    // 0.33. The distance grows from about 1153.3 to 1268.6 while the direction is kept.
    rig.camera.adjustDistanceToTarget(1.1f);
    EXPECT_NEAR(rig.camera.distanceToTarget(), start * 1.1f, 1e-3f);
    EXPECT_NEAR(rig.camera.position().z / 2000.0f, 0.33f, 1e-6f);
    expectNear(glm::normalize(glm::vec3(rig.camera.position())),
               glm::normalize(glm::vec3(900, 400, 600)), 1e-6f);

    // The reciprocal factor undoes the step, apart from rounding, so zooming out and back in does
    // not creep.
    rig.camera.adjustDistanceToTarget(1.0f / 1.1f);
    EXPECT_NEAR(rig.camera.distanceToTarget(), start, start * 1e-6f);
    expectNear(glm::vec3(rig.camera.position()), {900, 400, 600}, 1e-3f);
}

TEST(Camera, DistanceScalingStoresThePositionInTheParentFrame) {
    Scene root;
    auto& target = root.addChild<Sphere>("t");
    target.setPosition({10, 0, 0});
    auto& rigBase = root.addChild<DummyCube>("base");
    rigBase.setPosition({100, 0, 0});
    rigBase.setTurnAngle(90.0f);
    auto& camera = rigBase.addChild<Camera>("c");
    camera.setPosition({0, 50, 200}); // world (300, 50, ~0)
    camera.setTargetObject(&target);
    const glm::vec3 before(camera.absolutePosition());
    // The scaling has to happen in world space and the result be converted back for the turned
    // base. The offset (290, 50, 0) is halved to (145, 25, 0), which puts the camera at world
    // (155, 25, 0) and at about (0, 25, 55) in the frame of its parent.
    camera.adjustDistanceToTarget(0.5f);
    const glm::vec3 expected = glm::vec3(10, 0, 0) + 0.5f * (before - glm::vec3(10, 0, 0));
    expectNear(glm::vec3(camera.absolutePosition()), expected, 1e-3f);
    EXPECT_EQ(camera.position().w, 1.0f);

    // With no target there is no line of sight to move along, so the position must stay exactly as
    // it was.
    Camera loose;
    loose.setPosition({1, 2, 3});
    loose.adjustDistanceToTarget(2.0f);
    EXPECT_EQ(loose.position(), glm::vec4(1, 2, 3, 1));
}

// The model turns about its own origin by -pitch about the screen's right axis,
// then by -turn about the screen's up axis.
TEST(Camera, RotateObjectInViewTurnsAboutScreenAxes) {
    struct Case {
        const char* name;
        glm::vec3 cameraAt;
        glm::vec3 modelAt;
        float parentTurn; // the model hangs below a pivot turned by this
        float pitch, turn;
    };
    const std::vector<Case> cases = {
        {"turn, camera on +Z", {0, 0, 1000}, {0, 0, 0}, 0.0f, 0.0f, -90.0f},
        {"pitch, camera on +Z", {0, 0, 1000}, {0, 0, 0}, 0.0f, -90.0f, 0.0f},
        {"both, window 3.1 camera", {900, 400, 600}, {0, 0, 0}, 0.0f, 12.0f, -35.0f},
        {"after a slide", {3000, 3000, 2000}, {150, -40, 75}, 0.0f, -7.0f, 20.0f},
        {"in a turned pivot", {500, 500, 500}, {0, 10, 0}, 60.0f, 25.0f, 40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.cameraAt);
        auto& pivot = rig.model.addChild<DummyCube>("pivot");
        pivot.setTurnAngle(c.parentTurn);
        auto& part = pivot.addChild<DummyCube>("part");
        part.setPosition(c.modelAt);
        part.setScale({2, 2, 2});
        part.setRollAngle(15.0f);
        // The probe lies off the part's origin, so its path shows the rotation. The roll of 15 and
        // the turned pivot keep the part's own and parent axes apart from the screen axes, which
        // exposes a rotation made in the wrong frame.
        const glm::vec4 probe(3, -4, 50, 1);
        const glm::vec3 origin(part.absolutePosition());
        const glm::vec3 before(part.localToAbsolute(probe));

        const Camera::ViewAxes axes = rig.camera.viewAxes();
        // Matrix products act from right to left, so the pitch about the right axis comes first
        // and the turn about the up axis second.
        const glm::mat4 expectedTurn =
            glm::rotate(glm::mat4(1.0f), glm::radians(-c.turn), axes.up) *
            glm::rotate(glm::mat4(1.0f), glm::radians(-c.pitch), axes.right);
        // Only the offset from the origin is rotated, and w = 0 keeps translation out of it.
        const glm::vec3 expected = origin + glm::vec3(expectedTurn * glm::vec4(before - origin, 0));

        rig.camera.rotateObjectInView(part, c.pitch, c.turn, 0.0f);
        expectNear(glm::vec3(part.localToAbsolute(probe)), expected, 2e-3f);
        expectNear(glm::vec3(part.absolutePosition()), origin, 1e-3f);
        EXPECT_EQ(part.scale(), glm::vec4(2, 2, 2, 0));
        // The drag rotates the object directly and must leave the three stored angles as they
        // were, as other direct turns do.
        EXPECT_EQ(part.rollAngle(), 15.0f);
        EXPECT_EQ(part.pitchAngle(), 0.0f);
        EXPECT_EQ(part.turnAngle(), 0.0f);
    }
}

// A drag 90 pixels to the right (DX = -90) turns the side facing the camera 90
// degrees to the right; 90 pixels down (DY = -90) turns it down.
TEST(Camera, NearSideFollowsTheMouse) {
    struct Case {
        const char* name;
        float pitch, turn;
        float alongRight, alongUp; // where the near point ends, in screen axes
    };
    // Take the camera on +Z, with right +X and up +Y. A turn of -90 is applied as +90 about +Y and
    // carries the near point from +Z to +X, so it ends 100 along right. A pitch of -90 carries it
    // to -Y, so it ends -100 along up.
    const std::vector<Case> cases = {
        {"drag right", 0.0f, -90.0f, 100.0f, 0.0f},
        {"drag left", 0.0f, 90.0f, -100.0f, 0.0f},
        {"drag down", -90.0f, 0.0f, 0.0f, -100.0f},
        {"drag up", 90.0f, 0.0f, 0.0f, 100.0f},
    };
    for (const glm::vec3 cameraAt : {glm::vec3(0, 0, 1000), glm::vec3(900, 400, 600)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Rig rig(cameraAt);
            const glm::vec3 nearPoint = 100.0f * glm::normalize(cameraAt); // model frame = world
            rig.camera.rotateObjectInView(rig.model, c.pitch, c.turn, 0.0f);
            const glm::vec3 moved(rig.model.localToAbsolute(glm::vec4(nearPoint, 1)));
            const Camera::ViewAxes axes = rig.camera.viewAxes();
            EXPECT_NEAR(glm::dot(moved, axes.right), c.alongRight, 1e-3f);
            EXPECT_NEAR(glm::dot(moved, axes.up), c.alongUp, 1e-3f);
        }
    }
}

TEST(Camera, ZeroDragChangesNothing) {
    Rig rig({900, 400, 600});
    // Starting from a turned model gives Direction and Up rounded components, so even a rotation
    // by zero that recomputed them could show in the exact comparisons below.
    rig.model.setTurnAngle(10.0f);
    const auto before = rig.root.changeCount();
    const glm::vec4 d = rig.model.direction(), u = rig.model.up();
    rig.camera.rotateObjectInView(rig.model, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(rig.root.changeCount(), before);
    EXPECT_EQ(rig.model.direction(), d);
    EXPECT_EQ(rig.model.up(), u);
}

TEST(Camera, ViewMatrixLooksAtTheTarget) {
    Rig rig({900, 400, 600});
    const glm::mat4 view = rig.camera.viewMatrix();
    const glm::vec4 target = view * glm::vec4(0, 0, 0, 1);
    EXPECT_NEAR(target.x, 0.0f, 1e-3f);
    EXPECT_NEAR(target.y, 0.0f, 1e-3f);
    // View space looks down its negative Z axis, so a target straight ahead has x and y of 0 and z
    // of minus the distance, about -1153.3.
    EXPECT_NEAR(target.z, -rig.camera.distanceToTarget(), 1e-2f);
    // World up stays up on screen.
    EXPECT_GT((view * glm::vec4(0, 1, 0, 0)).y, 0.0f);
}

} // namespace
} // namespace scene
