// Master support of the cable drive. The housing swings on the cross-piece
// about the origin: pitch about X for selection (the cross turns with it in
// the frame), roll about Z for engagement (on the cross's Z trunnions).

#include "models/generator/CableSheath.h"
#include "models/generator/Common.h"
#include "models/generator/Designs.h"

namespace models {

namespace {

const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);

// Pivots as the window places them.
const glm::vec3 kShacklePin(0.0f, 0.0f, 55.3f);
const glm::vec3 kLeverPivot(-40.0f, -43.0f, 55.3f);
const glm::vec3 kBigBall(0.0f, -80.0f, -21.6f);
const glm::vec2 kLeverToShackle(17.3f, -43.0f); // 57.3 from the pivot: lever turn = shackle travel
const glm::vec2 kLeverToJoint(-40.0f, -105.0f);
const float kLeverZ0 = 43.0f, kLeverZ1 = 49.0f; // lever plate, 9.1 mm under the small ball
const float kTrunnion = 7.0f;
const float kShackleBall = 7.5f; // the ball on the housing's pin in the shackle's upper eye
const glm::vec3 kSmallBall(-40.0f, -105.0f, 58.125f);

// The cables leave both joints along +X and end, a short way on, in a break.
// The small joint only slides along its cable; the large one also moves
// 15.3 mm across it with selection, which its wide boot takes.
const SheathEnd kSmallSheath{
    kSmallBall, X, 40, 70, 8, 13.5f, 118, 90, 7, {{250, kSmallBall.y, kSmallBall.z}}, true};
const SheathEnd kLargeSheath{
    kBigBall, X, 58, 100, 25, 32, 160, 138, 9, {{250, kBigBall.y, kBigBall.z}}, true};

Mesh housing() {
    Mesh m;
    // Cheeks on the cross's Z trunnions, bosses outside them.
    const Outline cheek = roundedRect2d({-24, -30}, {24, 32}, 6);
    const Outline bore[] = {circle2d({0, 0}, kTrunnion + 0.5f)};
    for (float s : {1.0f, -1.0f}) {
        m.append(extrude(cheek, bore, 26, 36).transform(scaleBy({1, 1, s})));
        m.append(tube(13, kTrunnion + 0.5f, 35.5f, 40).transform(scaleBy({1, 1, s})));
        // Upright ribs on the cheeks' outer faces.
        for (float x : {-17.0f, 17.0f})
            m.append(beveledBox({x - 2.5f, -27, 35}, {x + 2.5f, 30, 39}, 0.8f)
                         .transform(scaleBy({1, 1, s})));
    }
    // Top bridge with the socket of the driver's lever and its bolted flange.
    m.append(beveledBox({-24, 30, -35}, {24, 40, 35}, 2));
    m.append(cylinderBetween({0, 39, 0}, {0, 46, 0}, 27));
    m.append(tubeBetween({0, 45, 0}, {0, 100, 0}, 15, 10.5f));
    m.append(torus(15.5f, 1.5f).transform(frameAlong({0, 97, 0}, Y)));
    for (int i = 0; i < 4; ++i) {
        const float a = glm::radians(45.0f + 90.0f * float(i));
        const glm::vec3 at(21.0f * std::cos(a), 46.0f, 21.0f * std::sin(a));
        m.append(bolt(at, Y, 6, 10));
    }
    // Gussets from the flange up the socket.
    const Outline gusset = {{0, 0}, {10, 0}, {0, 28}};
    for (int i = 0; i < 4; ++i) {
        const glm::mat4 r = rotateY(90.0f * float(i));
        m.append(plate(gusset, {}, X, Y, -1.5f, 1.5f, {14.5f, 45.5f, 0}).transform(r));
    }
    // Bottom bridge, short of the lever's shackle end at full pitch, and the
    // arm down to the large joint's stud. The joint pitches 6.3 deg more than
    // the housing: its stud slides 3.1 mm down the arm, so the arm holds it
    // in a slot along its length.
    m.append(beveledBox({-20, -40, -32}, {20, -29, 32}, 2));
    // Under the joint's socket the arm is thinned, so the socket's tilt on
    // the arm clears it.
    const Outline arm = link2d({0, -34}, 16, {0, -82}, 12);
    const Outline studHole[] = {link2d({0, -79.3f}, 6.3f, {0, -84.2f}, 6.3f)};
    m.append(extrude(arm, studHole, -39.6f, -36.2f));
    m.append(extrude(link2d({0, -34}, 16, {0, -48}, 12), -39.6f, -31.6f));
    m.append(beveledBox({-3, -60, -31.8f}, {3, -40, -26}, 1)); // stiffening rib
    // Ear for the shackle pin, a fork in front of the cheek.
    const Outline ear = link2d({36, 0}, 11, {55.3f, 0}, 9);
    const Outline pinHole[] = {circle2d({55.3f, 0}, 4.3f)};
    for (float x0 : {-17.0f, 11.0f})
        m.append(plate(ear, pinHole, Z, Y, x0, x0 + 6));
    // The pin through the fork, headed outside it, and the ball on it that
    // the shackle's eye holds: the housing's roll turns the pin about the
    // ball's centre, so the ball stays put in the eye.
    m.append(pin(kShacklePin - 19.0f * X, kShacklePin + 19.0f * X, 4.0f));
    for (float s : {1.0f, -1.0f})
        m.append(cylinderBetween(kShacklePin + s * 17.2f * X, kShacklePin + s * 19.5f * X, 6.5f));
    m.append(sphere(kShacklePin, kShackleBall));
    return m;
}

Mesh crossPiece() {
    Mesh m = beveledBox({-14, -14, -14}, {14, 14, 14}, 3);
    for (float s : {1.0f, -1.0f}) {
        m.append(pin({s * 13.0f, 0, 0}, {s * 60.0f, 0, 0}, kTrunnion));
        m.append(cylinderBetween({s * 56.6f, 0, 0}, {s * 58.0f, 0, 0}, 10)); // retaining washer
        m.append(pin({0, 0, s * 13.0f}, {0, 0, s * 42.5f}, kTrunnion));
        m.append(cylinderBetween({0, 0, s * 40.4f}, {0, 0, s * 41.8f}, 10));
    }
    // Grease nipple on the hub.
    m.append(hexPrism(8, 0, 4).transform(frameAlong({0, 13.8f, 0}, Y)));
    m.append(sphere({0, 21, 0}, 3));
    m.append(cylinderBetween({0, 17.5f, 0}, {0, 20, 0}, 2));
    return m;
}

Mesh shackle() {
    Mesh m;
    // Short enough for the housing's roll to twist the ear's fork round it.
    // The upper eye holds the housing pin's ball; the housing's pitch swings
    // the ball on an arc, up to 0.93 mm lower and 0.4 mm along Y off the
    // shackle's straight slide, so the bore is opened that far downward.
    // Plane Y-Z, thick along X.
    std::vector<glm::vec2> bore;
    for (const glm::vec2 c : {glm::vec2(0, 0), glm::vec2(0.5f, -1.0f), glm::vec2(-0.5f, -1.0f)}) {
        const Outline o = circle2d(c, kShackleBall + 0.1f);
        bore.insert(bore.end(), o.begin(), o.end());
    }
    const Outline ballSlot[] = {hull2d(bore)};
    m.append(plate(circle2d({0, 0}, 11), ballSlot, Y, Z, -6, 6, kShacklePin));
    const glm::vec3 low(kLeverToShackle.x, kLeverToShackle.y, 56.0f);
    // Bored out for the 0.7 mm the crank pin's arc leaves the shackle's
    // straight travel at the selection limits.
    m.append(eye(low, Z, 8, 5.1f, 8));
    // The strap between the two eyes, a flat bar clear of both bores (the
    // upper one holds the housing pin's ball).
    const glm::vec2 d = glm::normalize(kLeverToShackle);
    m.append(extrude(link2d(15.5f * d, 4.0f, kLeverToShackle - 10.0f * d, 5.0f), 52.3f, 58.3f));
    return m;
}

Mesh bellCrank() {
    Mesh m;
    const glm::vec2 p(kLeverPivot.x, kLeverPivot.y);
    std::vector<glm::vec2> pts = circle2d(p, 13);
    for (const glm::vec2& e : {kLeverToShackle, kLeverToJoint}) {
        const Outline c = circle2d(e, 9);
        pts.insert(pts.end(), c.begin(), c.end());
    }
    const Outline outline = hull2d(pts);
    // Pivot, the two pin holes and a lightening window.
    // The small joint's stud travels straight while its hole swings on an
    // arc: the hole is opened for the 1.1 mm between them at the limits.
    const Outline holes[] = {circle2d(p, 4.6f), circle2d(kLeverToShackle, 4.3f),
                             circle2d(kLeverToJoint, 5.5f),
                             roundedRect2d({-33, -88}, {-27, -60}, 2.5f)};
    m.append(extrude(outline, holes, kLeverZ0, kLeverZ1));
    m.append(tube(12, 4.6f, kLeverZ1 - 0.5f, kLeverZ1 + 4).transform(translate({p.x, p.y, 0})));
    // The pin the shackle's lower eye turns on.
    const glm::vec3 e(kLeverToShackle.x, kLeverToShackle.y, 0);
    m.append(pin(e + glm::vec3(0, 0, kLeverZ0 - 1), e + glm::vec3(0, 0, 61.5f), 4));
    m.append(cylinderBetween(e + glm::vec3(0, 0, 60.2f), e + glm::vec3(0, 0, 62), 6.5f));
    m.append(cylinderBetween(e + glm::vec3(0, 0, kLeverZ0 - 2.5f),
                             e + glm::vec3(0, 0, kLeverZ0 - 0.2f), 6.5f));
    return m;
}

// The sheaths' fittings clamped in the frame: the small one in an ear off the
// right upright, the large one in a bracket standing on the base plate.
Mesh cableAnchors() {
    Mesh m = sheathEnd(kSmallSheath);
    m.append(sheathEnd(kLargeSheath));
    // (z, y) outlines laid across X.
    const float earX = kSmallBall.x + kSmallSheath.bracketAt;
    std::vector<glm::vec2> ear = circle2d({kSmallBall.z, kSmallBall.y}, 14);
    ear.insert(ear.end(), {{15, -84}, {15, -128}});
    const Outline earHole[] = {
        circle2d({kSmallBall.z, kSmallBall.y}, kSmallSheath.fittingRadius + 0.3f)};
    m.append(plate(hull2d(ear), earHole, Z, Y, -(earX + 3), -(earX - 3))); // Z x Y = -X
    const float standX = kBigBall.x + kLargeSheath.bracketAt;
    std::vector<glm::vec2> stand = circle2d({kBigBall.z, kBigBall.y}, 18);
    stand.insert(stand.end(), {{kBigBall.z - 30, -140.5f}, {kBigBall.z + 30, -140.5f}});
    const Outline standHole[] = {
        circle2d({kBigBall.z, kBigBall.y}, kLargeSheath.fittingRadius + 0.3f)};
    m.append(plate(hull2d(stand), standHole, Z, Y, -(standX + 3), -(standX - 3)));
    m.append(beveledBox({standX - 3, -140.5f, kBigBall.z - 30},
                        {standX + 27, -134, kBigBall.z + 30}, 2));
    for (float dz : {-18.0f, 18.0f})
        m.append(bolt({standX + 15, -134, kBigBall.z + dz}, Y, 8, 12));
    return m;
}

Mesh frame() {
    Mesh m;
    // Base plate with its four fixing bolts.
    // Base plate with its fixing bolts; it reaches on under the large
    // cable's anchor.
    m.append(beveledBox({-95, -152, -62}, {175, -140, 78}, 2));
    for (float x : {-80.0f, 80.0f})
        for (float z : {-48.0f, 64.0f})
            m.append(bolt({x, -140, z}, Y, 10, 14));
    m.append(bolt({160, -140, 64}, Y, 10, 14));
    // Uprights carrying the cross's X trunnions, as (z, y) outlines. The large
    // joint's cable end runs out through the right one: its window is a slot
    // along the track selection moves the joint on, from (z, y) = (-6.9,
    // -84.2) to (-36.3, -75.8), 10 mm round it for the lock nut and ferrule.
    std::vector<glm::vec2> pts = circle2d({0, 0}, 20);
    for (const glm::vec2& c : {glm::vec2(-62, -140), glm::vec2(-58, -62), glm::vec2(30, -140)})
        pts.push_back(c);
    const Outline upright = hull2d(pts);
    const Outline bore[] = {circle2d({0, 0}, kTrunnion + 0.5f),
                            link2d({-6.9f, -84.2f}, 10, {-36.3f, -75.8f}, 10)};
    for (float x0 : {44.0f, -56.0f}) {
        m.append(plate(upright, bore, Z, Y, -x0 - 12, -x0));
        // Gussets to the base, outside the upright and clear of the cable.
        const float side = x0 > 0 ? 1.0f : -1.0f;
        const Outline g = {{0, 0}, {28, 0}, {0, 55}};
        for (float z : {-54.0f, 18.0f}) // world Z; the plate's thickness runs along side * Z
            m.append(
                plate(g, {}, X * side, Y, side * z - 2, side * z + 2, {side * 55.5f, -140.5f, 0}));
    }
    // Bracket and pin for the lever's pivot, off the left upright.
    m.append(beveledBox({-53, -55, 18}, {-33, -33, 36}, 1.5f));
    m.append(cylinderBetween({kLeverPivot.x, kLeverPivot.y, 28},
                             {kLeverPivot.x, kLeverPivot.y, 42.6f}, 11));
    m.append(pin({kLeverPivot.x, kLeverPivot.y, 30}, {kLeverPivot.x, kLeverPivot.y, 54.5f}, 4.5f));
    m.append(cylinderBetween({kLeverPivot.x, kLeverPivot.y, 53.6f},
                             {kLeverPivot.x, kLeverPivot.y, 56}, 7.5f));
    m.append(cableAnchors());
    return m;
}

} // namespace

std::vector<PartModel> designMasterOpora() {
    std::vector<PartModel> parts;
    parts.push_back({"Korpus.STL", housing()});
    parts.push_back({"Krestovina.STL", crossPiece()});
    parts.push_back({"Serga.STL", shackle()});
    parts.push_back({"Rychag.STL", bellCrank()});
    parts.push_back({"Karkas.STL", frame()});
    parts.push_back(smallCableJoint());
    parts.push_back(largeCableJoint());
    return parts;
}

} // namespace models
