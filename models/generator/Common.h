#pragma once

// Small machine elements the parts share: fasteners, bosses, clevises,
// plates laid in any plane.

#include "models/kit/Shapes.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace models {

// A frame whose X, Y, Z run along u, v, w from `origin`: lay a 2D outline in
// any plane. A left-handed choice is fine, the mesh turns its faces back out.
glm::mat4 planeFrame(const glm::vec3& u, const glm::vec3& v, const glm::vec3& w,
                     const glm::vec3& origin = glm::vec3(0.0f));

// Hexagon prism along Z, `flats` across flats.
Mesh hexPrism(float flats, float z0, float z1);
// A hex-head bolt whose head sits on `seat`, shank toward -axis for `length`.
Mesh bolt(const glm::vec3& seat, const glm::vec3& axis, float diameter, float length);
// A hex nut whose face sits on `seat`, growing toward +axis.
Mesh nut(const glm::vec3& seat, const glm::vec3& axis, float diameter);
// A plate: `outline` (with holes) in the plane of u, v, thick along w from w0 to w1.
Mesh plate(std::span<const glm::vec2> outline, std::span<const Outline> holes, const glm::vec3& u,
           const glm::vec3& v, float w0, float w1, const glm::vec3& origin = glm::vec3(0.0f));
// Threads suggested by rings along a round bar from a to b.
Mesh threadRings(const glm::vec3& a, const glm::vec3& b, float radius, float pitch);
// A hollow eye (tube) of this length centred on `center` along `axis`.
Mesh eye(const glm::vec3& center, const glm::vec3& axis, float outerRadius, float innerRadius,
         float length);
// A round bar with both ends rounded off by a chamfer.
Mesh pin(const glm::vec3& a, const glm::vec3& b, float radius);
// A round bar from a to b that ends at b in a drawing's break: the end face
// a saddle, so the bar reads as running on beyond what is shown.
Mesh brokenBar(const glm::vec3& a, const glm::vec3& b, float radius);
// A split housing round a ball of `ball` radius at `centre`, through which a
// rod of `rod` radius runs along `axis`, its way flared for a turn of a few
// degrees; the halves stand 0.3 mm off the split, clamped by ears and bolts
// along X. Its outer radius is ball + 8.
Mesh splitBallHousing(const glm::vec3& centre, const glm::vec3& axis, float ball, float rod);
// A closed (radius, z) loop revolved about Z from angle a0 to a1 (degrees,
// counter-clockwise from +X), capped flat at both ends: a shell with a window.
Mesh lathePart(std::span<const glm::vec2> loop, float a0, float a1, int segments = 0);

} // namespace models
