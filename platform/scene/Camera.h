#pragma once

#include "platform/scene/Projection.h"
#include "platform/scene/SceneObject.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace scene {

// A perspective camera. With a target it looks from its absolute position at
// the target's, its own Up giving the screen's vertical; without one it looks
// along its absolute Direction.
class Camera : public SceneObject {
public:
    explicit Camera(std::string name = {}) : SceneObject(std::move(name)) {}

    ObjectKind kind() const override { return ObjectKind::Camera; }

    float focalLength() const { return m_focalLength; }
    void setFocalLength(float v);
    float depthOfView() const { return m_depthOfView; }
    void setDepthOfView(float v);
    float sceneScale() const { return m_sceneScale; }
    void setSceneScale(float v);
    SceneObject* targetObject() const { return m_target; }
    void setTargetObject(SceneObject* target);

    // Distance between the absolute positions of camera and target; 1 without target.
    float distanceToTarget() const;
    // Moves the camera along the line through its target so that the distance
    // is multiplied by `ratio`: new absolute position = target + ratio * (camera -
    // target), stored as Position in the parent's frame. Nothing without target.
    void adjustDistanceToTarget(float ratio);

    // Turns `object` about its own origin as seen from this camera: first by
    // -pitchDelta degrees about the screen's right axis, then by -turnDelta about
    // the screen's up axis, then by -rollDelta about the line of sight (right-hand
    // rule, axes fixed for the call; zero angles are skipped). Position, scale
    // and the object's stored angles stay. With mouse deltas DX = previous - x,
    // DY = previous - y as pitch DY and turn DX, the side facing the camera
    // follows the mouse.
    void rotateObjectInView(SceneObject& object, float pitchDelta, float turnDelta,
                            float rollDelta) const;

    // Unit vectors of the screen in world coordinates.
    struct ViewAxes {
        glm::vec3 forward; // from the camera towards what it looks at
        glm::vec3 right;
        glm::vec3 up;
    };
    ViewAxes viewAxes() const;

    // World to eye coordinates (OpenGL convention: the eye looks along -Z).
    glm::mat4 viewMatrix() const;
    Projection projection(int viewerWidth, int viewerHeight) const;
    // The picking ray under a viewer pixel given top-down (as mouse events give
    // it): from the camera's absolute position through that pixel on the near plane.
    Ray screenToRay(float mouseX, float mouseY, int viewerWidth, int viewerHeight) const;

private:
    float m_focalLength = 200.0f;
    float m_depthOfView = 10000000.0f;
    float m_sceneScale = 1.0f;
    SceneObject* m_target = nullptr;
};

} // namespace scene
