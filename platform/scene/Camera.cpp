#include "platform/scene/Camera.h"

#include <cmath>

#include <glm/ext/matrix_transform.hpp>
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
    const glm::dvec3 d = glm::dvec3(glm::vec3(absolutePosition())) -
                         glm::dvec3(glm::vec3(m_target->absolutePosition()));
    return static_cast<float>(glm::length(d));
}

void Camera::adjustDistanceToTarget(float ratio) {
    if (!m_target)
        return;
    const glm::vec3 t(m_target->absolutePosition());
    const glm::vec3 c(absolutePosition());
    const glm::vec4 moved(t + ratio * (c - t), 1.0f);
    setPosition(glm::vec3(parent() ? parent()->absoluteToLocal(moved) : moved));
}

Camera::ViewAxes Camera::viewAxes() const {
    const glm::vec3 up0 = absoluteUp();
    ViewAxes a;
    a.forward = m_target ? glm::normalize(glm::vec3(m_target->absolutePosition()) -
                                          glm::vec3(absolutePosition()))
                         : absoluteDirection();
    a.right = glm::normalize(glm::cross(a.forward, up0));
    a.up = glm::normalize(glm::cross(a.right, a.forward));
    return a;
}

void Camera::rotateObjectInView(SceneObject& object, float pitchDelta, float turnDelta,
                                float rollDelta) const {
    const ViewAxes a = viewAxes();
    // The object turns in its parent's frame, so the screen axes go there first.
    auto turn = [&object](const glm::vec3& worldAxis, float degrees) {
        if (degrees == 0.0f)
            return;
        const SceneObject* p = object.parent();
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
    const ViewAxes a = viewAxes();
    const glm::vec3 eye(absolutePosition());
    return glm::lookAt(eye, eye + a.forward, a.up);
}

Projection Camera::projection(int viewerWidth, int viewerHeight) const {
    return perspectiveProjection(viewerWidth, viewerHeight, m_focalLength, m_depthOfView,
                                 m_sceneScale);
}

Ray Camera::screenToRay(float mouseX, float mouseY, int viewerWidth, int viewerHeight) const {
    const Projection p = projection(viewerWidth, viewerHeight);
    const Viewport vp{0, 0, viewerWidth, viewerHeight};
    return screenPointToRay(glm::vec2(mouseX, static_cast<float>(viewerHeight) - mouseY),
                            glm::vec3(absolutePosition()), viewMatrix(), p.matrix, vp);
}

} // namespace scene
