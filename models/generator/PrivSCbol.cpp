// Hydropneumatic clutch drive of the 430 clutch: pedal at the origin turning
// about Z, hung from a bracket on the cab's front bulkhead, its pusher and
// spring, the master cylinder on the bracket; on the engine line along X the
// flywheel (420 face), driven and pressure discs, the pull-type release sleeve
// at 520, the fork about Z at (579, -85). The fork's shaft runs out through
// the clutch housing to a lever outside, which the pneumohydraulic booster,
// bracketed to the housing beside the gearbox, pushes; a pipe brings the
// fluid from the master cylinder to it.
// The fork's lever is as long as the pusher's stroke needs: 8.8 deg of the
// fork over 17.6 mm of the pusher makes 115 mm.

#include "models/generator/Common.h"
#include "models/generator/Designs.h"
#include "models/generator/Gearbox.h"

#include <vector>

namespace models {

namespace {

const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
const glm::mat4 kAlongX = frameAlong({0, 0, 0}, X, Y);
const glm::vec3 kPusherEye(67.72f, -1.51f, 6.0f);
const glm::vec3 kPusherAxis(-0.258819f, -0.965926f,
                            0.0f); // along the pusher, into the master cylinder
const glm::vec3 kMasterCylinder = kPusherEye + kPusherAxis * 110.0f;
const float kMasterCylinderLength = 125.0f;
const glm::vec3 kSpringTop(46.0f, 80.0f, 15.0f);
const float kSpringLength =
    70.0f; // from the anchor to the pedal's pin: the stretch then follows the pin
const glm::vec3 kForkPivot(579.0f, -85.0f, 0.0f);
const float kTrunnionX = 572.5f;
// The fork's outer lever and the booster's axis lie in this plane, clear of
// the gearbox's side (Z 178) by the booster's radius.
const float kLeverZ = 250.0f;
const glm::vec3 kBoosterEnd(579.0f, -200.0f, kLeverZ);
const float kBoosterFront = 640.0f; // the booster's front flange, on its bracket
const glm::vec3 kFluidInlet(685.0f, -234.0f, kLeverZ);
const float kBulkheadX = -280.0f;

// The clutch housing's wall: (x, outer radius, inner radius) behind its front
// flange, and the angles (degrees from +Y toward +Z) it keeps: the quarter
// toward the usual viewpoint is cut away to show the clutch.
struct WallStation {
    float x, outer, inner;
};
const WallStation kHousingWall[] = {
    {442, 312, 300}, {470, 302, 290}, {520, 258, 246}, {570, 228, 216}, {646, 212, 200}};
const float kCutTo = 90.0f;

float wallAt(float x, float WallStation::*r) {
    for (std::size_t i = 0; i + 1 < std::size(kHousingWall); ++i) {
        const WallStation& a = kHousingWall[i];
        const WallStation& b = kHousingWall[i + 1];
        if (x <= b.x)
            return a.*r + (b.*r - a.*r) * (x - a.x) / (b.x - a.x);
    }
    return kHousingWall[std::size(kHousingWall) - 1].*r;
}

// The wall between x0 and x1 as a (radius, x) loop.
std::vector<glm::vec2> wallBand(float x0, float x1) {
    std::vector<float> xs{x0};
    for (const WallStation& s : kHousingWall)
        if (s.x > x0 && s.x < x1)
            xs.push_back(s.x);
    xs.push_back(x1);
    std::vector<glm::vec2> loop;
    for (float x : xs)
        loop.emplace_back(wallAt(x, &WallStation::outer), x);
    for (auto it = xs.rbegin(); it != xs.rend(); ++it)
        loop.emplace_back(wallAt(*it, &WallStation::inner), *it);
    return loop;
}

// Angle about X of a point, from +Y toward +Z, 0 to 360.
float angleAboutX(float y, float z) {
    const float a = glm::degrees(std::atan2(z, y));
    return a < 0.0f ? a + 360.0f : a;
}

// The gearbox of the cable drive's windows, bolted by its front flange to the
// clutch housing's rear face on the engine's line; its case shortened so the
// window stays the size it was. The output flange turns at its rear end.
const float kClutchHousingRear = 646.0f;
const float kGearboxCase = 450.0f;
const glm::mat4 kGearboxPlace = translate({kClutchHousingRear - 44.0f, 40.0f, 0.0f});
const float kOutputBore = 50.0f;
const float kOutputX = kClutchHousingRear - 44.0f + gearboxRearEnd(kGearboxCase) - 12.0f;

// The pneumohydraulic booster beside the gearbox, along X on the lever's
// plane: its front flange on a bracket bolted to the clutch housing's lug, its
// rear strapped to the gearbox's side; fluid inlet underneath, air inlet on the
// valve housing, a bleed nipple on top.
Mesh booster(const glm::vec3& lug, const glm::vec3& lugTangent) {
    Mesh m;
    const glm::vec3 axis(0.0f, kBoosterEnd.y, kBoosterEnd.z);
    auto at = [&](float x) { return axis + glm::vec3(x, 0, 0); };
    // Bracket: a plate across the booster's axis reaching the housing's lug.
    const glm::vec2 centre(kBoosterEnd.y, kBoosterEnd.z);
    const glm::vec2 foot(lug.y, lug.z);
    std::vector<glm::vec2> pts = circle2d(centre, 58);
    for (const glm::vec2& p : circle2d(foot, 22))
        pts.push_back(p);
    const Outline bracket = hull2d(pts);
    const Outline bore[] = {circle2d(centre, 14)};
    m.append(plate(bracket, bore, Y, Z, kBoosterFront - 12, kBoosterFront));
    for (float s : {-1.0f, 1.0f})
        m.append(
            bolt(glm::vec3(kBoosterFront, lug.y, lug.z) + lugTangent * (11.0f * s), X, 10, 26));
    // Front flange bolted on the plate, hydraulic cylinder, valve housing,
    // air cylinder with its rear cover.
    const glm::vec2 body[] = {{0, kBoosterFront - 0.5f},
                              {44, kBoosterFront - 0.5f},
                              {44, kBoosterFront + 8},
                              {34, kBoosterFront + 8},
                              {34, 775},
                              {67, 775},
                              {67, 785},
                              {62, 785},
                              {62, 905},
                              {67, 905},
                              {67, 915},
                              {56, 915},
                              {44, 935},
                              {20, 945},
                              {0, 945}};
    m.append(lathe(body, false).transform(frameAlong(axis, X)));
    for (int i = 0; i < 4; ++i) {
        const float t = glm::radians(45.0f + 90.0f * float(i));
        m.append(bolt(at(kBoosterFront + 8) + glm::vec3(0, 39 * std::cos(t), 39 * std::sin(t)), X,
                      8, 18));
    }
    m.append(beveledBox(at(719) + glm::vec3(0, -46, -46), at(775.5f) + glm::vec3(0, 46, 46), 8));
    // Boot over the pusher: its end is a wiper the rod slides in.
    m.append(bellows(10.5f, 19, kBoosterFront - 620, 3, 1.5f).transform(frameAlong(at(620), X)));
    m.append(tubeBetween(at(613), at(621), 14, 9.3f));
    // Fluid inlet (union underneath), bleed nipple on top.
    m.append(hexPrism(16, 0, 10).transform(frameAlong(kFluidInlet + glm::vec3(0, 4, 0), -Y)));
    m.append(cylinderBetween(kFluidInlet, kFluidInlet - glm::vec3(0, 18, 0), 6));
    m.append(hexPrism(12, 0, 6).transform(frameAlong(at(700) + glm::vec3(0, 33, 0), Y)));
    m.append(cylinderBetween(at(700) + glm::vec3(0, 38, 0), at(700) + glm::vec3(0, 48, 0), 3));
    // Air inlet on the valve housing's outer face; its pipe comes over the
    // booster from the air line's union on a clip on the gearbox's side.
    const glm::vec3 air = at(748) + glm::vec3(0, 0, 46);
    m.append(hexPrism(20, 0, 10).transform(frameAlong(air - glm::vec3(0, 0, 0.5f), Z)));
    const float clipY = -100.0f; // under the gearbox's belt rib
    const glm::vec3 line[] = {air + glm::vec3(0, 0, 8),
                              air + glm::vec3(0, 0, 36),
                              {air.x, clipY, air.z + 36},
                              {air.x, clipY, 200}};
    m.append(sweepCircle(roundedPath(line, 25), 5));
    m.append(hexPrism(18, 0, 16).transform(frameAlong({air.x, clipY, 206}, -Z)));
    m.append(beveledBox({air.x - 12, clipY - 22, 126}, {air.x + 12, clipY + 22, 191}, 3));
    // Rear strap, its arm up to the gearbox's lower belt rib.
    m.append(tubeBetween(at(885), at(897), 67, 61.5f));
    const glm::vec2 rib(150, -62); // (z, y)
    const glm::vec2 ring = glm::vec2(kBoosterEnd.z, kBoosterEnd.y) +
                           64.0f * glm::normalize(rib - glm::vec2(kBoosterEnd.z, kBoosterEnd.y));
    m.append(plate(link2d(ring, 12, rib, 12), {}, Z, Y, -896, -886)); // Z x Y = -X
    m.append(bolt({891, rib.y, rib.x + 12}, Z, 8, 14));
    return m;
}

// The cab's front bulkhead with the pedal's bracket bolted to it: a side plate
// carrying the pedal's pin, the spring's anchor and the master cylinder, and
// the pipe from the master cylinder, away from the pedal and under the
// housings, to the booster's fluid inlet.
Mesh pedalBracketAndPipe() {
    Mesh m;
    m.append(beveledBox({kBulkheadX - 12, -400, -220}, {kBulkheadX, 200, 200}, 4));
    m.append(beveledBox({kBulkheadX - 0.5f, -60, -41}, {kBulkheadX + 12, 140, 30}, 3));
    for (float y : {-35.0f, 115.0f})
        for (float z : {-22.0f, 14.0f})
            m.append(bolt({kBulkheadX + 12, y, z}, X, 10, 22));
    const glm::vec3 saddles[] = {kMasterCylinder + kPusherAxis * 25.0f,
                                 kMasterCylinder + kPusherAxis * 90.0f};
    std::vector<glm::vec2> pts = {
        {kBulkheadX + 2, -40}, {kBulkheadX + 2, 120}, {120, 120}, {120, -40}};
    for (const glm::vec3& c : saddles)
        for (const glm::vec2& p : circle2d({c.x, c.y}, 30))
            pts.push_back(p);
    m.append(extrude(hull2d(pts), -40, -28));
    m.append(pin({0, 0, -30}, {0, 0, 34}, 8));
    // Spring anchor on a post from the plate.
    m.append(beveledBox({30, 82, 6}, {62, 96, 24}, 2));
    m.append(beveledBox({36, 88, -29}, {56, 95.5f, 7}, 2));
    m.append(tubeBetween(kSpringTop + glm::vec3(0, 0, -7), kSpringTop + glm::vec3(0, 0, 9), 9, 3));
    // Master cylinder on two saddles from the plate, outlet union at its
    // lower end.
    const glm::vec2 cyl[] = {{0, 0},
                             {22, 0},
                             {24, 4},
                             {24, 110},
                             {18, kMasterCylinderLength},
                             {0, kMasterCylinderLength}};
    m.append(lathe(cyl, false).transform(frameAlong(kMasterCylinder, kPusherAxis)));
    const glm::vec3 across = glm::normalize(glm::cross(Z, kPusherAxis));
    for (const glm::vec3& c : saddles)
        m.append(beveledBox({-9, -17, -35}, {9, 17, -12}, 2)
                     .transform(planeFrame(kPusherAxis, across, Z, c)));
    const glm::vec3 outlet = kMasterCylinder + kPusherAxis * kMasterCylinderLength;
    m.append(hexPrism(16, 0, 10).transform(frameAlong(outlet - kPusherAxis, kPusherAxis)));
    // The pipe drops clear of the pedal, runs under the housings on the
    // booster's plane and rises into the fluid inlet.
    const glm::vec3 union0 = outlet + kPusherAxis * 8.0f;
    const glm::vec3 route[] = {union0,
                               union0 + kPusherAxis * 18.0f,
                               {110, -300, union0.z},
                               {110, -300, kLeverZ},
                               {kFluidInlet.x, -300, kLeverZ},
                               kFluidInlet - glm::vec3(0, 16, 0)};
    m.append(sweepCircle(roundedPath(route, 30), 4));
    m.append(hexPrism(14, 0, 11).transform(frameAlong(kFluidInlet - glm::vec3(0, 28, 0), Y)));
    return m;
}

Mesh pedal() {
    Mesh m;
    m.append(tubeBetween({0, 0, -14}, {0, 0, 28}, 18, 8.2f));
    const glm::vec3 arm[] = {{0, -10, 6}, {-20, -170, 6}, {-75, -300, 6}};
    m.append(sweepCircle(roundedPath(arm, 140, 14), 9));
    m.append(beveledBox({-112, -320, -30}, {-48, -304, 42}, 5).transform(translate({0, 0, 0})));
    // Upper arm to the pusher's pin and the spring's hook, above the
    // pusher's eye (Z 1 to 11).
    m.append(extrude(link2d({0, 0}, 16, {kPusherEye.x, kPusherEye.y}, 11), 12, 18));
    m.append(extrude(link2d({0, 0}, 14, {kSpringTop.x, kSpringTop.y - kSpringLength}, 7), 15, 21));
    m.append(pin(kPusherEye + glm::vec3(0, 0, -12), kPusherEye + glm::vec3(0, 0, 13), 5));
    m.append(pin({kSpringTop.x, kSpringTop.y - kSpringLength, 12},
                 {kSpringTop.x, kSpringTop.y - kSpringLength, 26}, 3));
    return m;
}

Mesh pedalPusher() {
    Mesh m;
    // The eye's bore is slotted across the rod: the pin swings on its arc
    // while the rod runs straight, up to 2 mm aside and 0.6 mm back.
    const glm::vec2 eye0(kPusherEye.x, kPusherEye.y);
    const glm::vec2 across(-kPusherAxis.y, kPusherAxis.x);
    const glm::vec2 eye1 = eye0 + across * 2.0f - glm::vec2(kPusherAxis.x, kPusherAxis.y) * 0.5f;
    const Outline bore[] = {link2d(eye0, 5.3f, eye1, 5.3f)};
    m.append(extrude(link2d(eye0, 10, eye1, 10), bore, kPusherEye.z - 5, kPusherEye.z + 5));
    m.append(
        cylinderBetween(kPusherEye + kPusherAxis * 8.0f, kPusherEye + kPusherAxis * 130.0f, 5.5f));
    m.append(
        hexPrism(14, 0, 7).transform(frameAlong(kPusherEye + kPusherAxis * 30.0f, kPusherAxis)));
    m.append(threadRings(kPusherEye + kPusherAxis * 40.0f, kPusherEye + kPusherAxis * 80.0f, 5.5f,
                         1.8f));
    m.append(frustum(14, 6, 0, 12)
                 .transform(frameAlong(kPusherEye + kPusherAxis * 90.0f, -kPusherAxis)));
    return m;
}

Mesh pedalSpring() {
    // Along the carrier's +Z (world -Y) from the anchor's eye to the pedal's
    // pin; local X is world Z. The coil keeps clear of the anchor's post and
    // the pedal's arm; straight legs end in hooks: the upper one through the
    // post's bore, the lower one round the pin above the pedal's arm.
    const float wire = 1.6f, coil0 = 16, coil1 = 48, hookZ = 8, topHook = 3.5f, lowHook = 5.5f;
    Mesh m = helicalSpring(8, wire, coil1 - coil0, 6, 24, 8).transform(translate({0, 0, coil0}));
    m.append(
        torus(topHook, wire, 20, 8).transform(rotateX(90)).transform(translate({0, 0, topHook})));
    m.append(cylinderBetween({0, 0, 2 * topHook}, {8, 0, coil0 + wire}, wire));
    m.append(cylinderBetween({hookZ, 0, coil1 - wire}, {hookZ, 0, kSpringLength - lowHook}, wire));
    m.append(torus(lowHook, wire, 20, 8)
                 .transform(rotateY(90))
                 .transform(translate({hookZ, 0, kSpringLength})));
    return m.transform(frameAlong(kSpringTop, -Y, Z));
}

// The housing's lug the booster's bracket bolts to: outward and sideways.
const glm::vec3 kLugOut = glm::normalize(glm::vec3(0, -0.682f, 0.731f));
const glm::vec3 kLugSide = glm::cross(X, kLugOut);
const glm::vec3 kLug = glm::vec3(620, 0, 0) + kLugOut * 223.0f;

Mesh clutchHousing() {
    // A bell from the flywheel housing's face to the gearbox. The fork's shaft
    // crosses its wall through two windows (with bosses round them) to the
    // lever outside; the quarter toward the usual view is cut away.
    const float shaftR = 12.0f;
    const float forkX0 = kForkPivot.x - 17, forkX1 = kForkPivot.x + 17;
    const float midR = 0.5f * (wallAt(kForkPivot.x, &WallStation::outer) +
                               wallAt(kForkPivot.x, &WallStation::inner));
    const float windowAngle =
        angleAboutX(kForkPivot.y, std::sqrt(midR * midR - kForkPivot.y * kForkPivot.y));
    const float windowHalf =
        glm::degrees((shaftR + 1.5f) / wallAt(kForkPivot.x, &WallStation::inner)) + 1.5f;
    // Three bands along X, the middle one with the windows. They stand 0.05 mm
    // apart: touching faces would hide each other from a ray.
    std::vector<glm::vec2> front = {{300, 428}, {345, 428}, {345, 442}};
    for (const glm::vec2& p : wallBand(442, forkX0))
        front.push_back(p);
    Mesh m = lathePart(front, kCutTo, 360).transform(kAlongX);
    const std::vector<glm::vec2> forkBand = wallBand(forkX0 + 0.05f, forkX1 - 0.05f);
    m.append(lathePart(forkBand, kCutTo, windowAngle - windowHalf).transform(kAlongX));
    m.append(lathePart(forkBand, windowAngle + windowHalf, 360 - windowAngle - windowHalf)
                 .transform(kAlongX));
    m.append(lathePart(forkBand, 360 - windowAngle + windowHalf, 360).transform(kAlongX));
    // The rear band closes in to the bearing cap against the gearbox's face.
    std::vector<glm::vec2> rear;
    for (const glm::vec2& p : wallBand(forkX1, 646)) {
        if (p == glm::vec2(wallAt(646, &WallStation::inner), 646))
            rear.insert(rear.end(),
                        {{70, 646}, {70, 636}, {wallAt(636, &WallStation::inner), 636}});
        else
            rear.push_back(p);
    }
    m.append(lathePart(rear, kCutTo, 360).transform(kAlongX));
    m.append(tubeBetween({600, 0, 0}, {646, 0, 0}, 75, 40)); // bearing cap round the input shaft
    // Bosses for the fork's shaft.
    const float inner = std::sqrt(std::pow(wallAt(kForkPivot.x, &WallStation::inner), 2.0f) -
                                  kForkPivot.y * kForkPivot.y);
    for (float s : {1.0f, -1.0f})
        m.append(tubeBetween(kForkPivot + glm::vec3(0, 0, s * (inner - 1)),
                             kForkPivot + glm::vec3(0, 0, s * 238), 24, shaftR + 0.6f));
    // Lug for the booster's bracket.
    m.append(
        beveledBox({612, -20, 210}, {628, 20, 236}, 3).transform(planeFrame(X, kLugSide, kLugOut)));
    for (int i = 0; i < 12; ++i) {
        const float a = 15.0f + 30.0f * float(i);
        if (a < kCutTo)
            continue;
        const float t = glm::radians(a);
        m.append(bolt({442, 322 * std::cos(t), 322 * std::sin(t)}, X, 10, 16));
    }
    return m;
}

Mesh flywheelHousing() {
    // Cut away over the same quarter as the clutch housing.
    const glm::vec2 shell[] = {{300, 350}, {335, 350},    {335, 362},
                               {314, 368}, {314, 427.6f}, {300, 427.6f}};
    Mesh m = lathePart(shell, kCutTo, 360).transform(kAlongX);
    // Inspection hatch underneath; the starter on the engine's side, low.
    m.append(beveledBox({380, -326, -60}, {420, -302, 60}, 4));
    const float a = glm::radians(200.0f);
    const glm::vec3 starter(0, 372 * std::cos(a), 372 * std::sin(a));
    m.append(cylinderBetween(starter + glm::vec3(392, 0, 0), starter + glm::vec3(427, 0, 0), 66));
    const glm::vec2 body[] = {{0, 0}, {50, 0}, {56, 8}, {56, 150}, {0, 150}};
    m.append(lathe(body, false).transform(frameAlong(starter + glm::vec3(393, 0, 0), -X)));
    const glm::vec3 side = glm::normalize(glm::vec3(0, starter.y, starter.z));
    m.append(cylinderBetween(starter + glm::vec3(300, 0, 0) + side * 70.0f,
                             starter + glm::vec3(385, 0, 0) + side * 70.0f, 28));
    return m;
}

Mesh flywheel() {
    Mesh m;
    // Larger than the clutch's cover, whose bolts go into its face; the hub
    // is recessed round the crankshaft's bolts for the driven disc's hub.
    const glm::vec2 body[] = {{0, 360},   {60, 360},  {60, 350}, {140, 350}, {140, 362}, {270, 362},
                              {280, 372}, {280, 420}, {62, 420}, {62, 404},  {0, 404}};
    m.append(lathe(body, false).transform(kAlongX));
    m.append(spurGear(4.0f, 142, 374, 394, 272).transform(kAlongX)); // ring gear, shrunk on the rim
    for (int i = 0; i < 8; ++i) {
        const float t = glm::radians(22.5f * 2 * float(i));
        m.append(bolt({404, 50 * std::cos(t), 50 * std::sin(t)}, X, 12, 30));
    }
    return m;
}

Mesh drivenDisc() {
    Mesh m;
    // Linings 430 across either side of the steel disc, hub on the gearbox's
    // input shaft, damper springs.
    m.append(tube(215, 122, 421, 425).transform(kAlongX));
    m.append(tube(215, 122, 428, 432).transform(kAlongX));
    m.append(tube(205, 60, 424.5f, 428.5f).transform(kAlongX));
    for (int i = 0; i < 20; ++i) {
        const float t = 2.0f * kPi * (float(i) + 0.5f) / 20.0f;
        const glm::vec3 rivet(426.5f, 168 * std::cos(t), 168 * std::sin(t));
        m.append(
            cylinderBetween(rivet - glm::vec3(4.5f, 0, 0), rivet + glm::vec3(4.5f, 0, 0), 3.2f, 8));
    }
    m.append(tube(90, 62, 422, 434).transform(kAlongX)); // damper plates
    for (int i = 0; i < 8; ++i) {
        const float t = 2.0f * kPi * float(i) / 8.0f;
        const glm::vec3 c(429, 75 * std::cos(t), 75 * std::sin(t));
        const glm::vec3 tangent(0, -std::sin(t), std::cos(t));
        m.append(helicalSpring(7, 1.5f, 30, 5, 20, 8)
                     .transform(frameAlong(c - tangent * 15.0f, tangent, X)));
    }
    m.append(tube(55, 28, 414, 446).transform(kAlongX));
    const Outline splines = gearOutline(2.0f, 24);
    m.append(starLoft(splines, 416, splines, 444, 0).transform(kAlongX)); // splined bore's core
    // The input shaft it drives, from its pilot in the flywheel through the
    // release sleeve into the bearing cap.
    m.append(cylinder(16, 408, 416.5f).transform(kAlongX));
    m.append(cylinder(27.5f, 443, 636).transform(kAlongX));
    return m;
}

Mesh pressureDisc() {
    Mesh m;
    m.append(tube(216, 125, 433, 455).transform(kAlongX)); // pressure plate
    // Stamped cover, its flange bolted to the flywheel's face; between the
    // straps its side and top are open in three wide windows, through which
    // the pressure plate and the diaphragm's rim show as the clutch turns.
    const glm::vec2 flange[] = {{222, 420}, {262, 420}, {262, 426}, {222, 426}};
    m.append(lathe(flange, true).transform(kAlongX));
    const glm::vec2 cover[] = {{222, 425.95f}, {228, 425.95f}, {228, 468},
                               {150, 484},     {150, 477},     {222, 463}};
    for (float strap : {40.0f, 160.0f, 280.0f})
        m.append(lathePart(cover, strap - 35.0f, strap + 35.0f).transform(kAlongX));
    for (int i = 0; i < 12; ++i) {
        const float t = glm::radians(15.0f + 30.0f * float(i));
        m.append(bolt({426, 246 * std::cos(t), 246 * std::sin(t)}, X, 10, 20));
    }
    // Diaphragm spring: a cone ring with fingers toward the sleeve.
    const glm::vec2 ring[] = {{175, 470}, {130, 486}, {130, 490}, {175, 474}};
    m.append(lathe(ring, true).transform(kAlongX));
    for (int i = 0; i < 18; ++i) {
        const glm::mat4 r = rotateX(20.0f * float(i));
        m.append(beveledBox({485, 56, -7}, {489, 132, 7}, 1).transform(r));
    }
    // Straps between cover and plate.
    for (int i = 0; i < 3; ++i)
        m.append(beveledBox({440, 200, -25}, {446, 224, 25}, 1)
                     .transform(rotateX(120.0f * float(i) + 40.0f)));
    return m;
}

Mesh releaseSleeve() {
    Mesh m;
    m.append(tube(70, 40, 495, 515).transform(kAlongX)); // bearing
    m.append(torus(55, 4).transform(frameAlong({505, 0, 0}, X)));
    m.append(tube(48, 36, 512, 586).transform(kAlongX));
    // Trunnions through the fork's prongs, where the fork's turn carries the
    // prong along X only: 6.5 mm before the pivot's line, 85 mm above it.
    for (float s : {1.0f, -1.0f})
        m.append(cylinderBetween({kTrunnionX, 0, s * 46}, {kTrunnionX, 0, s * 73}, 7));
    return m;
}

Mesh forkLever() {
    Mesh m;
    // The shaft across the housing, prongs inside, the lever outside.
    m.append(cylinderBetween(kForkPivot + glm::vec3(0, 0, -240),
                             kForkPivot + glm::vec3(0, 0, kLeverZ + 7.5f), 12));
    m.append(cylinderBetween(kForkPivot + glm::vec3(0, 0, -246),
                             kForkPivot + glm::vec3(0, 0, -239.5f), 18));
    for (float s : {1.0f, -1.0f}) {
        const Outline prong = link2d({0, 0}, 15, {kTrunnionX - kForkPivot.x, 85}, 12);
        const Outline hole[] = {circle2d({kTrunnionX - kForkPivot.x, 85}, 7.3f)};
        const float z0 = s > 0 ? 63.0f : -71.0f;
        m.append(
            extrude(prong, hole, z0, z0 + 8).transform(translate({kForkPivot.x, kForkPivot.y, 0})));
        m.append(cylinderBetween(kForkPivot + glm::vec3(0, 0, s * 52),
                                 kForkPivot + glm::vec3(0, 0, s * 80), 17));
    }
    m.append(
        extrude(link2d({0, 0}, 22, {0, kBoosterEnd.y - kForkPivot.y}, 14), kLeverZ - 8, kLeverZ + 8)
            .transform(translate({kForkPivot.x, kForkPivot.y, 0})));
    m.append(pin(kBoosterEnd + glm::vec3(0, 0, -24), kBoosterEnd + glm::vec3(0, 0, 24), 6));
    return m;
}

Mesh boosterPusher() {
    Mesh m;
    // Clevis cheeks either side of the lever: the pin's hole is a slot 1.6 mm
    // long toward the fork's pivot, for the 1.35 mm the pin's arc rises at
    // full stroke.
    // The bridge behind them clears the lever's end (14 mm round the pin)
    // as the lever turns 8.8 deg against the pusher.
    const Outline cheek = roundedRect2d({-14, -12}, {19, 12}, 3);
    const Outline slot[] = {link2d({0, 0}, 6.2f, {0, 1.6f}, 6.2f)};
    for (float s : {1.0f, -1.0f})
        m.append(plate(cheek, slot, X, Y, s > 0 ? 9 : -19, s > 0 ? 19 : -9, kBoosterEnd));
    m.append(beveledBox(kBoosterEnd + glm::vec3(17.5f, -12, -19),
                        kBoosterEnd + glm::vec3(28, 12, 19), 2));
    m.append(hexPrism(22, 0, 7).transform(frameAlong(kBoosterEnd + glm::vec3(27.5f, 0, 0), X)));
    m.append(
        cylinderBetween(kBoosterEnd + glm::vec3(30, 0, 0), kBoosterEnd + glm::vec3(130, 0, 0), 9));
    return m;
}

Mesh outputFlange() {
    Mesh m;
    const float x = kOutputX;
    m.append(cylinder(kOutputBore - 2.0f, x, x + 45.5f).transform(kAlongX));
    const glm::vec2 disc[] = {{30, x + 45}, {92, x + 45}, {92, x + 59}, {30, x + 59}};
    m.append(lathe(disc, true).transform(kAlongX));
    for (int i = 0; i < 8; ++i) {
        const float t = glm::radians(22.5f + 45.0f * float(i));
        m.append(bolt({x + 59, 74 * std::cos(t), 74 * std::sin(t)}, X, 10, 16));
    }
    m.append(hexPrism(50, 0, 14).transform(frameAlong({x + 58.5f, 0, 0}, X)));
    return m;
}

// Everything that stands still but the two housings: the gearbox, the
// booster on its bracket, the pedal's bracket and the fluid pipe.
Mesh stationaryParts() {
    Mesh m = gearboxBody(kGearboxCase, kOutputBore).transform(kGearboxPlace);
    m.append(booster(kLug, kLugSide));
    m.append(pedalBracketAndPipe());
    return m;
}

} // namespace

std::vector<PartModel> designPrivSCbol() {
    std::vector<PartModel> parts;
    parts.push_back({"SCnepodv.STL", stationaryParts()});
    parts.push_back({"Pedal.STL", pedal()});
    parts.push_back({"KarScepl.STL", clutchHousing()});
    parts.push_back({"RichagVilka.STL", forkLever()});
    parts.push_back({"TolkatelSC.STL", pedalPusher()});
    parts.push_back({"TolkatelPGU.STL", boosterPusher()});
    parts.push_back({"PruginaPedali.STL", pedalSpring()});
    parts.push_back({"KartertMahovika.STL", flywheelHousing()});
    parts.push_back({"Mahovik.STL", flywheel()});
    parts.push_back({"DiskNajimnoyMFZ430.STL", pressureDisc()});
    parts.push_back({"DiskVedomiySC430.STL", drivenDisc()});
    parts.push_back({"MuftaKZIZ-5.STL", releaseSleeve()});
    parts.push_back({"FlanecT-180.STL", outputFlange()});
    return parts;
}

} // namespace models
