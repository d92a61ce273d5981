#pragma once

#include "platform/scene/SceneTypes.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace scene {

// Screen density the focal length is measured against, and millimetres per inch.
inline constexpr float kRenderDpi = 96.0f;
inline constexpr float kMmPerInch = 25.4f;

struct Frustum {
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
};

struct Projection {
    Frustum frustum;
    glm::mat4 matrix{1.0f}; // as glFrustum builds it from `frustum`
};

// The perspective of a width x height pixel viewer with M = max(width, height):
// near = 2 f 96 / (25.4 M), far = near + depthOfView, frustum at the near plane
// +-width / (2 M s) by +-height / (2 M s). So tan(half the horizontal angle)
// = 25.4 width / (384 f s), whatever the window's shape.
Projection perspectiveProjection(int width, int height, float focalLength, float depthOfView,
                                 float sceneScale);

// Full horizontal and vertical view angles of a frustum, in degrees.
glm::vec2 fieldOfViewDegrees(const Frustum& frustum);

struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A window point (pixels, Y upwards from the viewport's bottom, depth 0 at the
// near plane and 1 at the far plane) carried back into world coordinates.
glm::vec3 screenToWorld(const glm::vec3& windowPoint, const glm::mat4& view,
                        const glm::mat4& projection, const Viewport& viewport);

// The picking ray through a window point (Y upwards): from `eye` through the
// point's spot on the near plane, direction normalised.
Ray screenPointToRay(const glm::vec2& windowPoint, const glm::vec3& eye, const glm::mat4& view,
                     const glm::mat4& projection, const Viewport& viewport);

} // namespace scene
