#pragma once

// Plane geometry the outlines and their triangulation share.

#include <cstddef>
#include <span>

#include <glm/vec2.hpp>

namespace models {

// The z of the cross product: positive when b turns counter-clockwise from a.
inline double cross2(const glm::dvec2& a, const glm::dvec2& b) {
    return a.x * b.y - a.y * b.x;
}

// Positive for a counter-clockwise outline.
inline double signedArea(std::span<const glm::vec2> p) {
    double a = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const glm::vec2& u = p[i];
        const glm::vec2& v = p[(i + 1) % p.size()];
        a += double(u.x) * v.y - double(v.x) * u.y;
    }
    return a * 0.5;
}

} // namespace models
