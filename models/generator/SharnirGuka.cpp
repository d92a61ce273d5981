// Hooke's joint: the driving yoke turns about X and holds the cross's Z
// trunnions; the driven yoke holds its Y trunnions and swings about Y by the
// joint angle.
//
// The window only approximates the cross's true motion: its pivot leads the
// driving yoke by one clock step (up to 3 degrees at full speed), and its
// rocking rule tilts it up to 8.3 degrees off the driven yoke's bores (at a
// joint angle of 35). The bores are opened up so the bearing cups stay free.

#include "models/generator/Common.h"
#include "models/generator/Designs.h"

namespace models {

namespace {

const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
const float kArm = 50.0f; // trunnion shoulders to the yoke ears
const float kCup = 16.0f; // bearing cup radius
// Bores: the cup swings 3.3 mm round the driving yoke's and up to 9.3 mm
// round the driven yoke's (with the tilt's wider section) at the ears' faces.
const float kDrivingBore = 20.0f, kDrivenBore = 26.0f;
const float kEarWall = 9.0f;

Mesh cross() {
    Mesh m;
    m.append(beveledBox({-19, -19, -19}, {19, 19, 19}, 6));
    for (const glm::vec3& a : {Y, -Y, Z, -Z}) {
        m.append(pin(a * 15.0f, a * (kArm + 10.0f), 11));
        // Needle-bearing cup with its seal lip.
        m.append(tubeBetween(a * 36.0f, a * (kArm + 11.0f), kCup, 11.2f));
        m.append(cylinderBetween(a * (kArm + 10.5f), a * (kArm + 12.5f), kCup));
        m.append(torus(12.5f, 2).transform(frameAlong(a * 35.0f, a)));
    }
    m.append(hexPrism(9, 0, 5).transform(frameAlong(glm::normalize(Y + Z) * 22.0f, Y + Z)));
    return m;
}

Mesh drivingYoke() {
    Mesh m;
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
