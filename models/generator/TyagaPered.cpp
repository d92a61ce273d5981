// Front of the rod drive: the driver's lever on a ball pivot at the origin
// (pitch about X selects, roll about Z engages), the shaft hanging 95 mm
// under the pivot, the bushing at the rod's end, the rod hinged in its
// bracket and reaching back to the bushing.

#include "models/generator/Common.h"
#include "models/generator/Designs.h"

namespace models {

namespace {

const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
const glm::vec3 kShaft(0.0f, -95.0f, 0.0f);
const glm::vec3 kBushing(135.0f, -57.0f, 0.0f);
const glm::vec3 kHinge(159.5f, -38.5f, 240.0f);
const glm::vec3 kRodEnd = kBushing + glm::vec3(0, 0, 12);

Mesh support() {
    Mesh m;
    // Ball cup round the pivot with its floor flange.
    const glm::vec2 cup[] = {{27, -38}, {54, -38}, {54, -6}, {47, 16}, {35, 27}, {28, 27}, {25, 12}};
    m.append(lathe(cup, true).transform(frameAlong({0, 0, 0}, Y)));
    const Outline flange = roundedRect2d({-80, -80}, {80, 80}, 12);
    const Outline hole[] = {circle2d({0, 0}, 42)};
    m.append(plate(flange, hole, X, Z, 38, 46)); // w = -Y: Y from -46 to -38
    for (float x : {-62.0f, 62.0f})
        for (float z : {-62.0f, 62.0f})
            m.append(bolt({x, -38, z}, Y, 10, 14));
    // Ribs between flange and cup.
    for (int i = 0; i < 4; ++i) {
        const Outline rib = {{0, 0}, {26, 0}, {0, 30}};
        m.append(plate(rib, {}, X, Y, -3, 3, {52, -38.5f, 0}).transform(rotateY(45.0f + 90.0f * float(i))));
    }
    // Retaining ring over the ball.
    m.append(torus(30, 3).transform(frameAlong({0, 26, 0}, Y)));
    return m;
}

Mesh driversLever() {
    Mesh m;
    m.append(sphere({0, 0, 0}, 24));
    // The rod up to the knob, cranked back toward the driver.
    const glm::vec3 corners[] = {{0, 10, 0}, {0, 260, 0}, {0, 430, -70}, {0, 480, -78}};
    m.append(sweepCircle(roundedPath(corners, 120, 12), 10));
    const glm::vec2 knob[] = {{0, -8}, {13, -8}, {22, 8}, {27, 26}, {24, 42}, {14, 52}, {0, 54}};
    m.append(lathe(knob, false).transform(frameAlong({0, 470, -77}, glm::vec3(0, 50, -8))));
    m.append(cylinderBetween({0, 200, 0}, {0, 215, 0}, 13)); // collar
    // Lower arm with the eye the shaft slides in.
    m.append(beveledBox({-9, -86, -8}, {9, -10, 8}, 2));
    m.append(eye(kShaft, X, 17, 10.6f, 34));
    return m;
}

Mesh shaft() {
    Mesh m;
    m.append(pin({-70, -95, 0}, {112, -95, 0}, 10));
    m.append(cylinderBetween({-52, -95, 0}, {-44, -95, 0}, 15)); // stop collar
    // Crank up to the bushing's cross pin.
    m.append(beveledBox({100, -101, -7}, {122, -57, 7}, 2));
    m.append(eye(kBushing, X, 10, 4.5f, 10).transform(translate({-8, 0, 0})));
    return m;
}

Mesh bushing() {
    Mesh m;
    const glm::vec3 axis = glm::normalize(kHinge - kRodEnd);
    m.append(tubeBetween(kRodEnd - axis * 4.0f, kRodEnd + axis * 70.0f, 19, 11.5f));
    m.append(torus(19, 2.5f).transform(frameAlong(kRodEnd + axis * 66.0f, axis)));
    // Clamp lugs and their bolt.
    m.append(beveledBox({kRodEnd.x + 14, kRodEnd.y - 6, kRodEnd.z + 34}, {kRodEnd.x + 30, kRodEnd.y + 6, kRodEnd.z + 60}, 2));
    m.append(bolt({kRodEnd.x + 22, kRodEnd.y + 6, kRodEnd.z + 47}, Y, 8, 16));
    // The cross pin the shaft's crank holds.
    m.append(pin(kBushing - glm::vec3(16, 0, 0), kBushing + glm::vec3(4, 0, 0), 4.4f));
    m.append(beveledBox(kBushing + glm::vec3(-5, -7, -2), kBushing + glm::vec3(5, 7, 14), 1.5f));
    return m;
}

Mesh rod() {
    Mesh m;
    const glm::vec3 axis = glm::normalize(kRodEnd - kHinge);
    m.append(eye(kHinge, Y, 17, 8.2f, 20));
    m.append(cylinderBetween(kHinge + axis * 15.0f, kRodEnd + axis * 2.0f, 11));
    m.append(threadRings(kRodEnd - axis * 80.0f, kRodEnd - axis * 20.0f, 11, 3));
    m.append(hexPrism(26, 0, 12).transform(frameAlong(kRodEnd - axis * 95.0f, axis)));
    return m;
}

Mesh bracket() {
    Mesh m;
    // Base plate behind the hinge, two cheeks round the rod's eye.
    m.append(beveledBox(kHinge + glm::vec3(-45, -50, 30), kHinge + glm::vec3(45, 40, 42), 3));
    for (float y0 : {10.5f, -22.5f}) {
        const Outline cheek = link2d({0, 0}, 18, {30, 0}, 22);
        const Outline hole[] = {circle2d({0, 0}, 8.2f)};
        m.append(plate(cheek, hole, Z, X, y0, y0 + 12, kHinge)); // w = Z x X = Y
    }
    m.append(pin(kHinge - glm::vec3(0, 26, 0), kHinge + glm::vec3(0, 26, 0), 8));
    for (float x : {-32.0f, 32.0f})
        for (float y : {-38.0f, 28.0f})
            m.append(bolt(kHinge + glm::vec3(x, y, 30), -Z, 10, 18));
    return m;
}

} // namespace

std::vector<PartModel> designTyagaPered() {
    std::vector<PartModel> parts;
    parts.push_back({"Opora413.STL", support()});
    parts.push_back({"Tyaga206500.STL", rod()});
    parts.push_back({"Rychag412.STL", driversLever()});
    parts.push_back({"Vtulka520Val010.STL", bushing()});
    parts.push_back({"Valik415.STL", shaft()});
    parts.push_back({"Kron452.STL", bracket()});
    return parts;
}

} // namespace models
