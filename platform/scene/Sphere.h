#pragma once

#include "platform/scene/SceneObject.h"

namespace scene {

// A sphere about the object's origin.
class Sphere : public SceneObject {
public:
    explicit Sphere(std::string name = {}, float radius = 0.5f)
        : SceneObject(std::move(name)), m_radius(radius) {}

    ObjectKind kind() const override { return ObjectKind::Sphere; }

    float radius() const { return m_radius; }
    void setRadius(float radius);

protected:
    // The nearest crossing of the surface ahead of the ray's origin (the way out
    // when the origin is inside).
    std::optional<RayHit> rayCastLocal(const Ray& localRay) const override;

private:
    float m_radius;
};

} // namespace scene
