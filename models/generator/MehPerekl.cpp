// Cable-drive shift mechanism on the gearbox: the cable turns the two-arm
// lever about Y, whose rod slides the shift shaft along Z (selection); the
// other cable turns the shaft about Z by its lever (engagement).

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

// The shaft with splines at its outer end, the engagement lever up to the
// large joint's stud, and the selection arm carrying the rod's ball.
Mesh shaftWithLevers() {
    Mesh m;
    const glm::mat4 axis = translate({kShaft.x, kShaft.y, 0});
    const glm::vec2 shaft[] = {{0, -236}, {10.5f, -236}, {12, -234.5f}, {12, 116}, {10.5f, 118}, {0, 118}};
    m.append(lathe(shaft, false).transform(axis));
    m.append(spurGear(1.25f, 18, -233, -200).transform(axis));
    // Engagement lever, clamped on the splines.
    const Outline lever = link2d({0, 0}, 21, {0, 70}, 13);
    const Outline studHole[] = {circle2d({0, 70}, 6.3f)};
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
    m.append(tubeBetween({kLeverPivot.x, 180, kLeverPivot.z}, {kLeverPivot.x, 213, kLeverPivot.z}, 16, 7.7f));
    const glm::vec2 hub(kLeverPivot.x, kLeverPivot.z);
    // Arm to the small joint's stud, under its ball; the plane is X-Z, so the
    // thickness runs down Y (w = -Y).
    const Outline toJoint = link2d(hub, 16, kSmallJoint, 10);
    const Outline jointHoles[] = {circle2d(hub, 7.7f), circle2d(kSmallJoint, 4.3f)};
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
    // (radius, height above the ball at rest): flared mouth below, cap on top.
    const glm::vec2 sleeve[] = {{13.5f, -16}, {15.5f, -16}, {15.5f, 22}, {13, 26}, {0, 26}, {0, 21},
                                {10.5f, 21},  {10.5f, -10}};
    m.append(lathe(sleeve, true).transform(frameAlong(kRodBall, Y)));
    return m;
}

} // namespace

std::vector<PartModel> designMehPerekl() {
    std::vector<PartModel> parts;
    parts.push_back({"6S700BO.STL", gearbox(false)});
    parts.push_back({"Rychag_2_plech.STL", twoArmLever()});
    parts.push_back({"Valik+Richag.STL", shaftWithLevers()});
    parts.push_back({"Tyaga.STL", rod()});
    parts.push_back(smallCableJoint());
    parts.push_back(largeCableJoint());
    return parts;
}

} // namespace models
