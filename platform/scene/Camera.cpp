/*
 * Derives a camera's screen axes, view matrix, projection and picking rays from its place in the
 * scene tree and its target. viewAxes() is the common base: viewMatrix(), screenToRay() and
 * rotateObjectInView() all take their directions from it, so drawing, picking and mouse turning
 * agree. Nothing is cached here, so each call sees the current positions, while the setters call
 * notifyChange() only when a value differs.
 */
#include "platform/scene/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace scene {

void Camera::setFocalLength(float v) {
    if (v != m_focalLength) {
        m_focalLength = v;
        notifyChange();
    }
}

void Camera::setDepthOfView(float v) {
    if (v != m_depthOfView) {
        m_depthOfView = v;
        notifyChange();
    }
}

void Camera::setSceneScale(float v) {
    if (v != m_sceneScale) {
        m_sceneScale = v;
        notifyChange();
    }
}

void Camera::setTargetObject(SceneObject* target) {
    if (target != m_target) {
        m_target = target;
        notifyChange();
    }
}

float Camera::distanceToTarget() const {
    if (!m_target)
        return 1.0f;
    // Both positions are rounded to float first and then subtracted in double, so the subtraction
    // and the length add little further error.
    const glm::dvec3 d = glm::dvec3(glm::vec3(absolutePosition())) -
                         glm::dvec3(glm::vec3(m_target->absolutePosition()));
    return static_cast<float>(glm::length(d));
}

void Camera::adjustDistanceToTarget(float ratio) {
    if (!m_target)
        return;
    const glm::vec3 t(m_target->absolutePosition());
    const glm::vec3 c(absolutePosition());
    // With the target at x = 2, the camera at x = 10 and ratio 0.5, this gives x = 6, halving the
    // distance from 8 to 4. The w of 1 marks a point, so absoluteToLocal() applies the parent's
    // translation too.
    const glm::vec4 moved(t + ratio * (c - t), 1.0f);
    setPosition(glm::vec3(parent() ? parent()->absoluteToLocal(moved) : moved));
}

Camera::ViewAxes Camera::viewAxes() const {
    const glm::dvec3 up0(absoluteUp());
    const glm::dvec3 forward =
        m_target ? glm::normalize(glm::dvec3(glm::vec3(m_target->absolutePosition())) -
                                  glm::dvec3(glm::vec3(absolutePosition())))
                 : glm::dvec3(absoluteDirection());
    // The camera's Up need not be perpendicular to the line of sight. Right comes from Up as it
    // stands, then up is rebuilt from right and forward, which makes the three axes mutually
    // perpendicular.
    const glm::dvec3 right = glm::normalize(glm::cross(forward, up0));
    const glm::dvec3 up = glm::normalize(glm::cross(right, forward));
    return {glm::vec3(forward), glm::vec3(right), glm::vec3(up)};
}

void Camera::rotateObjectInView(SceneObject& object, float pitchDelta, float turnDelta,
                                float rollDelta) const {
    // Taken once, so a turn that moves the camera or its target cannot shift the axes of the turns
    // after it.
    const ViewAxes a = viewAxes();
    // The object turns in its parent's frame, so the screen axes go there first.
    auto turn = [&object](const glm::vec3& worldAxis, float degrees) {
        if (degrees == 0.0f)
            return;
        const SceneObject* p = object.parent();
        // A w of 0 marks a direction, which leaves out the parent's translation; normalizing
        // removes the length its scale may add.
        const glm::vec3 axis =
            p ? glm::normalize(glm::vec3(p->absoluteToLocal(glm::vec4(worldAxis, 0.0f))))
              : worldAxis;
        object.rotateInParentFrame(axis, -degrees);
    };
    turn(a.right, pitchDelta);
    turn(a.up, turnDelta);
    turn(a.forward, rollDelta);
}

glm::mat4 Camera::viewMatrix() const {
    // Built from the axes directly: a look-at point eye + forward would lose the
    // forward vector's low digits against an eye a thousand units out.
    const ViewAxes a = viewAxes();
    const glm::dvec3 eye{glm::vec3(absolutePosition())};
    const glm::dvec3 r(a.right), u(a.up), f(a.forward);
    glm::dmat4 v(1.0);
    // glm stores columns, so right, up and -forward form the rows of the rotation. The last column
    // moves the eye to the origin: with the eye at z = 5 looking along -Z, dot(f, eye) is -5 and
    // the world's origin lands at z = -5.
    v[0] = glm::dvec4(r.x, u.x, -f.x, 0.0);
    v[1] = glm::dvec4(r.y, u.y, -f.y, 0.0);
    v[2] = glm::dvec4(r.z, u.z, -f.z, 0.0);
    v[3] = glm::dvec4(-glm::dot(r, eye), -glm::dot(u, eye), glm::dot(f, eye), 1.0);
    return glm::mat4(v);
}

Projection Camera::projection(int viewerWidth, int viewerHeight) const {
    return perspectiveProjection(viewerWidth, viewerHeight, m_focalLength, m_depthOfView,
                                 m_sceneScale);
}

Ray Camera::screenToRay(float mouseX, float mouseY, int viewerWidth, int viewerHeight) const {
    // The pixel's spot on the near plane, in eye coordinates, carried into the
    // world by the camera's axes: what unprojecting at depth 0 gives, without
    // the rounding of a projection whose far plane is 10^7 units away.
    const Frustum f = projection(viewerWidth, viewerHeight).frustum;
    const double sx = static_cast<double>(mouseX) / std::max(viewerWidth, 1);
    // Mouse y grows downwards and the frustum upwards, so y = 0 gives sy = 1, the top edge. The
    // max() keeps a viewer of zero size from dividing by zero.
    const double sy = 1.0 - static_cast<double>(mouseY) / std::max(viewerHeight, 1);
    const double ex = f.left + (static_cast<double>(f.right) - f.left) * sx;
    const double ey = f.bottom + (static_cast<double>(f.top) - f.bottom) * sy;
    const ViewAxes a = viewAxes();
    const glm::dvec3 d = ex * glm::dvec3(a.right) + ey * glm::dvec3(a.up) +
                         static_cast<double>(f.nearPlane) * glm::dvec3(a.forward);
    Ray ray;
    ray.origin = glm::vec3(absolutePosition());
    ray.direction = glm::vec3(glm::normalize(d));
    return ray;
}

} // namespace scene
