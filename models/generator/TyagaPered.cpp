// Front of the rod drive: the driver's lever on a ball pivot at the origin
// (pitch about X selects, roll about Z engages), the shaft hanging 95 mm
// under the pivot, the bushing at the rod's end, the rod hinged in its
// bracket and reaching back to the bushing.
//
// The lever's finger sits 80.7 mm under the pivot, where its 11 deg roll
// carries it the 15.4 mm the shaft slides; it rides up and down a notch on
// the shaft. The rod ends in a ball on the bushing's pivot, sliding in the
// bushing's bore; the bushing's cross pin rides a slot in the shaft's crank,
// since shaft and bushing pitch by different angles about different axes.

#include "models/generator/Common.h"
#include "models/generator/Designs.h"

namespace models {

namespace {

const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
const glm::vec3 kShaft(0.0f, -95.0f, 0.0f);
const glm::vec3 kBushing(135.0f, -57.0f, 0.0f);
const glm::vec3 kHinge(159.5f, -38.5f, 240.0f);
const glm::vec3 kRodEnd = kBushing; // the ball's centre
const glm::vec3 kFinger(0.0f, -80.7f, 0.0f);
const float kCrankX = 107.0f; // the crank's slot, on the bushing's pin
const float kRodBall = 12.0f;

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
    // Lower arm down to the finger in the shaft's notch.
    m.append(beveledBox({-9, -66, -8}, {9, -10, 8}, 2));
    m.append(cylinderBetween({0, -67, 0}, kFinger, 5));
    m.append(sphere(kFinger, 8));
    return m;
}

Mesh shaft() {
    Mesh m;
    // The bar runs 7 mm under its carrier's line, below the finger's notch.
    const float bar = kShaft.y - 7.0f;
    m.append(pin({-70, bar, 0}, {112, bar, 0}, 10));
    m.append(cylinderBetween({-52, bar, 0}, {-44, bar, 0}, 15)); // stop collar
    // Notch block for the lever's finger: an upright channel 16.8 mm wide.
    m.append(beveledBox({-16, bar - 12, -12}, {16, -90, 12}, 2));
    for (float s : {1.0f, -1.0f})
        m.append(beveledBox({s > 0 ? 8.4f : -16.0f, -91, -12}, {s > 0 ? 16.0f : -8.4f, -72, 12}, 1.5f));
    // Crank up to the bushing's cross pin, its head slotted along Z: the pin
    // stays put while the crank's 4 deg pitch swings the head 4 mm.
    m.append(beveledBox({kCrankX - 5, bar - 6, -7}, {kCrankX + 5, -66, 7}, 2));
    const Outline head = roundedRect2d({-12, -68}, {12, -46}, 3);
    const Outline slot[] = {link2d({-4.6f, kBushing.y}, 4.6f, {4.6f, kBushing.y}, 4.6f)};
    m.append(plate(head, slot, Z, Y, -kCrankX - 5, -kCrankX + 5)); // w = Z x Y = -X
    return m;
}

Mesh bushing() {
    Mesh m;
    // Closed below the ball, a bore the ball slides in, a mouth flared for
    // the rod's neck as the bushing pitches 13 deg round the ball.
    const glm::vec3 axis = glm::normalize(kHinge - kRodEnd);
    const glm::vec2 body[] = {{0, -20}, {19, -20}, {21, -16}, {21, 30}, {19, 34}, {16.5f, 34},
                              {kRodBall + 0.2f, 6}, {kRodBall + 0.2f, -15}, {0, -15}};
    m.append(lathe(body, false).transform(frameAlong(kRodEnd, axis)));
    m.append(torus(21, 2.5f).transform(frameAlong(kRodEnd + axis * 28.0f, axis)));
    // Clamp lugs and their bolt.
    m.append(beveledBox(kRodEnd + glm::vec3(17, -6, 4), kRodEnd + glm::vec3(32, 6, 28), 2));
    m.append(bolt({kRodEnd.x + 25, kRodEnd.y + 6, kRodEnd.z + 16}, Y, 8, 16));
    // The cross pin on the pivot's line, through the crank's slot.
    m.append(pin({kCrankX - 9, kBushing.y, kBushing.z}, {kBushing.x - 16, kBushing.y, kBushing.z}, 4.4f));
    m.append(cylinderBetween({kCrankX - 9, kBushing.y, kBushing.z}, {kCrankX - 7, kBushing.y, kBushing.z}, 6.5f));
    return m;
}

Mesh rod() {
    Mesh m;
    const glm::vec3 axis = glm::normalize(kRodEnd - kHinge);
    m.append(eye(kHinge, Y, 17, 8.2f, 20));
    m.append(cylinderBetween(kHinge + axis * 15.0f, kRodEnd - axis * 40.0f, 11));
    m.append(frustum(11, 7, 0, 6).transform(frameAlong(kRodEnd - axis * 40.0f, axis)));
    m.append(cylinderBetween(kRodEnd - axis * 35.0f, kRodEnd, 7));
    m.append(sphere(kRodEnd, kRodBall));
    m.append(threadRings(kRodEnd - axis * 110.0f, kRodEnd - axis * 50.0f, 11, 3));
    m.append(hexPrism(26, 0, 12).transform(frameAlong(kRodEnd - axis * 125.0f, axis)));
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
