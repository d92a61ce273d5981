// Front of the rod drive: the driver's lever on a ball pivot at the origin
// (pitch about X selects, roll about Z engages), the shaft hanging from the
// pivot's X axis with its bar 95 mm under it, the bushing at the rod's end,
// and the rod turning in its bracket's ball housing on its way back to the
// gearbox.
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
const float kBall = 24.0f;      // the lever's ball, on the pivot
const float kFloor = 28.0f;     // underside of the floor plate
const float kBracketX = 116.0f; // the bearing brackets, either side
const float kJournal = 10.0f;   // the shaft's journals on the pivot's X axis
const float kHangerX = 80.0f;   // the shaft's hangers up to the journals
const float kDomeOuter = 59.0f; // sphere of the boot's dome about the pivot
const float kBootRim = 61.0f;   // sphere the boot's rim turns on
const float kHingeBall = 20.0f; // the rod's ball in the bracket
const float kRod = 10.0f;       // the lever's rod

// A (radius, height) point on a sphere about the pivot.
glm::vec2 onSphere(float radius, float sphereRadius) {
    return {radius, std::sqrt(sphereRadius * sphereRadius - radius * radius)};
}

// The lever's housing hangs under the floor plate: a cup with a spherical
// seat round the lever's ball, cut away on the side the view opens on, the
// floor plate with the same corner cut, the gate plate with the shift
// pattern and the boot's dome on top, and two bearing brackets under the
// plate for the shaft's journals.
Mesh support() {
    Mesh m;
    // Its top reaches 1 mm into the floor plate: parts that meet overlap.
    std::vector<glm::vec2> cup = {{24, -38}, {54, -38},        {54, -6},
                                  {48, 16},  {44, kFloor + 1}, {22, kFloor + 1}};
    const float seat = kBall + 0.3f;
    for (int i = 0; i <= 12; ++i) {
        const float a = glm::radians(38.7f - 73.3f * float(i) / 12.0f);
        cup.push_back({seat * std::cos(a), seat * std::sin(a)});
    }
    // Revolved through three quarters: the quarter toward +X, +Z is open.
    m.append(lathePart(cup, 0, 270).transform(frameAlong({0, 0, 0}, Y)));
    // Floor plate: a bar across for the brackets and a round boss for the
    // cup, its corner toward the view cut off like the cup's.
    Outline floor = {{150, -36}, {150, 36}, {0, 36}, {0, 66}};
    for (int i = 1; i < 8; ++i) {
        const float a = glm::radians(90.0f + 57.0f * float(i) / 8.0f);
        floor.push_back(66.0f * glm::vec2(std::cos(a), std::sin(a)));
    }
    for (const glm::vec2 p :
         {glm::vec2(-55.3f, 36), glm::vec2(-150, 36), glm::vec2(-150, -36), glm::vec2(-55.3f, -36)})
        floor.push_back(p);
    for (int i = 1; i < 8; ++i) {
        const float a = glm::radians(213.0f + 114.0f * float(i) / 8.0f);
        floor.push_back(66.0f * glm::vec2(std::cos(a), std::sin(a)));
    }
    floor.push_back({55.3f, -36});
    const Outline leverHole[] = {circle2d({0, 0}, 23)};
    m.append(plate(floor, leverHole, X, Z, -kFloor - 8, -kFloor)); // w = -Y
    for (const glm::vec2 p : {glm::vec2(-140, 24), glm::vec2(-140, -24), glm::vec2(140, -24),
                              glm::vec2(-40, 52), glm::vec2(40, -52), glm::vec2(-40, -52)})
        m.append(bolt({p.x, kFloor + 8, p.y}, Y, 10, 16));
    // Bearing brackets: foot under the plate, web, boss round the journal.
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * kBracketX;
        // The web starts inside the boss, clear of the bore.
        const glm::vec2 web[] = {{-13, 12}, {13, 12}, {26, kFloor + 0.5f}, {-26, kFloor + 0.5f}};
        const Outline bore[] = {circle2d({0, 0}, kJournal + 0.4f)};
        m.append(plate(web, {}, Z, Y, -(x + 5), -(x - 5))); // w = -X
        m.append(extrude(circle2d({0, 0}, 18), bore, -10, 10).transform(frameAlong({x, 0, 0}, X)));
        m.append(beveledBox({x - 16, kFloor - 6, -30}, {x + 16, kFloor + 0.5f, 30}, 2));
        for (float z : {-20.0f, 20.0f})
            m.append(bolt({x, kFloor + 8, z}, Y, 8, 16));
    }
    // Gate plate with the lever's gate under the boot, and beside it the
    // shift pattern in relief: four rails of the double H (reverse, 1-2,
    // 3-4, 5-6) across the selection travel along Z, the engagement along X.
    const float gate = kFloor + 8;
    const Outline gateHole[] = {roundedRect2d({-21, -16}, {21, 16}, 6)};
    m.append(
        plate(roundedRect2d({-45, -45}, {100, 45}, 6), gateHole, X, Z, -gate - 4, -gate + 0.5f));
    const float top = gate + 4;
    const float px = 72.0f;
    m.append(box({px - 2, top - 0.4f, -24}, {px + 2, top + 1.4f, 24}));
    for (float z : {-24.0f, -8.0f, 8.0f, 24.0f}) {
        m.append(box({px - 14, top - 0.3f, z - 2}, {px + 14, top + 1.5f, z + 2}));
        for (float x : {px - 14, px + 14})
            m.append(cylinderBetween({x, top - 0.5f, z}, {x, top + 2.5f, z}, 3.2f));
    }
    for (float x : {-38.0f, 93.0f})
        for (float z : {-38.0f, 38.0f})
            m.append(cylinderBetween({x, top - 0.3f, z}, {x, top + 3, z}, 4.5f));
    // The boot's dome, a spherical zone the boot's rim rides over.
    std::vector<glm::vec2> dome;
    for (int i = 0; i <= 8; ++i)
        dome.push_back(onSphere(24.0f + (43.4f - 24.0f) * float(i) / 8.0f, kDomeOuter));
    for (int i = 8; i >= 0; --i)
        dome.push_back(onSphere(24.0f + (37.9f - 24.0f) * float(i) / 8.0f, kDomeOuter - 4.0f));
    for (glm::vec2& p : dome)
        p.y = std::max(p.y, top - 0.3f);
    m.append(lathe(dome, true).transform(frameAlong({0, 0, 0}, Y)));
    return m;
}

