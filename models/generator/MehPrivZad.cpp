// Rear of the rod drive on the gearbox: the rod swings about Y at its pivot,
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
const glm::vec3 kRodPivot(199.0f, 279.64f, 27.5f);
// The rod's eye rides the shank's post pin right below its pivot, 202.5 mm
// behind it: the shank's tilt turns about the eye, and the rod's 3 deg turn
// carries the eye 10.6 mm along the pin where the shank slides 10.
const glm::vec3 kRodEye(199.0f, 299.5f, -175.0f);
// The lever's ball straight above the shaft: its 10 deg roll moves the ball
// 10.7 mm along X as the shank slides 10, and the shank's tilt 93.5 mm above
// carries the cup 9.1 mm along Z as the shaft slides 8.
const glm::vec3 kBall(260.0f, 206.0f, -175.0f);
const float kPostPin = 9.5f;
const float kRodBall = 22.0f;

Mesh shaftWithLever() {
    Mesh m;
    const glm::mat4 axis = translate({kShaft.x, kShaft.y, 0});
    const glm::vec2 shaft[] = {{0, -240}, {10.5f, -240}, {12, -238.5f},
                               {12, 116}, {10.5f, 118},  {0, 118}};
    m.append(lathe(shaft, false).transform(axis));
    m.append(spurGear(1.25f, 18, -200, -150).transform(axis));
    // Upright lever: hub clamped on the shaft, arm up to the ball's stem.
    const float top = kBall.y - kShaft.y - 22;
    m.append(extrude(link2d({0, 0}, 21, {0, top}, 10), kBall.z - 6, kBall.z + 6).transform(axis));
    m.append(cylinder(21, kBall.z - 12, kBall.z + 12).transform(axis));
    m.append(bolt({kShaft.x + 9, kShaft.y - 24, kBall.z}, X, 8, 18));
    m.append(cylinderBetween(kBall - glm::vec3(0, 22, 0), kBall, 4.5f));
    m.append(sphere(kBall, 8));
    return m;
}

Mesh shank() {
    Mesh m;
    // Hub on the post pin, and a cheek on the pin's other side: the rod's eye
    // sits between them with 2.5 mm play each way.
    const float hub0 = 212.0f, hub1 = 240.0f, cheek0 = 182.0f, cheek1 = 187.0f;
    m.append(tubeBetween({hub0, kShankPivot.y, kShankPivot.z}, {hub1, kShankPivot.y, kShankPivot.z},
                         18, kPostPin + 0.3f));
    m.append(tubeBetween({cheek0, kShankPivot.y, kShankPivot.z},
                         {cheek1, kShankPivot.y, kShankPivot.z}, 18, kPostPin + 0.3f));
    // The bridge joining them runs behind the rod's eye.
    const float back = kShankPivot.z - 36.0f;
    m.append(beveledBox({cheek0, kShankPivot.y - 10, back},
                        {cheek1, kShankPivot.y + 10, kShankPivot.z - 12}, 1));
    m.append(beveledBox({cheek0, kShankPivot.y - 10, back},
                        {hub1 - 8, kShankPivot.y + 10, back + 10}, 2));
    m.append(beveledBox({hub0 + 2, kShankPivot.y - 10, back},
                        {hub1 - 8, kShankPivot.y + 10, kShankPivot.z - 12}, 2));
    // Lower arm from the hub down to the cup over the lever's ball, with a rib.
    const glm::vec2 arm[] = {{hub0 + 4, kShankPivot.y - 13},
                             {hub1, kShankPivot.y - 13},
                             {kBall.x + 12, kBall.y + 16},
                             {kBall.x - 12, kBall.y + 16}};
    m.append(plate(hull2d(arm), {}, X, Y, kBall.z - 7, kBall.z + 7));
    const glm::vec2 rib[] = {{hub0 + 10, kShankPivot.y - 14},
                             {hub1 - 4, kShankPivot.y - 14},
                             {kBall.x + 3, kBall.y + 18},
                             {kBall.x - 3, kBall.y + 18}};
    m.append(plate(hull2d(rib), {}, X, Y, kBall.z - 11, kBall.z + 11));
    // Ball cup open downward; its mouth clears the stem at the lever's full roll.
    std::vector<glm::vec2> cup;
    const float r = 9.3f; // the ball rides 1.2 mm loose in it
    for (int i = 0; i <= 10; ++i) {
        const float a = glm::radians(130.0f) * float(i) / 10.0f;
        cup.emplace_back(r * std::sin(a), r * std::cos(a));
    }
    cup.push_back({7.8f, -7.0f});
    cup.push_back({13.5f, -7.0f});
    cup.push_back({14.0f, 10.0f});
    cup.push_back({10.0f, 16.0f});
    cup.push_back({0.0f, 16.0f});
    m.append(lathe(cup, false).transform(frameAlong(kBall, Y)));
    return m;
}

