#pragma once

// Closed, outward-facing solids in millimetres, and the placements that put
// them where a part needs them. Round solids run along +Z unless said.

#include "models/kit/Mesh.h"

#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace models {

constexpr float kPi = 3.14159265358979323846f;

// --- placements ---
glm::mat4 translate(const glm::vec3& v);
glm::mat4 rotateX(float degrees);
glm::mat4 rotateY(float degrees);
glm::mat4 rotateZ(float degrees);
glm::mat4 scaleBy(const glm::vec3& s);
// A frame at `origin` whose Z runs along `axis`; its X leans toward `xHint`
// (any perpendicular when the hint is parallel or zero).
glm::mat4 frameAlong(const glm::vec3& origin, const glm::vec3& axis,
                     const glm::vec3& xHint = glm::vec3(0.0f));

// Segments for a circle of this radius to look round from a metre away.
int segmentsFor(float radius);

// --- 2D outlines (counter-clockwise) ---
using Outline = std::vector<glm::vec2>;
Outline circle2d(const glm::vec2& center, float radius, int segments = 0);
Outline rect2d(const glm::vec2& min, const glm::vec2& max);
Outline roundedRect2d(const glm::vec2& min, const glm::vec2& max, float radius);
// Convex hull, counter-clockwise.
Outline hull2d(std::span<const glm::vec2> points);
// A lever link: the hull of two end bosses.
Outline link2d(const glm::vec2& a, float ra, const glm::vec2& b, float rb);
// An involute spur-gear outline about the origin.
Outline gearOutline(float module, int teeth, float pressureAngleDeg = 20.0f);
// Triangulates an outline with holes; returns corner triples of the merged
// point list `points` (outline, then holes), counter-clockwise.
std::vector<int> triangulate(std::span<const glm::vec2> outline, std::span<const Outline> holes,
                             std::vector<glm::vec2>& points);

// --- solids ---
Mesh box(const glm::vec3& min, const glm::vec3& max);
Mesh boxCentered(const glm::vec3& center, const glm::vec3& size);
// A box with its twelve edges chamfered by `bevel`.
Mesh beveledBox(const glm::vec3& min, const glm::vec3& max, float bevel);
Mesh convexHull(std::span<const glm::vec3> points);

Mesh cylinder(float radius, float z0, float z1, int segments = 0);
Mesh cylinderBetween(const glm::vec3& a, const glm::vec3& b, float radius, int segments = 0);
Mesh tube(float outerRadius, float innerRadius, float z0, float z1, int segments = 0);
Mesh tubeBetween(const glm::vec3& a, const glm::vec3& b, float outerRadius, float innerRadius,
                 int segments = 0);
// A cone when one radius is 0.
Mesh frustum(float r0, float r1, float z0, float z1, int segments = 0);
Mesh torus(float majorRadius, float minorRadius, int majorSegments = 0, int minorSegments = 0);
Mesh sphere(const glm::vec3& center, float radius, int segments = 0);
// Revolves a (radius, z) profile about Z. An open profile starts and ends on
// the axis; a closed one is a loop. Either winding.
Mesh lathe(std::span<const glm::vec2> profile, bool closedLoop, int segments = 0);
// Extrudes an outline with holes from z0 to z1.
Mesh extrude(std::span<const glm::vec2> outline, std::span<const Outline> holes, float z0,
             float z1);
inline Mesh extrude(std::span<const glm::vec2> outline, float z0, float z1) {
    return extrude(outline, {}, z0, z1);
}
// Joins two outlines with the same point count that run counter-clockwise
// round the origin with growing angle (star-shaped), with an optional bore.
Mesh starLoft(std::span<const glm::vec2> bottom, float z0, std::span<const glm::vec2> top, float z1,
              float boreRadius = 0.0f);
// Spur gear from z0 to z1 about Z.
Mesh spurGear(float module, int teeth, float z0, float z1, float boreRadius = 0.0f);
// A coil spring of round wire along +Z from z = 0 to `length`, with flat ends.
Mesh helicalSpring(float coilRadius, float wireRadius, float length, float turns,
                   int segmentsPerTurn = 36, int wireSegments = 12);
// A hollow bellows along +Z with `folds` convolutions, wall `wall` thick.
Mesh bellows(float innerRadius, float outerRadius, float length, int folds, float wall,
             int segments = 0);
// A round bar of this radius along a path of points (no sharp corners), capped.
Mesh sweepCircle(std::span<const glm::vec3> path, float radius, int segments = 0);
// A polyline with its inner corners rounded off by arcs of `bendRadius`.
std::vector<glm::vec3> roundedPath(std::span<const glm::vec3> corners, float bendRadius,
                                   int segmentsPerBend = 8);

} // namespace models
