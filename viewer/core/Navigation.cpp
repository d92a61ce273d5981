/*
 * Turns mouse moves and wheel turns into changes of the model's root object and the camera.
 * mouseMove keeps the last position in MouseState and hands the pixel difference to turnInView or
 * slideInView, depending on the buttons held. The wheel changes only the camera's distance, and
 * scaleMarkers must run after it to see the new position.
 */
#include "viewer/core/Navigation.h"

#include "platform/scene/Camera.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace viewer {

void mouseMove(MouseState& state, DragButtons buttons, int x, int y, scene::Camera& camera,
               scene::SceneObject& model) {
    state.mouseX = x;
    state.mouseY = y;
    // Previous minus current, so a move to the right gives a negative dx. The position is stored
    // even with no button down, so a drag starts without a jump.
    const int dx = state.prevMouseX - x;
    const int dy = state.prevMouseY - y;
    state.prevMouseX = x;
    state.prevMouseY = y;
    if (buttons == DragButtons::Left || buttons == DragButtons::LeftAndMiddle)
        turnInView(camera, model, dx, dy);
    else if (buttons == DragButtons::Middle)
        slideInView(camera, model, dx, dy);
}

void turnInView(scene::Camera& camera, scene::SceneObject& model, int dx, int dy) {
    camera.rotateObjectInView(model, static_cast<float>(dy), static_cast<float>(dx), 0.0f);
}

void slideInView(const scene::Camera& camera, scene::SceneObject& model, int dx, int dy) {
    // The camera must be neither at the origin nor on the Y axis, or a vector of zero length is
    // normalised. At (0, 0, 5) this gives n = +Z, v = +Y and h = +X.
    const glm::vec3 n = glm::normalize(glm::vec3(camera.position()));
    const glm::vec3 worldUp(0.0f, 1.0f, 0.0f);
    const glm::vec3 v = glm::normalize(worldUp - glm::dot(worldUp, n) * n);
    const glm::vec3 h = glm::normalize(glm::cross(v, n));
    // 0.132 mm per pixel per unit of focal length at unit distance, formed in
    // extended precision like the rest of the step.
    const long double d = camera.distanceToTarget();
    const long double scale = camera.sceneScale();
    const long double focal = camera.focalLength();
    // Only dx is negated: 10 pixels to the right arrive as dx = -10 and must move the model along
    // +h, while an upward move already gives a positive dy.
    const auto a = static_cast<float>(d * (-dx * 0.132L / scale) / focal);
    const auto b = static_cast<float>(d * (dy * 0.132L / scale) / focal);
    model.movePosition(a * h + b * v);
}

float wheelZoom(scene::Camera& camera, int wheelDelta) {
    // A delta of 240 gives 1.21, and -120 gives about 0.909, so opposite turns cancel out apart
    // from rounding.
    const float k = std::pow(1.1f, static_cast<float>(wheelDelta) / 120.0f);
    camera.adjustDistanceToTarget(k);
    return k;
}

void scaleMarkers(const scene::Camera& camera, scene::SceneObject& first,
                  scene::SceneObject& second) {
    const float c = camera.position().z / 2000.0f;
    for (int i = 0; i < 3; ++i)
        first.setScaleCoordinate(i, c);
    second.copyScaleFrom(first);
}

} // namespace viewer
