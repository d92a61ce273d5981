#pragma once

// The fixed end of a shift cable's sheath, where the cable leaves its joint:
// the cable end's crimped sleeve slides into a rubber boot on the sheath's end
// fitting; the fitting is clamped in an anchor bracket by two nuts, and the
// sheath runs on from the fitting.

#include "models/kit/Mesh.h"

#include <vector>

#include <glm/vec3.hpp>

namespace models {

// Lengths in mm along the cable from the joint's ball.
struct SheathEnd {
    glm::vec3 ball;
    glm::vec3 axis;
    float bootFrom, bootTo;    // the boot's mouth and its clamp on the fitting
    float bootBore, bootOuter; // the boot's bore clears the sleeve's travel
    float fittingTo;           // the fitting's end, where the sheath starts
    float bracketAt;           // mid-plane of the anchor bracket
    float fittingRadius;
    std::vector<glm::vec3> route; // the sheath's way on from the fitting
    // The sheath ends at the route's last point in a drawing's break (a stub
    // of the cable), rather than running on out of the view.
    bool broken = false;
};

// Boot, fitting with its thread and nuts, and the sheath; the bracket is the
// carrier's own.
Mesh sheathEnd(const SheathEnd& c);

} // namespace models
