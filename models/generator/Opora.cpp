// Support of the rod drive: the rod runs along X through a spherical bushing
// held by the two housing halves on the frame bracket; selection twists the
// rod about X, engagement slides it along X, stretching the boots.
//
// The boots' file stretches about the housing's centre by its X scale, 3.8 %
// for the rod's 19 mm: so both rubber covers are in it, each with its mouth
// on a neck of the housing under a band clamp that the housing holds. The small boot's far end
// wipes the rod; the large bellows' tail slides in a cup clamped on the rod, which rides with the
// rod and is the large bellows' own file.

#include "models/generator/Common.h"
#include "models/generator/Designs.h"

namespace models {

namespace {

const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
const glm::mat4 kAlongX = frameAlong({0, 0, 0}, X, Y);
const float kRod = 13.0f;

Mesh rod() {
    Mesh m;
    const glm::vec2 bar[] = {
        {0, -300}, {kRod - 1.5f, -300}, {kRod, -298.5f}, {kRod, 250}, {0, 250}};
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

// The necks the boots' mouths are clamped on, either side of the housing.
const float kNeckR = 27.0f;
const float kNeckEnd = 66.0f;
// Where each boot's mouth sits on its neck at rest: the boots' stretch slides
// it about 2 mm along the neck, clear of the housing's shoulder at 44.
const float kMouth0 = 47.0f, kMouth1 = 57.0f;

// The flange bolts' circle and the frame bracket's outer face: the bolts
// clamp the bracket's plate to the housing's flanges.
const float kFlangeBolts = 60.0f;
const float kBracketFace = 20.0f;

// The band clamp that holds a boot's mouth on its neck, along +Z. It belongs
// to the housing: the neck stands still, and so does what clamps to it. Its
// bore squeezes the rubber by 0.05 mm.
Mesh mouthClamp() {
    Mesh m = tube(kNeckR + 6.0f, kNeckR + 4.45f, kMouth0 + 3, kMouth1 - 3);
    m.append(beveledBox({-5, kNeckR + 5.5f, kMouth0 + 3}, {5, kNeckR + 11, kMouth1 - 3},
                        1.5f));                                                // its lock
    m.append(bolt({5, kNeckR + 8.25f, 0.5f * (kMouth0 + kMouth1)}, X, 4, 10)); // the lock's screw
    return m;
}

Mesh housingHalves() {
    Mesh m;
    // One half, as a (radius, x) loop: neck, end bore, round shell, flange.
    const glm::vec2 half[] = {
        {21, -kNeckEnd}, {kNeckR, -kNeckEnd}, {kNeckR, -44}, {32, -44}, {47, -30}, {47, -6},
        {72, -6},        {72, -0.2f},         {37, -0.2f},   {37, -18}, {30, -30}, {21, -34}};
    const Mesh a = lathe(half, true).transform(kAlongX);
    m.append(a);
    m.append(a.transformed(scaleBy({-1, 1, 1})));
    for (int i = 0; i < 6; ++i) {
        const float t = glm::radians(30.0f + 60.0f * float(i));
        const glm::vec3 at(0, kFlangeBolts * std::cos(t), kFlangeBolts * std::sin(t));
        // Through the frame bracket's plate (X 6 to 20) and both flanges:
        // the head on the plate, the nut on the far flange's face.
        m.append(bolt(at + glm::vec3(kBracketFace, 0, 0), X, 8, 33));
        m.append(nut(at - glm::vec3(6, 0, 0), -X, 8));
    }
    // The boots' mouth clamps, large boot toward +X, small toward -X.
    m.append(mouthClamp().transform(kAlongX));
    m.append(mouthClamp().transform(frameAlong({0, 0, 0}, -X, Y)));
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

// A rubber boot along +Z from z0 to z1 whose folds run from (valley, crest)
// radii r0 at z0 to r1 at z1: flat crests, narrow valleys and steep flanks, so
// the light picks out every fold.
Mesh taperedBellows(float z0, float z1, glm::vec2 r0, glm::vec2 r1, int folds, float wall) {
    // One fold as (position in the fold, 0 valley .. 1 crest).
    const glm::vec2 fold[] = {{0.0f, 0.0f},  {0.08f, 0.0f},  {0.32f, 0.92f}, {0.38f, 1.0f},
                              {0.62f, 1.0f}, {0.68f, 0.92f}, {0.92f, 0.0f}};
    std::vector<glm::vec2> outer;
    for (int f = 0; f < folds; ++f)
        for (const glm::vec2& p : fold) {
            const float t = (float(f) + p.x) / float(folds);
            const glm::vec2 r = glm::mix(r0, r1, t);
            outer.emplace_back(r.x + (r.y - r.x) * p.y, glm::mix(z0, z1, t));
        }
    outer.emplace_back(r1.x, z1);
    std::vector<glm::vec2> loop = outer;
    for (auto it = outer.rbegin(); it != outer.rend(); ++it)
        loop.emplace_back(it->x - wall, it->y);
    return lathe(loop, true);
}

// A boot's mouth on its neck, from the housing outward along +Z. Round all
// about: the boots' file turns with the rod, and a round mouth shows no turn.
Mesh bootMouth(float valley) {
    Mesh m = tube(kNeckR + 4.5f, kNeckR + 0.3f, kMouth0, kMouth1);
    // It overlaps the mouth and the folds by 0.5 mm: touching faces would
    // hide each other from a ray.
    const glm::vec2 shoulder[] = {{kNeckR + 0.3f, kMouth1 - 0.5f},
                                  {kNeckR + 4.5f, kMouth1 - 0.5f},
                                  {valley, kMouth1 + 6.5f},
                                  {valley - 2.2f, kMouth1 + 6.5f}};
    m.append(lathe(shoulder, true));
    return m;
}

// The large bellows' folds end in a tail that slides in the rod's cup: at the
// rod's limits the tail's lip has moved 6.7 mm with the stretch and the cup
// 19 mm, and the lip stays 5 mm inside the cup's mouth and clear of its bottom.
const float kFoldsEnd = 128.0f, kTailEnd = 176.0f;
const float kCup0 = 150.0f, kCupBottom = 194.0f, kCupEnd = 212.0f;

Mesh rodCup() {
    // A cup clamped on the rod, the bellows' tail sliding inside it.
    const glm::vec2 cup[] = {{22, kCup0},
                             {25.5f, kCup0},
                             {25.5f, kCupEnd},
                             {kRod + 0.3f, kCupEnd},
                             {kRod + 0.3f, kCupBottom},
                             {22, kCupBottom}};
    Mesh m = lathe(cup, true);
    m.append(tube(27.5f, 25.3f, kCupBottom + 3, kCupEnd - 3)); // band clamp
    m.append(beveledBox({-5, 26.5f, kCupBottom + 3}, {5, 32, kCupEnd - 3}, 1.5f));
    return m.transform(kAlongX);
}

Mesh boots() {
    Mesh m;
    // Large bellows, housing neck to the rod's cup: the folds taper to the
    // tail that slides in the cup.
    Mesh large = bootMouth(36.0f);
    large.append(taperedBellows(kMouth1 + 6, kFoldsEnd, {36, 50}, {20, 32}, 5, 2.2f));
    large.append(tube(20.0f, 17.8f, kFoldsEnd - 0.5f, kTailEnd));
    large.append(tube(21.3f, 18.5f, kTailEnd - 8, kTailEnd + 0.5f)); // its lip
    m.append(large.transform(kAlongX));
    // Small boot: its far end is a sleeve the rod runs in, a wiper, not a clamp.
    Mesh small = bootMouth(31.0f);
    small.append(taperedBellows(kMouth1 + 6, 146, {31, 40}, {16, 27}, 5, 2.0f));
    small.append(tube(19, kRod + 0.3f, 145.5f, 160));
    // The wiper's garter spring; nothing reaches past x = -160, where the
    // rod's stop collar comes at the stretched end.
    small.append(torus(19.0f, 1.6f).transform(translate({0, 0, 153})));
    m.append(small.transform(frameAlong({0, 0, 0}, -X, Y)));
    return m;
}

Mesh frameBracket() {
    Mesh m;
    // A plate against the flange with the shell through it, down to a foot.
    std::vector<glm::vec2> pts = circle2d({0, 0}, 84);
    for (const glm::vec2 c : {glm::vec2(-110, -170), glm::vec2(110, -170)})
        pts.push_back(c);
    const Outline outline = hull2d(pts);
    // The shell's hole and the six flange bolts' holes, as (z, y).
    std::vector<Outline> holes{circle2d({0, 0}, 48)};
    for (int i = 0; i < 6; ++i) {
        const float t = glm::radians(30.0f + 60.0f * float(i));
        holes.push_back(circle2d({kFlangeBolts * std::sin(t), kFlangeBolts * std::cos(t)}, 4.3f));
    }
    m.append(plate(outline, holes, Z, Y, -kBracketFace, -6)); // w = Z x Y = -X: X from 6 to 20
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
    parts.push_back({"1703644.STL", rodCup()});
    parts.push_back({"1703645.STL", boots()});
    parts.push_back({"1703647.STL", frameBracket()});
    parts.push_back({"1703039.STL", sphericalBushing()});
    return parts;
}

} // namespace models
