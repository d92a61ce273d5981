// Rear of the rod drive on the gearbox: the rod swings about Y at its eye,
// the shank slides along X on its post and tilts about X, its lower arm
// driving the shift shaft's lever.

#include "models/generator/Common.h"
#include "models/generator/Designs.h"
#include "models/generator/Gearbox.h"

namespace models {

namespace {

const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
const glm::vec3 kShaft(260.0f, 144.5f, -221.0f);
const glm::vec3 kShankPivot(224.0f, 299.5f, -175.0f);
const glm::vec3 kRodEye(199.0f, 279.64f, 27.5f);
const glm::vec3 kFinger(224.0f, 222.0f, -175.0f); // ball on the shaft's lever

Mesh shaftWithLever() {
    Mesh m;
    const glm::mat4 axis = translate({kShaft.x, kShaft.y, 0});
    const glm::vec2 shaft[] = {{0, -240}, {10.5f, -240}, {12, -238.5f}, {12, 116}, {10.5f, 118}, {0, 118}};
    m.append(lathe(shaft, false).transform(axis));
    m.append(spurGear(1.25f, 18, -200, -150).transform(axis));
    const glm::vec2 end(kFinger.x - kShaft.x, kFinger.y - kShaft.y - 14);
    m.append(extrude(link2d({0, 0}, 21, end, 11), kFinger.z - 6, kFinger.z + 6).transform(axis));
    m.append(cylinder(21, kFinger.z - 12, kFinger.z + 12).transform(axis));
    m.append(bolt({kShaft.x + 9, kShaft.y - 24, kFinger.z}, X, 8, 18));
    m.append(cylinderBetween(kFinger - glm::vec3(0, 16, 0), kFinger, 5));
    m.append(sphere(kFinger, 8));
    return m;
}

Mesh shank() {
    Mesh m;
    m.append(eye(kShankPivot, X, 18, 9.8f, 24));
    // Body forward along Z to the rod's fork.
    const glm::vec3 front = kShankPivot + glm::vec3(0, 0, 170);
    m.append(tubeBetween(kShankPivot + glm::vec3(0, 0, 12), front, 14, 9));
    m.append(cylinderBetween(front - glm::vec3(0, 0, 4), front + glm::vec3(0, 0, 8), 17));
    for (float dy : {-21.0f, 11.0f}) {
        const Outline cheek = hull2d(std::vector<glm::vec2>{{front.z - 2, front.x - 12}, {front.z + 8, front.x + 12},
                                                             {front.z - 2, front.x + 12}, {front.z + 8, front.x - 12},
                                                             {kRodEye.z + 14, kRodEye.x - 14}, {kRodEye.z + 14, kRodEye.x + 14},
                                                             {kRodEye.z - 10, kRodEye.x - 14}});
        const Outline hole[] = {circle2d({kRodEye.z, kRodEye.x}, 8.2f)};
        m.append(plate(cheek, hole, Z, X, kRodEye.y + dy, kRodEye.y + dy + 10)); // w = Y
    }
    m.append(pin(kRodEye - glm::vec3(0, 26, 0), kRodEye + glm::vec3(0, 26, 0), 8));
    // Lower arm down to the cup round the shaft lever's ball.
    m.append(beveledBox({kShankPivot.x - 7, kFinger.y + 10, kShankPivot.z - 7},
                        {kShankPivot.x + 7, kShankPivot.y - 12, kShankPivot.z + 7}, 2));
    const glm::vec2 cup[] = {{0, -12}, {9, -12}, {13, -4}, {13, 8}, {9, 13}, {0, 13}};
    m.append(lathe(cup, false).transform(frameAlong(kFinger, Y)).transform(translate({0, 4, 0})));
    return m;
}

Mesh rod() {
    Mesh m;
    m.append(eye(kRodEye, Y, 16, 8.2f, 18));
    m.append(cylinderBetween(kRodEye + glm::vec3(0, 0, 12), kRodEye + glm::vec3(0, 0, 640), 12));
    m.append(beveledBox(kRodEye + glm::vec3(-16, -16, 60), kRodEye + glm::vec3(16, 16, 110), 4)); // clamp
    m.append(bolt(kRodEye + glm::vec3(16, 0, 85), X, 10, 30));
    m.append(tubeBetween(kRodEye + glm::vec3(0, 0, 200), kRodEye + glm::vec3(0, 0, 260), 18, 11.5f));
    return m;
}

} // namespace

std::vector<PartModel> designMehPrivZad() {
    std::vector<PartModel> parts;
    parts.push_back({"6S700BOmeh.STL", gearbox(true)});
    parts.push_back({"Valik+RichagMeh.STL", shaftWithLever()});
    parts.push_back({"Tyaga206500zad.STL", rod()});
    parts.push_back({"Hvostovik032.STL", shank()});
    return parts;
}

} // namespace models
