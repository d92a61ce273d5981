/*
 * Drives the viewer's mouse and wheel functions on a small scene and checks where the model,
 * camera and markers end up. View builds the scene, and its drag() feeds mouseMove one pixel at a
 * time, as a real drag would, with the MouseState carrying the last position between calls.
 * Turning is checked through transformed points, sliding through the pixel at which the model's
 * origin is drawn. Zooming takes two calls: wheelZoom moves the camera, and scaleMarkers then
 * sizes the markers from it.
 */
#include "viewer/core/Navigation.h"

#include "platform/scene/Camera.h"
#include "platform/scene/DummyCube.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sphere.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

using namespace viewer;

namespace {

constexpr int kWidth = 862, kHeight = 608;

// The frame's conventions: the target sphere and the model root at the world
// origin, the camera aimed at the target.
struct View {
    // Must be declared before the pointers below, whose initialisers add their objects to it.
    scene::Scene root;
    scene::Sphere* target = &root.addChild<scene::Sphere>("GLSphere2", 0.5f);
    scene::DummyCube* model = &root.addChild<scene::DummyCube>("Scene");
    // The markers hang under the model, so they turn and slide with it.
    scene::Sphere* marker1 = &model->addChild<scene::Sphere>("O_T1", 10.0f);
    scene::Sphere* marker2 = &model->addChild<scene::Sphere>("O_T2", 10.0f);
    scene::Camera* camera = &root.addChild<scene::Camera>("GLCamera1");
    MouseState mouse;

    explicit View(glm::vec3 cameraAt = {900, 400, 600}) {
        camera->setPosition(cameraAt);
        camera->setTargetObject(target);
    }

    // The move without a button only records the start, so the first pressed step is measured from
    // there and not from an older position. The steps follow the longer axis, and integer division
    // rounds the shorter one: from (480,300) to (530,340) is 50 steps, with Y still 300 at i = 1
    // and 301 at i = 2. The last step lands exactly on the end point; equal points give no step.
    void drag(DragButtons buttons, glm::ivec2 from, glm::ivec2 to) {
        mouseMove(mouse, DragButtons::None, from.x, from.y, *camera, *model);
        const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
        for (int i = 1; i <= steps; ++i) {
            const glm::ivec2 p = from + (to - from) * i / steps;
            mouseMove(mouse, buttons, p.x, p.y, *camera, *model);
        }
    }

    // Viewer pixel (Y downwards) where a world point is drawn.
    glm::vec2 screenOf(const glm::vec3& world) const {
        const glm::vec4 clip = camera->projection(kWidth, kHeight).matrix * camera->viewMatrix() *
                               glm::vec4(world, 1.0f);
        // The division by w turns clip coordinates into the range -1 to 1. A point at the centre,
        // (0,0), becomes pixel (431,304); Y is flipped because pixels count downwards.
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {(ndc.x + 1.0f) * 0.5f * kWidth, (1.0f - ndc.y) * 0.5f * kHeight};
    }
};

void expectNear(const glm::vec3& a, const glm::vec3& b, float tolerance) {
    EXPECT_LT(glm::length(a - b), tolerance)
        << a.x << " " << a.y << " " << a.z << " vs " << b.x << " " << b.y << " " << b.z;
}

} // namespace

TEST(Navigation, LeftDragOf90PixelsTurnsTheNearSideToTheRight) {
    View v;
    const auto axes = v.camera->viewAxes();
    // The model starts unturned at the origin, so this world direction serves as a local point
    // too. One pixel turns one degree: after 90 the point lies on the camera's right axis. The
    // tolerance of 0.05 on a radius of 100 allows about 0.03 degrees.
    const glm::vec3 nearSide = -axes.forward * 100.0f; // the model point facing the camera
    v.drag(DragButtons::Left, {300, 300}, {390, 300});
    const glm::vec3 moved(v.model->localToAbsolute(glm::vec4(nearSide, 1.0f)));
    expectNear(moved, axes.right * 100.0f, 0.05f);
    // Dragging down turns it down; the stored angles never change.
    View w;
    w.drag(DragButtons::Left, {300, 300}, {300, 390});
    const glm::vec3 down(w.model->localToAbsolute(glm::vec4(nearSide, 1.0f)));
    expectNear(down, -axes.up * 100.0f, 0.05f);
    EXPECT_EQ(w.model->pitchAngle(), 0.0f);
    EXPECT_EQ(w.model->turnAngle(), 0.0f);
}

TEST(Navigation, MiddleDragMovesTheModelWithTheCursor) {
    struct Case {
        glm::ivec2 from, to;
    };
    const Case cases[] = {
        {{400, 300}, {500, 300}}, {{400, 300}, {400, 220}}, {{200, 500}, {260, 440}}};
    for (const Case& c : cases) {
        View v;
        const glm::vec2 before = v.screenOf(glm::vec3(v.model->absolutePosition()));
        v.drag(DragButtons::Middle, c.from, c.to);
        const glm::vec2 after = v.screenOf(glm::vec3(v.model->absolutePosition()));
        const glm::vec2 wanted = glm::vec2(c.to - c.from);
        // Half a percent of the drag's length: half a pixel for a drag of 100.
        EXPECT_LT(glm::length((after - before) - wanted), 0.005f * glm::length(wanted))
            << c.to.x << "," << c.to.y;
        EXPECT_EQ(v.model->direction(), glm::vec4(0, 0, 1, 0)); // no turn
    }
}