// The rubber boot clamped on the lever: folds narrowing from a rim that
// turns on a sphere about the pivot, so it rides over the dome at any tilt.
Mesh boot() {
    const float wall = 2.5f;
    std::vector<glm::vec2> outer, inner;
    const int steps = 60;
    for (int i = 0; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        const float y = 52.0f + 76.0f * t;
        const float fold = 2.5f * std::sin(2.0f * kPi * 5.0f * t) * (1.0f - 0.5f * t);
        outer.push_back({33.5f - 20.0f * t + fold, y});
    }
    for (const glm::vec2& p : outer)
        inner.push_back({p.x - wall, p.y});
    std::vector<glm::vec2> loop = {onSphere(34.0f, kBootRim)};
    loop.insert(loop.end(), outer.begin(), outer.end());
    loop.push_back({13.5f, 140});
    loop.push_back({kRod + 0.2f, 140});
    loop.push_back({kRod + 0.2f, 127});
    loop.insert(loop.end(), inner.rbegin(), inner.rend());
    loop.push_back(onSphere(31.5f, kBootRim));
    return lathe(loop, true).transform(frameAlong({0, 0, 0}, Y));
}

Mesh driversLever() {
    Mesh m;
    m.append(sphere({0, 0, 0}, kBall));
    // The rod up to the knob, cranked back toward the driver.
    const glm::vec3 corners[] = {{0, 10, 0}, {0, 260, 0}, {0, 430, -70}, {0, 480, -78}};
    m.append(sweepCircle(roundedPath(corners, 120, 12), kRod));
    const glm::vec2 knob[] = {{0, -8}, {13, -8}, {22, 8}, {27, 26}, {24, 42}, {14, 52}, {0, 54}};
    m.append(lathe(knob, false).transform(frameAlong({0, 470, -77}, glm::vec3(0, 50, -8))));
    m.append(cylinderBetween({0, 200, 0}, {0, 215, 0}, 13)); // collar
    m.append(boot());
    // Lower arm down to the finger in the shaft's notch.
    m.append(beveledBox({-9, -66, -8}, {9, -10, 8}, 2));
    m.append(cylinderBetween({0, -67, 0}, kFinger, 5));
    m.append(sphere(kFinger, 8));
    return m;
}

