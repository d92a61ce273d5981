/*
 * Builds the sheath's end as one mesh by placing boot, clamp band, fitting, nuts and crimp at
 * distances along the cable axis, then sweeping the sheath through the route points. The axis must
 * have unit length, or those distances would not be in mm. A broken sheath also needs at least one
 * route point to give its last straight a direction.
 */
#include "models/generator/CableSheath.h"

#include "models/generator/Common.h"

namespace models {

Mesh sheathEnd(const SheathEnd& c) {
    Mesh m;
    const glm::mat4 frame = frameAlong(c.ball, c.axis);
    auto along = [&](float s) { return c.ball + c.axis * s; };
    const float wall = 2.0f;
    m.append(bellows(c.bootBore + wall, c.bootOuter, c.bootTo - c.bootFrom, 4, wall)
                 .transform(frame * translate({0, 0, c.bootFrom})));
    // The boot's clamp band, the fitting with its thread and two nuts.
    m.append(frustum(c.bootOuter - 1.0f, c.fittingRadius + 2.0f, c.bootTo - 2.0f, c.bootTo + 8.0f)
                 .transform(frame));
    m.append(cylinder(c.fittingRadius, c.bootTo, c.fittingTo).transform(frame));
    m.append(
        threadRings(along(c.bracketAt - 22.0f), along(c.bracketAt + 22.0f), c.fittingRadius, 2.0f));
    // The nuts' faces stand 2.7 either side of the mid-plane and grow away from it, leaving a gap
    // of 5.4 for the bracket.
    m.append(nut(along(c.bracketAt + 2.7f), c.axis, 1.6f * c.fittingRadius));
    m.append(nut(along(c.bracketAt - 2.7f), -c.axis, 1.6f * c.fittingRadius));
    // The sheath's crimped end, then the sheath itself.
    const float sheath = 0.8f * c.fittingRadius;
    const glm::vec2 crimp[] = {
        {0, 0}, {c.fittingRadius + 1.0f, 0}, {c.fittingRadius + 1.0f, 10}, {sheath, 16}, {0, 16}};
    m.append(lathe(crimp, false).transform(frameAlong(along(c.fittingTo - 1.0f), c.axis)));
    // The path starts inside the crimp, which spans fittingTo - 1 to fittingTo + 15, so no gap
    // shows at the joint.
    std::vector<glm::vec3> corners{along(c.fittingTo + 10.0f)};
    corners.insert(corners.end(), c.route.begin(), c.route.end());
    if (!c.broken) {
        m.append(sweepCircle(roundedPath(corners, 160.0f, 10), sheath, 16));
        return m;
    }
    // Swept round its bends, its last straight broken off.
    const glm::vec3 end = corners.back();
    // The sweep stops halfway along the last straight and the broken bar covers the rest. With
    // only two corners there is no bend to sweep, and the bar makes up the whole sheath.
    if (corners.size() > 2) {
        const glm::vec3 last = corners[corners.size() - 2];
        corners.back() = last + 0.5f * (end - last);
        m.append(sweepCircle(roundedPath(corners, 160.0f, 10), sheath, 16));
    }
    const glm::vec3 from = corners.size() > 2 ? corners.back() : corners.front();
    // Starting half a radius early makes the bar overlap the swept part.
    m.append(brokenBar(from - 0.5f * glm::normalize(end - from), end, sheath));
    return m;
}

} // namespace models
