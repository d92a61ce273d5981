#pragma once

// The drive axle's gear train as designed: where each gear sits, its teeth,
// and the phase that puts its teeth in its mate's spaces while the window's
// gear train turns them at its rates.

#include "mechanisms/motions/Most103Motion.h"
#include "models/kit/Gears.h"

#include <cmath>

#include <glm/mat4x4.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

namespace models::most103 {

inline const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
constexpr float kAxleX = 363.0f;                  // the axle's axis runs along Z here
inline const glm::vec3 kApex(kAxleX, 0.0f, 0.0f); // where the pinion's axis meets it

// Bevel pair: the train turns the differential by the pair's own 16 : 27. The
// layout stands the pinion 2.5 degrees ahead at rest and the train one degree
// behind, so the teeth carry 5 pinion degrees of play.
inline const gear::Form kBevel{.module = 9.0f, .backlash = 0.35f};
constexpr int kPinionTeeth = mechanisms::kPinionTeeth, kRingTeeth = mechanisms::kRingGearTeeth;
constexpr float kBevelFace = 40.0f;
inline const float kPinionCone = glm::degrees(std::atan2(float(kPinionTeeth), float(kRingTeeth)));

// Differential: two spiders on the cross pin between the side gears.
inline const gear::Form kSpider{.module = 5.0f, .backlash = 0.1f};
constexpr int kSpiderTeeth = 11, kSideTeeth = 18;
constexpr float kSpiderFace = 16.0f;
inline const float kSpiderCone = glm::degrees(std::atan2(float(kSpiderTeeth), float(kSideTeeth)));
inline const glm::vec3 kCrossCentre(kAxleX, 0.0f, -20.0f);
// The pin lies across the start view, so the windows between its bosses face it.
constexpr float kPinAngle = 135.0f;
inline const glm::vec3 kPin(std::cos(glm::radians(kPinAngle)), std::sin(glm::radians(kPinAngle)),
                            0.0f);

// Wheel-side reduction: sun 14, planets 10, ring 34 give the carrier 14 / 48
// of the sun and the planet 14 / 10 of the sun against the carrier, the rates
// the train turns them by; the module makes the layout's planet radius. The proxy draws the second
// planet as a shifted copy of the first, which meshes only when sun and planet are both even (or
// both odd). A 25 degree pressure angle keeps the sun's tips off the small planet's flanks below
// its base circle; the ring's teeth are short for the same reason.
constexpr int kSunTeeth = mechanisms::kSunTeeth, kPlanetTeeth = mechanisms::kPlanetTeeth,
              kWheelRingTeeth = mechanisms::kWheelRingTeeth;
constexpr float kPlanetZ0 = -672.0f, kPlanetZ1 = -628.0f;
constexpr float kPlanetMid = 0.5f * (kPlanetZ0 + kPlanetZ1);

// Every gear's frame (its +Z axis about its origin, world at rest) and phase.
struct Train {
    glm::mat4 pinion, ring;           // bevels, apex at the origin
    glm::mat4 spiders[2], sides[2];   // differential bevels about the cross centre
    glm::mat4 sun, planet, wheelRing; // spur gears about their axes at mid-face
    float ringPhase, spiderPhase[2], sidePhase[2], planetPhase, wheelRingPhase;
    gear::Form sunForm, planetForm, wheelRingForm;
    glm::vec3 planetCentre, twinCentre; // where the layout stands the planets' axes
};

// Worked out once, from the window's own scene tree and gear train.
const Train& train();

} // namespace models::most103
