#pragma once

// Involute gears that mesh: spur and internal gears and straight bevel gears,
// each with its backlash and the angle of its first tooth, so a designer can
// phase one gear's teeth into its mate's spaces. Round gears run along +Z.

#include "models/kit/Mesh.h"

#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace models::gear {

struct Form {
    float module = 1.0f;
    // Circular backlash taken off this gear's teeth at the pitch circle, in
    // modules (an internal gear widens its spaces by it instead).
    float backlash = 0.0f;
    float addendum = 1.0f;  // in modules
    float dedendum = 1.25f; // in modules
    float pressureAngleDeg = 20.0f;
};

// One ring of points round the Z axis by growing angle.
using Ring = std::vector<glm::vec3>;

// The outline of an external gear at height z: tooth 0 centred at `phaseDeg`
// (counter-clockwise from +X).
Ring spurRing(const Form& form, int teeth, float z, float phaseDeg = 0.0f);
// The toothed inside of an internal gear at height z: space 0 centred at
// `phaseDeg`.
Ring internalRing(const Form& form, int teeth, float z, float phaseDeg = 0.0f);
// The same ring at another radius: each point moved along its own radial
// line, at height z (bores and rims that follow a toothed ring).
Ring atRadius(std::span<const glm::vec3> ring, float radius, float z);
// The points of a ring whose angle lies in [a0, a1] degrees (0 <= a0 < a1 <= 360),
// with points added on both limits: an open sector for `loft`.
Ring sector(std::span<const glm::vec3> ring, float a0Deg, float a1Deg);

// A solid between two rings with the same number of points, `bottom` below
// `top`, walled inside by `bottomInner`/`topInner` (same count, same angles),
// or closed to the axis when they are empty. An open sector (a cut-away) runs
// from the rings' first point to their last and is capped flat at both ends.
Mesh loft(std::span<const glm::vec3> bottom, std::span<const glm::vec3> top,
          std::span<const glm::vec3> bottomInner = {}, std::span<const glm::vec3> topInner = {},
          bool openSector = false);

Mesh spur(const Form& form, int teeth, float z0, float z1, float boreRadius, float phaseDeg);
// An internal gear from z0 to z1 inside a rim of `outerRadius`, kept only from
// a0 to a1 (degrees) when that is less than a full turn.
Mesh internal(const Form& form, int teeth, float outerRadius, float z0, float z1, float phaseDeg,
              float a0Deg = 0.0f, float a1Deg = 360.0f);

// A straight bevel gear about +Z with its cone apex at the origin and its teeth
// toward +Z. At the heel (the back cone) each tooth is that of a spur gear of
// teeth / cos(pitch angle); every tooth line runs to the apex over `faceWidth`.
struct Bevel {
    float pitchAngleDeg;
    float faceWidth;
    float boreRadius = 0.0f;
    float phaseDeg = 0.0f;
};
Mesh bevel(const Form& form, int teeth, const Bevel& shape);

// Pitch radius of a spur gear, or of a bevel gear at its heel.
float pitchRadius(const Form& form, int teeth);
// Distance along the axis from a bevel gear's apex to its heel pitch circle.
float heelDistance(const Form& form, int teeth, float pitchAngleDeg);

} // namespace models::gear
