#include "models/generator/GearPhasing.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace models {

namespace {

// Angle of a point about the frame's Z axis, degrees.
float angleIn(const glm::mat4& frame, const glm::vec3& world) {
    const glm::vec3 q = glm::vec3(glm::inverse(frame) * glm::vec4(world, 1.0f));
    return glm::degrees(std::atan2(q.y, q.x));
}

float distanceToAxis(const glm::mat4& frame, const glm::vec3& p) {
    const glm::vec3 c(frame[3]);
    const glm::vec3 z = glm::normalize(glm::vec3(frame[2]));
    const glm::vec3 d = p - c;
    return glm::length(d - z * glm::dot(d, z));
}

} // namespace

float matingPhase(const PlacedGear& driver, const PlacedGear& mate, const glm::vec3& pitchPoint,
                  const glm::mat4& pitchPosed) {
    const glm::vec3 p(pitchPosed * glm::vec4(pitchPoint, 1.0f));
    const glm::mat4 a = driver.posed * driver.frame;
    const glm::mat4 b = mate.posed * mate.frame;

    // The driver's tooth nearest the pitch point, as an angle past it.
    const float pitchA = 360.0f / float(driver.teeth);
    const float ahead = std::remainder(driver.phaseDeg - angleIn(a, p), pitchA);
    // That tooth stands an arc `ahead * ra` along the driver's turning direction.
    const glm::vec3 za = glm::normalize(glm::vec3(a[2]));
    const glm::vec3 along = glm::normalize(glm::cross(za, p - glm::vec3(a[3])));
    const float arc = glm::radians(ahead) * distanceToAxis(a, p);

    // The mate's space must stand the same arc along the same tangent.
    const glm::vec3 zb = glm::normalize(glm::vec3(b[2]));
    const float sense = glm::dot(glm::cross(zb, p - glm::vec3(b[3])), along) > 0.0f ? 1.0f : -1.0f;
    const float space = angleIn(b, p) + sense * glm::degrees(arc / distanceToAxis(b, p));
    return mate.internal ? space : space + 180.0f / float(mate.teeth);
}

} // namespace models
