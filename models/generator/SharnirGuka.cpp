// Hooke's joint: the driving yoke turns about X and holds the cross's Z
// trunnions; the driven yoke holds its Y trunnions and swings about Y by the
// joint angle.
//
// The window only approximates the cross's true motion: its pivot leads the
// driving yoke by one clock step (up to 3 degrees at full speed), and its
// rocking rule tilts it up to 8.3 degrees off the driven yoke's bores (at a
// joint angle of 35). The bearing cups are pressed into the yokes' bores, as
// on a real joint, and the tilt is taken inside them: each cup is bored wide
// enough round its trunnion, and a dust shield on the trunnion covers its
// mouth.

#include "models/generator/Common.h"
#include "models/generator/Designs.h"

namespace models {

namespace {

const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
const float kArm = 50.0f; // trunnion shoulders to the yoke ears
const float kTrunnion = 11.0f, kTrunnionEnd = kArm + 8.0f;
// Cups: outer radius (the ear's bore) and bore round the trunnion. A trunnion
// tilted 3.3 deg reaches 14.5 mm off its cup's axis at its end, one tilted
// 8.3 deg 19.3 mm.
const float kDrivingBore = 20.0f, kDrivingCupBore = 16.0f;
const float kDrivenBore = 24.0f, kDrivenCupBore = 19.6f;
const float kCupMouth = 36.0f;
const float kEarWall = 9.0f;

Mesh cross() {
    Mesh m;
    m.append(beveledBox({-19, -19, -19}, {19, 19, 19}, 6));
    for (const glm::vec3& a : {Y, -Y, Z, -Z}) {
        m.append(pin(a * 15.0f, a * kTrunnionEnd, kTrunnion));
        // Dust shield over the cup's mouth, clear of it at the full tilt.
        const float shield = std::abs(a.y) > 0.0f ? 18.0f : 15.0f;
        m.append(cylinderBetween(a * 30.25f, a * 31.75f, shield));
    }
    m.append(hexPrism(9, 0, 5).transform(frameAlong(glm::normalize(Y + Z) * 22.0f, Y + Z)));
    return m;
}

// A needle-bearing cup pressed into a yoke's bore on axis `a`, closed at
// its outer end.
Mesh cup(const glm::vec3& a, float outer, float bore) {
    Mesh m;
    m.append(tubeBetween(a * kCupMouth, a * (kArm + 11.0f), outer, bore));
    m.append(cylinderBetween(a * (kArm + 10.5f), a * (kArm + 12.5f), outer));
    return m;
}

Mesh drivingYoke() {
    Mesh m;
    for (const glm::vec3& a : {Z, -Z})
        m.append(cup(a, kDrivingBore, kDrivingCupBore));
    // Ears on the Z trunnions: the plates lie in X-Y, stacked along Z.
    for (float s : {1.0f, -1.0f}) {
        const Outline lug = link2d({0, 0}, kDrivingBore + kEarWall, {-70, 0}, 34);
        const Outline hole[] = {circle2d({0, 0}, kDrivingBore)};
        m.append(extrude(lug, hole, s > 0 ? kArm : -kArm - 13, s > 0 ? kArm + 13 : -kArm));
    }
    // Hub bridging the ears (set back so the driven yoke's ears clear it at
    // 35 degrees), and the flange.
    m.append(beveledBox({-100, -34, -kArm - 12}, {-68, 34, kArm + 12}, 6));
    m.append(cylinderBetween({-140, 0, 0}, {-95, 0, 0}, 40));
    const glm::vec2 flange[] = {{0, -156}, {88, -156}, {90, -154}, {90, -140}, {0, -140}};
    m.append(lathe(flange, false).transform(frameAlong({0, 0, 0}, X, Y)));
    for (int i = 0; i < 8; ++i) {
        const float t = glm::radians(22.5f + 45.0f * float(i));
        m.append(bolt({-140, 72 * std::cos(t), 72 * std::sin(t)}, X, 10, 24));
    }
    m.append(cylinderBetween({-162, 0, 0}, {-155, 0, 0}, 30)); // centring spigot
    return m;
}

Mesh drivenYoke() {
    Mesh m;
    for (const glm::vec3& a : {Y, -Y})
        m.append(cup(a, kDrivenBore, kDrivenCupBore));
    // Ears on the Y trunnions: plates in X-Z, stacked along Y.
    for (float s : {1.0f, -1.0f}) {
        const Outline lug = link2d({0, 0}, kDrivenBore + kEarWall, {70, 0}, 34);
        const Outline hole[] = {circle2d({0, 0}, kDrivenBore)};
        // u = X, v = Z: w = X x Z = -Y.
        m.append(plate(lug, hole, X, Z, s > 0 ? -kArm - 13 : kArm, s > 0 ? -kArm : kArm + 13));
    }
    m.append(beveledBox({62, -kArm - 12, -34}, {100, kArm + 12, 34}, 6));
    m.append(cylinderBetween({95, 0, 0}, {150, 0, 0}, 38));
    // Splined sleeve and its shaft.
    const glm::mat4 along = frameAlong({0, 0, 0}, X, Y);
    m.append(spurGear(2.5f, 24, 148, 260, 0).transform(along));
    m.append(cylinder(26, 258, 330).transform(along));
    m.append(torus(27, 3).transform(frameAlong({210, 0, 0}, X)));
    return m;
}

} // namespace

std::vector<PartModel> designSharnirGuka() {
    std::vector<PartModel> parts;
    parts.push_back({"FlanM_VilkaKV.stl", drivingYoke()});
    parts.push_back({"VilkaKV.stl", drivenYoke()});
    parts.push_back({"KrestovinaKV.stl", cross()});
    return parts;
}

} // namespace models
