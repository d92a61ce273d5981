// Cable-drive shift mechanism on the gearbox: the cable turns the two-arm
// lever about Y, whose rod slides the shift shaft along Z (selection); the
// other cable turns the shaft about Z by its lever (engagement).

#include "models/generator/CableSheath.h"
#include "models/generator/Common.h"
#include "models/generator/Designs.h"
#include "models/generator/Gearbox.h"

namespace models {

namespace {

const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
const glm::vec3 kShaft(260.0f, 144.5f, -211.0f);
const glm::vec3 kLeverPivot(408.0f, 187.0f, 6.0f);
const glm::vec3 kRodPin(323.0f, 219.0f, 6.0f);
const glm::vec3 kRodBall(323.0f, 219.0f, -118.0f);
const glm::vec2 kSmallJoint(408.0f, -67.0f); // (x, z); its ball is at Y 209
const glm::vec3 kSmallBall(408.0f, 209.0f, -67.0f);
const glm::vec3 kLargeBall(260.0f, 214.5f, -199.0f);
// The cable ends leave the joints along the joints' own X: the small one's
// along X, the large one's turned down by its resting roll of -8 deg.
const glm::vec3 kSmallCable(1.0f, 0.0f, 0.0f);
const glm::vec3 kLargeCable(0.990268052f, -0.139173101f, 0.0f);

// The shaft with splines at its outer end, the engagement lever up to the
// large joint's stud, and the selection arm carrying the rod's ball.
Mesh shaftWithLevers() {
    Mesh m;
    const glm::mat4 axis = translate({kShaft.x, kShaft.y, 0});
    const glm::vec2 shaft[] = {{0, -236}, {10.5f, -236}, {12, -234.5f},
                               {12, 116}, {10.5f, 118},  {0, 118}};
    m.append(lathe(shaft, false).transform(axis));
    m.append(spurGear(1.25f, 18, -233, -200).transform(axis));
    // Engagement lever, clamped on the splines.
    const Outline lever = link2d({0, 0}, 21, {0, 70}, 13);
    // The stud's hole slotted 1 mm outward: the lever's arc leaves the
    // joint's straight travel at the engagement limits.
    const Outline studHole[] = {link2d({0, 70}, 6.3f, {0, 71.0f}, 6.3f)};
    m.append(extrude(lever, studHole, -217, -209).transform(axis));
    m.append(cylinder(21, -222, -204).transform(axis));
    m.append(beveledBox({-7, -33, -220}, {7, -16, -206}, 2).transform(axis));
    m.append(bolt({kShaft.x + 9, kShaft.y - 26, -213}, X, 8, 18));
    // Selection arm to the ball in the rod's sleeve, on a long stem: the ball
    // rides 12 mm up and down the sleeve as the shaft turns.
    const glm::vec2 end(kRodBall.x - kShaft.x, kRodBall.y - kShaft.y - 36);
    m.append(extrude(link2d({0, 0}, 18, end, 11), -126, -110).transform(axis));
    m.append(extrude(link2d({0, 0}, 10, end, 6), -130, -106).transform(axis)); // rib
    m.append(cylinder(18, -130, -106).transform(axis));
    m.append(cylinderBetween({kRodBall.x, kRodBall.y - 40, kRodBall.z}, kRodBall, 4.5f));
    m.append(sphere(kRodBall, 9));
    return m;
}

Mesh twoArmLever() {
    Mesh m;
    m.append(tubeBetween({kLeverPivot.x, 180, kLeverPivot.z}, {kLeverPivot.x, 213, kLeverPivot.z},
                         16, 7.7f));
    const glm::vec2 hub(kLeverPivot.x, kLeverPivot.z);
    // Arm to the small joint's stud, under its ball; the plane is X-Z, so the
    // thickness runs down Y (w = -Y).
    const Outline toJoint = link2d(hub, 16, kSmallJoint, 10);
    // The stud's hole opened for the 0.4 mm its arc leaves the cable end's
    // straight travel at the selection limits.
    const Outline jointHoles[] = {circle2d(hub, 7.7f), circle2d(kSmallJoint, 4.7f)};
    m.append(plate(toJoint, jointHoles, X, Z, -199.9f, -193.9f));
    // Arm to the rod, higher up the hub.
    const glm::vec2 rod(kRodPin.x, kRodPin.z);
    const Outline toRod = link2d(hub, 16, rod, 12);
    const Outline rodHoles[] = {circle2d(hub, 7.7f)};
    m.append(plate(toRod, rodHoles, X, Z, -210, -204));
    m.append(pin({kRodPin.x, 201, kRodPin.z}, {kRodPin.x, 228, kRodPin.z}, 7.4f));
    m.append(cylinderBetween({kRodPin.x, 226.5f, kRodPin.z}, {kRodPin.x, 229, kRodPin.z}, 11));
    return m;
}

// The rod: an eye on the lever's pin, and an upright sleeve the selection
// arm's ball slides in. The rod only pitches about Y while the shaft's turn
// lifts the ball 10 mm and drops it 12: the sleeve takes that and still
// pushes the ball along Z for selection.
Mesh rod() {
    Mesh m;
    m.append(eye(kRodPin, Y, 16, 7.6f, 14));
    m.append(cylinderBetween(kRodPin - glm::vec3(0, 0, 14), kRodBall + glm::vec3(0, 0, 14), 8));
    m.append(hexPrism(18, 0, 10).transform(frameAlong(kRodPin - glm::vec3(0, 0, 30), -Z)));
    m.append(threadRings(kRodPin - glm::vec3(0, 0, 45), kRodPin - glm::vec3(0, 0, 75), 8, 2.5f));
    // The sleeve's bore fits the ball along the rod's push (Z), set 0.25 mm
    // toward where the rod's swing presses it at the engagement limit, and
    // is slotted across the push (X) for the shaft's swing of the ball; its
    // mouth below is opened wider, a cap on top.
    const Outline bore[] = {link2d({-0.25f, -2.0f}, 9.45f, {-0.25f, 2.0f}, 9.45f)};
    const Outline mouth[] = {link2d({0, -2.0f}, 13.0f, {0, 2.0f}, 13.0f)};
    const Outline wall = circle2d({0, 0}, 15.5f);
    m.append(plate(wall, mouth, Z, X, -16, -10, kRodBall));
    m.append(plate(wall, bore, Z, X, -10, 21, kRodBall));
    const glm::vec2 cap[] = {{0, 21}, {15.5f, 21}, {15.5f, 22}, {13, 26}, {0, 26}};
    m.append(lathe(cap, false).transform(frameAlong(kRodBall, Y)));
    return m;
}

// The two sheaths' ends (ball, axis, boot from and to, boot bore and outer
// radius, fitting's end, bracket's plane, fitting's radius, way off the view).
const SheathEnd kSmallSheath{
    kSmallBall, kSmallCable,
    40,         70,
    8,          13.5f,
    118,        90,
    7,          {{640, 209, -67}, {760, 150, -80}, {900, -60, -150}, {2200, -480, -300}}};
const SheathEnd kLargeSheath{
    kLargeBall, kLargeCable,
    56,         100,
    18.5f,      25,
    160,        138,
    9,          {{520, 178, -199}, {700, 150, -205}, {860, -40, -200}, {2200, -520, -330}}};

// The small cable's sheath: anchored on an upright bracket on the cover
// behind the two-arm lever, then down past the rear housing.
Mesh smallCableAnchor() {
    const SheathEnd& c = kSmallSheath;
    Mesh m = sheathEnd(c);
    const float x = kSmallBall.x + c.bracketAt;
    const glm::vec2 upright[] = {{-92, 124}, {-42, 124}, {-51, 209}, {-67, 225}, {-83, 209}};
    const Outline hole[] = {circle2d({kSmallBall.z, kSmallBall.y}, c.fittingRadius + 0.3f)};
    m.append(plate(hull2d(upright), hole, Z, Y, -(x + 3), -(x - 3))); // Z x Y = -X
    m.append(beveledBox({x - 2, 124.5f, -92}, {x + 24, 131, -42}, 2));
    for (float z : {-82.0f, -52.0f})
        m.append(bolt({x + 14, 131, z}, Y, 8, 12));
    return m;
}

// The large cable's sheath: anchored on a bracket leaning out from the
// cover's edge, then along the case's left side and away.
Mesh largeCableAnchor() {
    const SheathEnd& c = kLargeSheath;
    Mesh m = sheathEnd(c);
    // The bracket lies across the cable: leaning 8 deg like it, from a boss
    // round the fitting down to a foot on the cover.
    const glm::vec3 centre = kLargeBall + kLargeCable * c.bracketAt;
    const glm::vec3 up = glm::cross(Z, kLargeCable); // in the bracket's plane, square to Z
    const float down = (centre.y - 125.0f) / up.y;
    const glm::vec2 arm[] = {{-18, -18}, {-18, 18}, {18, 18}, {18, -18}, {-down, 56}, {-down, 92}};
    const Outline hole[] = {circle2d({0, 0}, c.fittingRadius + 0.3f)};
    Outline outline = hull2d(arm);
    m.append(plate(outline, hole, up, Z, -3, 3, centre));
    const glm::vec3 foot = centre - up * down;
    m.append(beveledBox({foot.x - 4, 124.5f, centre.z + 50}, {foot.x + 24, 131, centre.z + 96}, 2));
    for (float dz : {60.0f, 86.0f})
        m.append(bolt({foot.x + 12, 131, centre.z + dz}, Y, 8, 12));
    return m;
}

// Pedestal and pin of the two-arm lever on the cover.
Mesh leverPedestal() {
    Mesh m;
    m.append(beveledBox({388, 124, -14}, {428, 150, 26}, 3));
    m.append(cylinderBetween({408, 149, 6}, {408, 178, 6}, 15));
    m.append(pin({408, 170, 6}, {408, 218, 6}, 7.5f));
    m.append(cylinderBetween({408, 217, 6}, {408, 220, 6}, 11));
    return m;
}

} // namespace

std::vector<PartModel> designMehPerekl() {
    std::vector<PartModel> parts;
    Mesh housing = gearbox();
    housing.append(leverPedestal());
    housing.append(smallCableAnchor());
    housing.append(largeCableAnchor());
    parts.push_back({"6S700BO.STL", std::move(housing)});
    parts.push_back({"Rychag_2_plech.STL", twoArmLever()});
    parts.push_back({"Valik+Richag.STL", shaftWithLevers()});
    parts.push_back({"Tyaga.STL", rod()});
    parts.push_back(smallCableJoint());
    parts.push_back(largeCableJoint());
    return parts;
}

} // namespace models
