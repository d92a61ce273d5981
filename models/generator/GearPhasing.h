#pragma once

// Phasing meshing gears: given one gear's teeth, where its mate's first tooth
// (or space) must stand so that the teeth interleave at the pitch point when
// the window's motion has brought both to a chosen pose.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace models {

// A gear as designed: its frame (the gear's +Z axis about its origin, in world
// coordinates at rest), its tooth count, where tooth (or space) 0 stands, and
// how it sits at the pose the teeth are phased for: `posed` carries a world
// point at rest to where the motion has taken it.
struct PlacedGear {
    glm::mat4 frame{1.0f};
    int teeth = 0;
    float phaseDeg = 0.0f;
    bool internal = false; // an internal gear's phase names a space, not a tooth
    glm::mat4 posed{1.0f};
};

// The phase for `mate` that puts one of its spaces opposite a tooth of
// `driver` at the pitch point. `pitchPoint` is given at rest and carried to the pose by
// `pitchPosed` (the planet's pitch point rides on the carrier).
float matingPhase(const PlacedGear& driver, const PlacedGear& mate, const glm::vec3& pitchPoint,
                  const glm::mat4& pitchPosed = glm::mat4(1.0f));

} // namespace models
