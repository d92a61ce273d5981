/*
 * Builds small machine elements as meshes from the kit's primitives. Most are shaped along local Z
 * from the origin and then carried into place by a frame along the wanted axis, so their profiles
 * read as (radius, z) pairs. The broken bar and the partial lathe write their own triangles, and
 * there the vertex order decides which way a face looks. The functions keep no state between
 * calls.
 */
#include "models/generator/Common.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

namespace models {

glm::mat4 planeFrame(const glm::vec3& u, const glm::vec3& v, const glm::vec3& w,
                     const glm::vec3& origin) {
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(u, 0.0f);
    m[1] = glm::vec4(v, 0.0f);
    m[2] = glm::vec4(w, 0.0f);
    m[3] = glm::vec4(origin, 1.0f);
    return m;
}

Mesh hexPrism(float flats, float z0, float z1) {
    // The corner radius of a hexagon is its width across flats over the square root of 3: 16
    // across flats gives about 9.24. Corners start at 30 degrees, so one pair of flats faces along
    // X.
    const float r = flats / std::sqrt(3.0f);
    Outline h(6);
    for (int i = 0; i < 6; ++i) {
        const float a = kPi / 3.0f * float(i) + kPi / 6.0f;
        h[i] = r * glm::vec2(std::cos(a), std::sin(a));
    }
    return extrude(h, z0, z1);
}

Mesh bolt(const glm::vec3& seat, const glm::vec3& axis, float diameter, float length) {
    const float head = 0.65f * diameter;
    // A diameter of 10 gives a head 16 across flats and 6.5 high.
    Mesh m = hexPrism(1.6f * diameter, 0.0f, head);
    // A washer face under the head, a little smaller than the flats.
    const glm::vec2 washer[] = {
        {0.0f, -0.2f}, {0.75f * diameter, -0.2f}, {0.75f * diameter, 0.05f}, {0.0f, 0.05f}};
    m.append(lathe(washer, false, 20));
    // The shank starts at -0.1, inside the washer face that reaches down to -0.2, so the two
    // overlap instead of sharing a face.
    m.append(cylinder(0.5f * diameter, -length, -0.1f, 16));
    return m.transform(frameAlong(seat, axis));
}

Mesh nut(const glm::vec3& seat, const glm::vec3& axis, float diameter) {
    Mesh m = hexPrism(1.6f * diameter, 0.0f, 0.8f * diameter);
    return m.transform(frameAlong(seat, axis));
}

Mesh plate(std::span<const glm::vec2> outline, std::span<const Outline> holes, const glm::vec3& u,
           const glm::vec3& v, float w0, float w1, const glm::vec3& origin) {
    // The thickness direction follows from the order of u and v: swapping them turns w round, and
    // w0 and w1 then count the other way. Both should be perpendicular unit vectors, since
    // planeFrame uses them unscaled.
    const glm::vec3 w = glm::normalize(glm::cross(u, v));
    return extrude(outline, holes, w0, w1).transform(planeFrame(u, v, w, origin));
}

Mesh threadRings(const glm::vec3& a, const glm::vec3& b, float radius, float pitch) {
    Mesh m;
    const float len = glm::length(b - a);
    // A length of 44 at pitch 2 gives 22 rings, centred at 1, 3 and so on up to 43. A bar shorter
    // than one pitch still gets one ring.
    const int n = std::max(1, int(len / pitch));
    const glm::mat4 f = frameAlong(a, b - a);
    const Mesh ring = torus(radius, 0.28f * pitch, 0, 8);
    for (int i = 0; i < n; ++i)
        m.append(ring.transformed(f * translate({0, 0, pitch * (float(i) + 0.5f)})));
    return m;
}

Mesh eye(const glm::vec3& center, const glm::vec3& axis, float outerRadius, float innerRadius,
         float length) {
    const glm::vec3 d = glm::normalize(axis) * (0.5f * length);
    return tubeBetween(center - d, center + d, outerRadius, innerRadius);
}

Mesh pin(const glm::vec3& a, const glm::vec3& b, float radius) {
    const float len = glm::length(b - a);
    // The chamfer is capped by the length, so on a short pin the two ends together take at most
    // 0.4 of it and cannot cross.
    const float c = std::min(0.15f * radius, 0.2f * len);
    const glm::vec2 prof[] = {{0.0f, 0.0f},      {radius - c, 0.0f}, {radius, c},
                              {radius, len - c}, {radius - c, len},  {0.0f, len}};
    return lathe(prof, false).transform(frameAlong(a, b - a));
}

Mesh brokenBar(const glm::vec3& a, const glm::vec3& b, float radius) {
    const float len = glm::length(b - a);
    const float wave = 0.5f * radius;
    const int n = std::max(24, segmentsFor(radius));
    std::vector<glm::vec3> start(n), end(n);
    for (int k = 0; k < n; ++k) {
        const float t = 2.0f * kPi * float(k) / float(n);
        const glm::vec2 c = radius * glm::vec2(std::cos(t), std::sin(t));
        start[k] = {c, 0.0f};
        // Two sine periods per turn make two crests and two hollows. With radius 8 the wave is 4,
        // so the rim runs between len - 8 and len; the bar must be longer than its radius to keep
        // the rim above the start.
        end[k] = {c, len - wave + wave * std::sin(2.0f * t)};
    }
    Mesh m;
    const glm::vec3 endCentre(0.0f, 0.0f, len - wave);
    for (int k = 0; k < n; ++k) {
        const int k1 = (k + 1) % n;
        m.addQuad(start[k], start[k1], end[k1], end[k]);
        // The start fan runs against the ring's order and the end fan with it, so the two caps
        // face away from each other.
        m.add(glm::vec3(0.0f), start[k1], start[k]);
        m.add(endCentre, end[k], end[k1]);
    }
    return m.transform(frameAlong(a, b - a));
}

Mesh splitBallHousing(const glm::vec3& centre, const glm::vec3& axis, float ball, float rod) {
    Mesh m;
    const float outer = ball + 8.0f, mouth = rod + 3.0f;
    // This is one half's closed section, with z measured from the split. The bore narrows from
    // ball + 0.3 at the split to ball - 1.2 at z 11, then closes to the rod's mouth at the outer
    // end.
    const glm::vec2 half[] = {{ball + 0.3f, 0}, {outer, 0},  {outer, 20},       {outer - 4, 26},
                              {mouth, 26},      {mouth, 22}, {ball - 1.2f, 11}, {ball - 0.2f, 6}};
    const glm::vec3 along = glm::normalize(axis);
    for (float side : {1.0f, -1.0f})
        m.append(
            lathe(half, true).transform(frameAlong(centre + side * 0.3f * along, side * along)));
    for (float side : {-1.0f, 1.0f}) {
        // The ears begin 4 mm inside the outer radius to merge with the shell. They are laid along
        // world X whatever the axis is.
        const float x0 = outer - 4.0f, x1 = outer + 12.0f;
        // On the negative side the two X bounds swap as well as change sign, which keeps the first
        // corner the lower one.
        m.append(beveledBox(centre + glm::vec3(side > 0 ? x0 : -x1, -8, -10),
                            centre + glm::vec3(side > 0 ? x1 : -x0, 8, 10), 2));
        m.append(bolt(centre + glm::vec3(side * (outer + 4.0f), 8, 0), {0, 1, 0}, 8, 16));
    }
    return m;
}

Mesh lathePart(std::span<const glm::vec2> loopIn, float a0, float a1, int segments) {
    std::vector<glm::vec2> loop(loopIn.begin(), loopIn.end());
    // The shoelace sum gives twice the signed area; just its sign is used, to learn which way the
    // loop runs.
    double area = 0.0;
    float rMax = 0.0f;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const glm::vec2 p = loop[i], q = loop[(i + 1) % loop.size()];
        area += double(p.x) * q.y - double(q.x) * p.y;
        rMax = std::max(rMax, p.x);
    }
    if (area < 0.0)
        std::reverse(loop.begin(), loop.end()); // counter-clockwise in (radius, z)
    const float span = glm::radians(a1 - a0);
    const int full = segments > 0 ? segments : segmentsFor(rMax);
    // The segment count is the full turn's share for this angle: 48 for a full turn gives 12 over
    // 90 degrees, and at least 2 are used. a1 must be greater than a0.
    const int n = std::max(2, int(std::ceil(float(full) * span / (2.0f * kPi))));
    auto at = [&](std::size_t i, int j) {
        const float a = glm::radians(a0) + span * float(j) / float(n);
        return glm::vec3(loop[i].x * std::cos(a), loop[i].x * std::sin(a), loop[i].y);
    };
    Mesh m;
    const std::size_t k = loop.size();
    // Each loop edge, including the one from the last point back to the first, sweeps one quad per
    // angular step. The order relies on the loop having been made counter-clockwise above.
    for (int j = 0; j < n; ++j)
        for (std::size_t i = 0; i < k; ++i)
            m.addQuad(at(i, j), at(i, j + 1), at((i + 1) % k, j + 1), at((i + 1) % k, j));
    // The caps: a loop counter-clockwise in (radius, z) faces back along the turn.
    std::vector<glm::vec2> points;
    // The indices refer to the points filled in here, so the caps read their corners from that
    // list and not from the loop.
    const std::vector<int> tri = triangulate(loop, {}, points);
    auto capPoint = [&](int idx, int j) {
        const float a = glm::radians(a0) + span * float(j) / float(n);
        return glm::vec3(points[idx].x * std::cos(a), points[idx].x * std::sin(a), points[idx].y);
    };
    for (std::size_t t = 0; t + 2 < tri.size(); t += 3) {
        m.add(capPoint(tri[t], 0), capPoint(tri[t + 1], 0), capPoint(tri[t + 2], 0));
        m.add(capPoint(tri[t], n), capPoint(tri[t + 2], n), capPoint(tri[t + 1], n));
    }
    return m;
}

} // namespace models