Mesh rod() {
    Mesh m;
    // Eye on the post pin, loose enough for the rod's 3 deg turn.
    m.append(eye(kRodEye, X, 16, kPostPin + 1.3f, 16));
    // Forward past its ball in the support and on toward the driver, out of
    // the view.
    const glm::vec3 corners[] = {kRodEye + glm::vec3(0, 0, 14), kRodEye + glm::vec3(0, 0, 60),
                                 kRodPivot - glm::vec3(0, 0, 60), kRodPivot,
                                 kRodPivot + glm::vec3(0, 0, 2200)};
    m.append(sweepCircle(roundedPath(corners, 60), 10));
    m.append(sphere(kRodPivot, kRodBall));
    // The joint to the next length of rod: clamp, bolt, coupling sleeve.
    m.append(
        beveledBox(kRodPivot + glm::vec3(-16, -16, 90), kRodPivot + glm::vec3(16, 16, 140), 4));
    m.append(bolt(kRodPivot + glm::vec3(16, 0, 115), X, 10, 30));
    m.append(
        tubeBetween(kRodPivot + glm::vec3(0, 0, 230), kRodPivot + glm::vec3(0, 0, 290), 18, 9.5f));
    return m;
}

// A forged post on the cover carrying the shank's pin: a foot bolted to the
// cover, a tapering shank leaning out to the pin's line, and a boss round
// the pin with its locking bolt.
Mesh shankPost() {
    Mesh m;
    const float x0 = 142.0f, x1 = 170.0f, xm = 0.5f * (x0 + x1);
    m.append(beveledBox({x0 - 14, 124.5f, -132}, {x1 + 14, 137, -92}, 3));
    for (float x : {x0 - 6, x1 + 6})
        m.append(bolt({x, 137, -112}, Y, 8, 12));
    // The shank: chamfered sections, broad at the foot, slim under the boss.
    auto section = [](glm::vec3 c, float hx, float hz, float cut) {
        std::vector<glm::vec3> p;
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                p.push_back(c + glm::vec3(sx * hx, 0, sz * (hz - cut)));
                p.push_back(c + glm::vec3(sx * (hx - cut), 0, sz * hz));
            }
        return p;
    };
    std::vector<glm::vec3> lower = section({xm, 136, -112}, 22, 19, 6);
    const std::vector<glm::vec3> waist = section({xm, 205, -150}, 14, 14, 4);
    lower.insert(lower.end(), waist.begin(), waist.end());
    m.append(convexHull(lower));
    std::vector<glm::vec3> upper = waist;
    const std::vector<glm::vec3> neck = section({xm, kShankPivot.y - 8, kShankPivot.z}, 13, 13, 4);
    upper.insert(upper.end(), neck.begin(), neck.end());
    m.append(convexHull(upper));
    // The boss round the pin, chamfered at both faces.
    const glm::vec2 boss[] = {{0, 0},        {18, 0},     {21, 3}, {21, x1 - x0 - 3},
                              {18, x1 - x0}, {0, x1 - x0}};
    m.append(lathe(boss, false).transform(frameAlong({x0, kShankPivot.y, kShankPivot.z}, X)));
    m.append(bolt({xm, kShankPivot.y + 21, kShankPivot.z}, Y, 8, 30));
    m.append(pin({x0 + 18, kShankPivot.y, kShankPivot.z}, {252, kShankPivot.y, kShankPivot.z},
                 kPostPin));
    return m;
}

// The rod's support ahead of the shank: its ball turns in a split housing on
// a pillar standing on the shift tower's base.
Mesh rodSupport() {
    Mesh m;
    const glm::vec3 c = kRodPivot;
    m.append(splitBallHousing(c, Z, kRodBall, 10));
    // The pillar down to its foot.
    const float foot = 133.0f;
    const glm::vec3 under = c - glm::vec3(0, 30, 0);
    const glm::vec2 pillar[] = {{-18, 0}, {18, 0}, {12, under.y - foot}, {-12, under.y - foot}};
    m.append(plate(pillar, {}, X, Y, -8, 8, glm::vec3(c.x, foot, c.z)));
    m.append(plate(pillar, {}, Z, Y, -8, 8, glm::vec3(c.x, foot, c.z)));
    m.append(beveledBox({c.x - 24, 124.5f, c.z - 24}, {c.x + 24, foot + 6, c.z + 24}, 2));
    return m;
}

} // namespace

std::vector<PartModel> designMehPrivZad() {
    std::vector<PartModel> parts;
    Mesh housing = gearbox();
    housing.append(shankPost());
    housing.append(rodSupport());
    parts.push_back({"6S700BOmeh.STL", std::move(housing)});
    parts.push_back({"Valik+RichagMeh.STL", shaftWithLever()});
    parts.push_back({"Tyaga206500zad.STL", rod()});
    parts.push_back({"Hvostovik032.STL", shank()});
    return parts;
}

} // namespace models
