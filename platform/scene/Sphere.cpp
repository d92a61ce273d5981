/*
 * Intersects a ray with a sphere by solving a quadratic for the ray parameter t in the object's
 * own frame. The smaller positive root wins, and the normal points outwards even when the ray
 * starts inside.
 */
#include "platform/scene/Sphere.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace scene {

void Sphere::setRadius(float radius) {
    if (radius == m_radius)
        return;
    m_radius = radius;
    notifyChange();
}

std::optional<RayHit> Sphere::rayCastLocal(const Ray& localRay) const {
    const glm::dvec3 o(localRay.origin);
    const glm::dvec3 d(localRay.direction);
    const double r = m_radius;
    const double a = glm::dot(d, d);
    // Written as negated comparisons so that NaN is rejected too.
    if (!(a > 0.0) || !(r > 0.0))
        return std::nullopt;
    // |o + t d|^2 = r^2, solved in the numerically stable form.
    const double b = glm::dot(o, d);
    const double c = glm::dot(o, o) - r * r;
    const double disc = b * b - a * c;
    if (disc < 0.0)
        return std::nullopt;
    // Both terms share a sign, so nothing cancels. From z = 5 along -Z with r = 0.5: b = -5, c =
    // 24.75, q = 5.5, and the roots are 5.5 and 24.75 / 5.5 = 4.5.
    const double q = -(b + std::copysign(std::sqrt(disc), b));
    double t0 = q / a;
    double t1 = q != 0.0 ? c / q : t0;
    if (t0 > t1)
        std::swap(t0, t1);
    const double t = t0 > 0.0 ? t0 : t1;
    if (!(t > 0.0))
        return std::nullopt;
    const glm::dvec3 p = o + t * d;
    RayHit hit;
    hit.point = glm::vec3(p);
    hit.normal = glm::vec3(p / r);
    hit.distance = static_cast<float>(t);
    return hit;
}

} // namespace scene
