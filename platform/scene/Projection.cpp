/*
 * Turns a window size and focal length into a viewing frustum with its matrix, and carries window
 * points back into the world. For picking, screenPointToRay gets the point on the near plane from
 * screenToWorld and aims from the eye through it. The view, projection and viewport passed in must
 * be those the picture was drawn with, or the ray misses what is seen.
 */
#include "platform/scene/Projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace scene {

Projection perspectiveProjection(int width, int height, float focalLength, float depthOfView,
                                 float sceneScale) {
    // Sizes below 1 count as 1, so a collapsed window still gives a nonzero divisor and extent. At
    // 800 x 600 with scale 1, right is 800 / 1600 = 0.5 and top is 600 / 1600 = 0.375.
    const float w = static_cast<float>(std::max(width, 1));
    const float h = static_cast<float>(std::max(height, 1));
    const float m = std::max(w, h);
    Projection p;
    Frustum& f = p.frustum;
    f.nearPlane = 2.0f * focalLength * kRenderDpi / (kMmPerInch * m);
    f.farPlane = f.nearPlane + depthOfView;
    f.right = w / (2.0f * m * sceneScale);
    f.left = -f.right;
    f.top = h / (2.0f * m * sceneScale);
    f.bottom = -f.top;
    p.matrix = glm::frustum(f.left, f.right, f.bottom, f.top, f.nearPlane, f.farPlane);
    return p;
}

glm::vec2 fieldOfViewDegrees(const Frustum& f) {
    constexpr double kRadToDeg = 180.0 / std::numbers::pi;
    const double n = f.nearPlane;
    const double across = std::atan(f.right / n) + std::atan(-f.left / n);
    const double upDown = std::atan(f.top / n) + std::atan(-f.bottom / n);
    return {static_cast<float>(across * kRadToDeg), static_cast<float>(upDown * kRadToDeg)};
}

glm::vec3 screenToWorld(const glm::vec3& windowPoint, const glm::mat4& view,
                        const glm::mat4& projection, const Viewport& viewport) {
    // In double: the far plane is ten million units away, which leaves the
    // single-precision inverse with too few digits near the camera.
    const glm::dmat4 inv = glm::inverse(glm::dmat4(projection) * glm::dmat4(view));
    // Maps the viewport onto -1..1, so its width and height must not be zero: x = 200 in a
    // viewport at 0 of width 800 gives -0.5.
    const glm::dvec4 ndc(
        (static_cast<double>(windowPoint.x) - viewport.x) / viewport.width * 2.0 - 1.0,
        (static_cast<double>(windowPoint.y) - viewport.y) / viewport.height * 2.0 - 1.0,
        static_cast<double>(windowPoint.z) * 2.0 - 1.0, 1.0);
    const glm::dvec4 world = inv * ndc;
    // The inverse of a perspective matrix leaves w other than 1; the division yields the actual
    // point.
    return glm::vec3(glm::dvec3(world) / world.w);
}

Ray screenPointToRay(const glm::vec2& windowPoint, const glm::vec3& eye, const glm::mat4& view,
                     const glm::mat4& projection, const Viewport& viewport) {
    const glm::vec3 onNear =
        screenToWorld(glm::vec3(windowPoint, 0.0f), view, projection, viewport);
    Ray ray;
    ray.origin = eye;
    ray.direction = glm::vec3(glm::normalize(glm::dvec3(onNear) - glm::dvec3(eye)));
    return ray;
}

} // namespace scene
