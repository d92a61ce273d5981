// Support of the rod drive: the rod runs along X through a spherical bushing
// held by the two housing halves on the frame bracket; selection twists the
// rod about X, engagement slides it along X, stretching the small boots.

#include "models/generator/Common.h"
#include "models/generator/Designs.h"

namespace models {

namespace {

const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
const glm::mat4 kAlongX = frameAlong({0, 0, 0}, X, Y);
const float kRod = 13.0f;

Mesh rod() {
    Mesh m;
    const glm::vec2 bar[] = {{0, -300}, {kRod - 1.5f, -300}, {kRod, -298.5f}, {kRod, 250}, {0, 250}};
    m.append(lathe(bar, false).transform(kAlongX));
    // A flat on the rod's end for the spanner, a stop collar.
    m.append(hexPrism(30, -300, -270).transform(kAlongX));
    m.append(cylinder(19, -196, -188).transform(kAlongX));
    return m;
}

Mesh clampedJoint() {
    Mesh m;
    // Split clamp collar round the rod's end with two bolts across the slit.
    m.append(tube(27, kRod + 0.3f, 215, 265).transform(kAlongX));
    m.append(beveledBox({222, 20, -16}, {258, 46, 16}, 3));
    for (float x : {230.0f, 250.0f})
        m.append(bolt({x, 33, 16}, Z, 10, 32));
    // The joint's fork with its cross pin.
    for (float s : {1.0f, -1.0f}) {
        const Outline ear = link2d({265, 0}, 26, {315, 0}, 18);
        const Outline hole[] = {circle2d({315, 0}, 8.5f)};
        m.append(plate(ear, hole, X, Y, s > 0 ? 14 : -24, s > 0 ? 24 : -14));
    }
    m.append(pin({315, 0, -30}, {315, 0, 30}, 8.3f));
    m.append(eye({315, 0, 0}, Z, 16, 8.6f, 26));
    m.append(cylinderBetween({315, 0, 0}, {380, 0, 0}, 11));
    return m;
}

Mesh housingHalves() {
    Mesh m;
    // One half, as a (radius, x) loop: end bore, round shell, flange.
    const glm::vec2 half[] = {{21, -44}, {32, -44}, {47, -30}, {47, -6}, {72, -6}, {72, -0.2f},
                              {37, -0.2f}, {37, -18}, {30, -30}, {21, -34}};
    const Mesh a = lathe(half, true).transform(kAlongX);
    m.append(a);
    m.append(a.transformed(scaleBy({-1, 1, 1})));
    for (int i = 0; i < 6; ++i) {
        const float t = glm::radians(30.0f + 60.0f * float(i));
        const glm::vec3 at(0, 60 * std::cos(t), 60 * std::sin(t));
        m.append(bolt(at + glm::vec3(6, 0, 0), X, 8, 24));
        m.append(nut(at - glm::vec3(16.2f, 0, 0), -X, 8));
    }
    // Grease nipple on top.
    m.append(hexPrism(10, 0, 5).transform(frameAlong({-20, 45, 0}, Y)));
    m.append(sphere({-20, 55, 0}, 3.5f));
    return m;
}

Mesh sphericalBushing() {
    Mesh m;
    std::vector<glm::vec2> prof;
    const float r = 36.0f;
    for (int i = 0; i <= 16; ++i) {
        const float x = -22.0f + 44.0f * float(i) / 16.0f;
        prof.emplace_back(std::sqrt(r * r - x * x), x);
    }
    prof.emplace_back(kRod + 0.4f, 22.0f);
    prof.emplace_back(kRod + 0.4f, -22.0f);
    m.append(lathe(prof, true).transform(kAlongX));
    return m;
}

Mesh largeBellows() {
    // It rides rigidly with the rod 19 mm each way: its open end stands off
    // the housing's end (x = 44) by more than that.
    Mesh m = bellows(16, 34, 94, 5, 2.2f).transform(translate({0, 0, 68}));
    m.append(tube(22, kRod + 0.3f, 160, 176));
    return m.transform(kAlongX);
}

Mesh smallBoots() {
    // The boots stretch with the stroke but the rod slides 19 mm: their outer
    // end is a sleeve the rod runs in, a wiper, not a clamp.
    Mesh m = bellows(15, 27, 100, 5, 2.0f).transform(translate({0, 0, -148}));
    m.append(tube(19, kRod + 0.3f, -160, -146));
    m.append(tube(14.6f, kRod + 0.3f, -147, -128));
    // The wiper's garter spring; nothing reaches past x = -160, where the
    // rod's stop collar comes at the stretched end.
    m.append(torus(19.0f, 1.6f).transform(translate({0, 0, -153})));
    return m.transform(kAlongX);
}

Mesh frameBracket() {
    Mesh m;
    // A plate against the flange with the shell through it, down to a foot.
    std::vector<glm::vec2> pts = circle2d({0, 0}, 84);
    for (const glm::vec2 c : {glm::vec2(-110, -170), glm::vec2(110, -170)})
        pts.push_back(c);
    const Outline outline = hull2d(pts);
    const Outline hole[] = {circle2d({0, 0}, 48)};
    m.append(plate(outline, hole, Z, Y, -20, -6)); // w = Z x Y = -X: X from 6 to 20
    m.append(beveledBox({-60, -185, -120}, {60, -170, 120}, 3));
    for (float z : {-60.0f, 60.0f}) {
        const Outline g = {{0, 0}, {50, 0}, {0, 90}};
        m.append(plate(g, {}, X, Y, z - 5, z + 5, {19.5f, -170.5f, 0}));
        m.append(plate(g, {}, -X, Y, -z - 5, -z + 5, {6.5f, -170.5f, 0}));
    }
    for (float x : {-40.0f, 40.0f})
        for (float z : {-95.0f, 95.0f})
            m.append(bolt({x, -170, z}, Y, 12, 20));
    return m;
}

} // namespace

std::vector<PartModel> designOpora() {
    std::vector<PartModel> parts;
    parts.push_back({"1703040.STL", rod()});
    parts.push_back({"1703Sharnir.STL", clampedJoint()});
    parts.push_back({"1703038_037.STL", housingHalves()});
    parts.push_back({"1703644.STL", largeBellows()});
    parts.push_back({"1703645.STL", smallBoots()});
    parts.push_back({"1703647.STL", frameBracket()});
    parts.push_back({"1703039.STL", sphericalBushing()});
    return parts;
}

} // namespace models