// The shaft hangs from journals on the pivot's X axis, so the lever's pitch
// turns it in its brackets: two hangers down to the bar, which carries the
// notch for the lever's finger and the crank to the bushing.
Mesh shaft() {
    Mesh m;
    // The bar runs 7 mm under its carrier's line, below the finger's notch.
    const float bar = kShaft.y - 7.0f;
    m.append(pin({-kHangerX - 4, bar, 0}, {112, bar, 0}, 10));
    m.append(cylinderBetween({-52, bar, 0}, {-44, bar, 0}, 15)); // stop collar
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * kHangerX;
        m.append(plate(link2d({0, bar}, 14, {0, 0}, 14), {}, Z, Y, -(x + 6), -(x - 6))); // w = -X
        const glm::vec3 inner(x, 0, 0), outer(side * (kBracketX + 30), 0, 0);
        m.append(side > 0 ? pin(inner, outer, kJournal) : pin(outer, inner, kJournal));
    }
    // Notch block for the lever's finger: an upright channel 16.8 mm wide.
    m.append(beveledBox({-16, bar - 12, -12}, {16, -90, 12}, 2));
    for (float s : {1.0f, -1.0f})
        m.append(
            beveledBox({s > 0 ? 8.4f : -16.0f, -91, -12}, {s > 0 ? 16.0f : -8.4f, -72, 12}, 1.5f));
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
    const glm::vec2 body[] = {{0, -20},
                              {19, -20},
                              {21, -16},
                              {21, 30},
                              {19, 34},
                              {16.5f, 34},
                              {kRodBall + 0.2f, 6},
                              {kRodBall + 0.2f, -15},
                              {0, -15}};
    m.append(lathe(body, false).transform(frameAlong(kRodEnd, axis)));
    m.append(torus(21, 2.5f).transform(frameAlong(kRodEnd + axis * 28.0f, axis)));
    // Clamp lugs and their bolt.
    m.append(beveledBox(kRodEnd + glm::vec3(17, -6, 4), kRodEnd + glm::vec3(32, 6, 28), 2));
    m.append(bolt({kRodEnd.x + 25, kRodEnd.y + 6, kRodEnd.z + 16}, Y, 8, 16));
    // The cross pin on the pivot's line, through the crank's slot.
    m.append(pin({kCrankX - 9, kBushing.y, kBushing.z}, {kBushing.x - 16, kBushing.y, kBushing.z},
                 4.4f));
    m.append(cylinderBetween({kCrankX - 9, kBushing.y, kBushing.z},
                             {kCrankX - 7, kBushing.y, kBushing.z}, 6.5f));
    return m;
}

// The rod from its end ball in the bushing, through its ball in the
// bracket's housing (the turn's centre), on back toward the gearbox, where
// the drawing breaks it off.
Mesh rod() {
    Mesh m;
    const glm::vec3 axis = glm::normalize(kRodEnd - kHinge);
    // A long neck, so the bushing's mouth clears the rod's shoulder as it tilts.
    m.append(cylinderBetween(kHinge, kRodEnd - axis * 46.0f, 11));
    m.append(frustum(11, 7, 0, 6).transform(frameAlong(kRodEnd - axis * 46.0f, axis)));
    m.append(cylinderBetween(kRodEnd - axis * 41.0f, kRodEnd, 7));
    m.append(sphere(kRodEnd, kRodBall));
    m.append(threadRings(kRodEnd - axis * 110.0f, kRodEnd - axis * 50.0f, 11, 3));
    m.append(hexPrism(26, 0, 12).transform(frameAlong(kRodEnd - axis * 125.0f, axis)));
    m.append(sphere(kHinge, kHingeBall));
    m.append(brokenBar(kHinge + axis * 5.0f, kHinge - axis * 420.0f, 11));
    return m;
}

// The rod's support: a split housing round its ball, the rod's way through
// flared for the turn, hung on a web from a plate bolted under the floor.
Mesh bracket() {
    Mesh m;
    const glm::vec3 axis = glm::normalize(kRodEnd - kHinge);
    m.append(splitBallHousing(kHinge, axis, kHingeBall, 11));
    // Webs up to the plate under the floor.
    const float drop = kFloor - (kHinge.y + 26.0f);
    const glm::vec2 web[] = {{-14, 0}, {14, 0}, {30, drop - 2}, {-30, drop - 2}};
    const glm::vec3 base(kHinge.x, kHinge.y + 26.0f, kHinge.z);
    m.append(plate(web, {}, Z, Y, -6, 6, base));
    m.append(plate(web, {}, X, Y, -6, 6, base));
    m.append(beveledBox({kHinge.x - 45, kFloor - 8, kHinge.z - 35},
                        {kHinge.x + 45, kFloor, kHinge.z + 35}, 3));
    for (float x : {-33.0f, 33.0f})
        for (float z : {-23.0f, 23.0f})
            m.append(bolt({kHinge.x + x, kFloor, kHinge.z + z}, Y, 10, 14));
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