TEST(Navigation, AfterASlideTheModelTurnsAboutItsMovedOrigin) {
    View v;
    v.drag(DragButtons::Middle, {400, 300}, {480, 300});
    const glm::vec4 origin = v.model->absolutePosition();
    v.drag(DragButtons::Left, {480, 300}, {530, 340});
    // Compared exactly: a turn may not shift the origin even by a rounding error.
    EXPECT_EQ(v.model->absolutePosition(), origin);
    EXPECT_NE(v.model->direction(), glm::vec4(0, 0, 1, 0));
}

TEST(Navigation, ButtonCombinations) {
    View both;
    both.drag(DragButtons::LeftAndMiddle, {300, 300}, {340, 300});
    EXPECT_EQ(both.model->position(), glm::vec4(0, 0, 0, 1)); // turned, not slid
    EXPECT_NE(both.model->direction(), glm::vec4(0, 0, 1, 0));

    View right;
    // The right button neither turns nor slides the model, but the mouse position must still be
    // followed.
    right.drag(DragButtons::Right, {300, 300}, {350, 320});
    EXPECT_EQ(right.model->direction(), glm::vec4(0, 0, 1, 0));
    EXPECT_EQ(right.model->position(), glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(right.mouse.prevMouseX, 350);
    EXPECT_EQ(right.mouse.mouseY, 320);
    // The next left move continues from where the right drag left the mouse.
    mouseMove(right.mouse, DragButtons::Left, 351, 320, *right.camera, *right.model);
    // The same single pixel on a fresh view. Had the right drag not stored its end, the left move
    // above would count 51 pixels instead of 1.
    View oneStep;
    oneStep.drag(DragButtons::Left, {350, 320}, {351, 320});
    expectNear(glm::vec3(right.model->direction()), glm::vec3(oneStep.model->direction()), 1e-6f);
}

// A new MouseState has its last position at (0,0), so a first move to (10,0) with the button down
// already counts as a drag of 10 pixels.
TEST(Navigation, FirstMoveMeasuresFromTheTopLeftCorner) {
    View v;
    mouseMove(v.mouse, DragButtons::Left, 0, 0, *v.camera, *v.model);
    EXPECT_EQ(v.model->direction(), glm::vec4(0, 0, 1, 0)); // zero deltas: nothing turns
    View w;
    mouseMove(w.mouse, DragButtons::Left, 10, 0, *w.camera, *w.model);
    EXPECT_NE(w.model->direction(), glm::vec4(0, 0, 1, 0));
}

TEST(Navigation, WheelScalesTheCameraDistanceAndTheMarkers) {
    View v;
    const float start = v.camera->distanceToTarget();
    EXPECT_FLOAT_EQ(wheelZoom(*v.camera, 120), 1.1f);
    EXPECT_NEAR(v.camera->distanceToTarget(), start * 1.1f, 1e-3f);
    scaleMarkers(*v.camera, *v.marker1, *v.marker2);
    EXPECT_NEAR(v.marker1->scale().x, 0.33f, 1e-6f);
    EXPECT_EQ(v.marker2->scale(), v.marker1->scale());
    // A notch back divides by 1.1: multiplying by 0.9 would leave the distance one percent short,
    // far outside the tolerance. Half a notch gives the square root of 1.1, 1.0488, so the factor
    // is 1.1 to the power of delta / 120.
    wheelZoom(*v.camera, -120);
    scaleMarkers(*v.camera, *v.marker1, *v.marker2);
    EXPECT_NEAR(v.camera->distanceToTarget(), start, 1e-3f);
    EXPECT_NEAR(v.marker2->scale().z, 0.3f, 1e-6f);
    EXPECT_NEAR(wheelZoom(*v.camera, 60), 1.0488f, 1e-4f);
    // The camera keeps looking along the same line.
    const glm::vec3 dir = glm::normalize(glm::vec3(v.camera->position()));
    expectNear(dir, glm::normalize(glm::vec3(900, 400, 600)), 1e-6f);
}

TEST(Navigation, MarkerScaleAfterTheFirstNotchPerWindow) {
    struct Case {
        glm::vec3 camera;
        float scale;
    };
    // The expected scales equal the camera's Z after the notch divided by 2000: 2000 * 1.1 / 2000
    // = 1.1 and 500 * 1.1 / 2000 = 0.275. Both rows with Z 1000 give 0.55 although their distances
    // to the target differ.
    const Case cases[] = {{{3000, 3000, 2000}, 1.1f},
                          {{1000, 1000, 1000}, 0.55f},
                          {{500, 500, 500}, 0.275f},
                          {{0, 0, 1000}, 0.55f}};
    for (const Case& c : cases) {
        View v(c.camera);
        wheelZoom(*v.camera, 120);
        scaleMarkers(*v.camera, *v.marker1, *v.marker2);
        EXPECT_NEAR(v.marker1->scale().y, c.scale, 1e-5f) << c.camera.x;
    }
}
