// Hydropneumatic clutch drive of the 430 clutch: pedal at the origin turning
// about Z, its pusher and spring; on the engine line along X the flywheel
// (420 face), driven and pressure discs, the pull-type release sleeve at 520,
// the fork lever about Z at (579, -85) pulled by the booster's pusher.
// The fork's arm is as long as the pusher's stroke needs: 8.8 deg of the
// fork over 17.6 mm of the pusher makes 115 mm.

#include "models/generator/Common.h"
#include "models/generator/Designs.h"

namespace models {

namespace {

const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
const glm::mat4 kAlongX = frameAlong({0, 0, 0}, X, Y);
const glm::vec3 kPusherEye(67.72f, -1.51f, 6.0f);
const glm::vec3 kPusherAxis(-0.258819f, -0.965926f, 0.0f); // along the pusher, into the master cylinder
const glm::vec3 kSpringTop(46.0f, 80.0f, 15.0f);
const float kSpringLength = 70.0f; // from the anchor to the pedal's pin: the stretch then follows the pin
const glm::vec3 kForkPivot(579.0f, -85.0f, 0.0f);
const float kTrunnionX = 572.5f;
const glm::vec3 kBoosterEnd(579.0f, -200.0f, 0.0f);

Mesh gearboxAndBrackets() {
    Mesh m;
    // Gearbox behind the clutch housing, output at its far end.
    m.append(beveledBox({640, -250, -170}, {1000, 140, 170}, 16));
    m.append(beveledBox({660, 138, -150}, {980, 152, 150}, 4));
    for (float x = 690.0f; x <= 960.0f; x += 60.0f)
        for (float z : {-150.0f, 150.0f})
            m.append(bolt({x, 152, z}, Y, 10, 14));
    const glm::vec2 rear[] = {{0, -5}, {120, -5}, {90, 50}, {60, 70}, {0, 70}};
    m.append(lathe(rear, false).transform(frameAlong({995, 0, 0}, X)));
    for (float x = 700.0f; x <= 950.0f; x += 84.0f)
        for (float z : {-178.0f, 178.0f})
            m.append(beveledBox({x - 4, -240, z - 8}, {x + 4, 130, z + 8}, 2));
    // Booster (pneumohydraulic unit) under the gearbox.
    const float by = kBoosterEnd.y;
    m.append(cylinderBetween({640, by, 0}, {800, by, 0}, 42));
    m.append(cylinderBetween({800, by, 0}, {860, by, 0}, 55));
    m.append(cylinderBetween({860, by, 0}, {880, by, 0}, 40));
    m.append(beveledBox({700, by - 48, -30}, {760, by - 30, 30}, 3));
    m.append(cylinderBetween({720, by - 42, 0}, {720, by + 20, 40}, 6)); // hose
    // Pedal bracket with the pivot pin, the spring's anchor, master cylinder.
    m.append(beveledBox({-60, -40, -40}, {120, 120, -28}, 4));
    m.append(pin({0, 0, -30}, {0, 0, 34}, 8));
    m.append(beveledBox({30, 82, 6}, {62, 96, 24}, 2));
    m.append(tubeBetween(kSpringTop + glm::vec3(0, 0, -7), kSpringTop + glm::vec3(0, 0, 9), 9, 3));
    const glm::vec3 mc = kPusherEye + kPusherAxis * 110.0f;
    const glm::vec2 cyl[] = {{0, 0}, {22, 0}, {24, 4}, {24, 110}, {18, 125}, {0, 125}};
    m.append(lathe(cyl, false).transform(frameAlong(mc, kPusherAxis)));
    m.append(cylinderBetween(mc + kPusherAxis * 30.0f, mc + kPusherAxis * 30.0f + glm::vec3(0, 0, -60), 9));
    m.append(cylinderBetween(mc + kPusherAxis * 10.0f + glm::vec3(0, 0, -34), mc + kPusherAxis * 10.0f + glm::vec3(0, 0, -40), 30));
    return m;
}

Mesh pedal() {
    Mesh m;
    m.append(tubeBetween({0, 0, -14}, {0, 0, 28}, 18, 8.2f));
    const glm::vec3 arm[] = {{0, -10, 6}, {-20, -170, 6}, {-75, -300, 6}};
    m.append(sweepCircle(roundedPath(arm, 140, 14), 9));
    m.append(beveledBox({-112, -320, -30}, {-48, -304, 42}, 5).transform(translate({0, 0, 0})));
    // Upper arm to the pusher's pin and the spring's hook.
    m.append(extrude(link2d({0, 0}, 16, {kPusherEye.x, kPusherEye.y}, 11), 9, 15));
    m.append(extrude(link2d({0, 0}, 14, {kSpringTop.x, kSpringTop.y - kSpringLength}, 7), 15, 21));
    m.append(pin(kPusherEye + glm::vec3(0, 0, -12), kPusherEye + glm::vec3(0, 0, 10), 5));
    m.append(pin({kSpringTop.x, kSpringTop.y - kSpringLength, 12}, {kSpringTop.x, kSpringTop.y - kSpringLength, 26}, 3));
    return m;
}

Mesh pedalPusher() {
    Mesh m;
    m.append(eye(kPusherEye, Z, 10, 5.2f, 10));
    m.append(cylinderBetween(kPusherEye + kPusherAxis * 8.0f, kPusherEye + kPusherAxis * 130.0f, 5.5f));
    m.append(hexPrism(14, 0, 7).transform(frameAlong(kPusherEye + kPusherAxis * 30.0f, kPusherAxis)));
    m.append(threadRings(kPusherEye + kPusherAxis * 40.0f, kPusherEye + kPusherAxis * 80.0f, 5.5f, 1.8f));
    m.append(frustum(14, 6, 0, 12).transform(frameAlong(kPusherEye + kPusherAxis * 90.0f, -kPusherAxis)));
    return m;
}

Mesh pedalSpring() {
    // Hooks on both ends; it stretches down -Y (its carrier's +Y).
    Mesh m = helicalSpring(8, 1.6f, kSpringLength - 12, 12, 24, 8).transform(translate({0, 0, 6}));
    m.append(torus(6, 1.6f, 20, 8).transform(rotateX(90)).transform(translate({0, -6, 6})));
    m.append(torus(6, 1.6f, 20, 8).transform(rotateX(90)).transform(translate({0, 6, kSpringLength - 6})));
    return m.transform(frameAlong(kSpringTop, -Y, Z));
}

Mesh clutchHousing() {
    // A shell open to the flywheel, closing toward the gearbox. Its rear
    // part has a window at the bottom that the fork's arm and the booster's
    // pusher pass through (+-12 deg about -Y, from X 535 back).
    const glm::vec2 front[] = {{255, 428}, {268, 428}, {268, 440}, {250, 470}, {232.5f, 535}, {222.5f, 535},
                               {240, 470}, {255, 440}};
    const glm::vec2 rear[] = {{232.5f, 535}, {215, 600}, {200, 646}, {188, 646}, {205, 600}, {222.5f, 535}};
    Mesh m = lathe(front, true).transform(kAlongX);
    m.append(lathePart(rear, -168, 168).transform(kAlongX));
    // Lips round the window.
    for (float s : {1.0f, -1.0f}) {
        const glm::vec2 lip[] = {{535, -226}, {600, -208}, {646, -193}, {646, -204}, {600, -219}, {535, -237}};
        const float z = s * 45.0f;
        m.append(extrude(lip, z - 4, z + 4));
    }
    m.append(tubeBetween({600, 0, 0}, {646, 0, 0}, 75, 40)); // bearing cap round the input shaft
    for (int i = 0; i < 12; ++i) {
        const float t = glm::radians(15.0f + 30.0f * float(i));
        m.append(bolt({440, 262 * std::cos(t), 262 * std::sin(t)}, X, 10, 16));
    }
    return m;
}

Mesh flywheelHousing() {
    const glm::vec2 shell[] = {{255, 360}, {280, 360}, {280, 380}, {272, 385}, {272, 427.6f}, {258, 427.6f},
                               {258, 385}, {240, 380}, {240, 368}};
    Mesh m = lathe(shell, true).transform(kAlongX);
    // Inspection hatch and the starter's bore.
    m.append(beveledBox({385, -300, -60}, {420, -272, 60}, 4));
    m.append(tubeBetween({370, 200, 150}, {420, 200, 150}, 62, 48));
    return m;
}

Mesh flywheel() {
    Mesh m;
    const glm::vec2 body[] = {{0, 360}, {60, 360}, {60, 350}, {140, 350}, {140, 362}, {205, 362},
                              {212, 370}, {212, 420}, {40, 420}, {40, 400}, {0, 400}};
    m.append(lathe(body, false).transform(kAlongX));
    m.append(spurGear(3.25f, 132, 372, 392, 0).transform(kAlongX)); // ring gear
    for (int i = 0; i < 8; ++i) {
        const float t = glm::radians(22.5f * 2 * float(i));
        m.append(bolt({400, 52 * std::cos(t), 52 * std::sin(t)}, X, 12, 30));
    }
    return m;
}

Mesh drivenDisc() {
    Mesh m;
    // Linings either side of the steel disc, hub on splines, damper springs.
    m.append(tube(200, 125, 421, 425).transform(kAlongX));
    m.append(tube(200, 125, 428, 432).transform(kAlongX));
    m.append(tube(190, 60, 425, 428).transform(kAlongX));
    for (int i = 0; i < 16; ++i) {
        const float t = 2.0f * kPi * (float(i) + 0.5f) / 16.0f;
        const glm::vec3 rivet(426.5f, 160 * std::cos(t), 160 * std::sin(t));
        m.append(cylinderBetween(rivet - glm::vec3(4.5f, 0, 0), rivet + glm::vec3(4.5f, 0, 0), 3.2f, 8));
    }
    m.append(tube(90, 60, 422, 434).transform(kAlongX)); // damper plates
    for (int i = 0; i < 8; ++i) {
        const float t = 2.0f * kPi * float(i) / 8.0f;
        const glm::vec3 c(428, 75 * std::cos(t), 75 * std::sin(t));
        const glm::vec3 tangent(0, -std::sin(t), std::cos(t));
        m.append(helicalSpring(7, 1.5f, 30, 5, 20, 8).transform(frameAlong(c - tangent * 15.0f, tangent, X)));
    }
    m.append(tube(55, 28, 410, 446).transform(kAlongX));
    const Outline splines = gearOutline(2.0f, 24);
    Outline inner(splines.size());
    for (std::size_t i = 0; i < splines.size(); ++i)
        inner[i] = splines[i];
    m.append(starLoft(inner, 412, inner, 444, 0).transform(kAlongX)); // splined bore's core
    return m;
}

Mesh pressureDisc() {
    Mesh m;
    m.append(tube(205, 125, 433, 455).transform(kAlongX)); // pressure plate
    // Stamped cover bolted to the flywheel.
    const glm::vec2 cover[] = {{214, 422}, {250, 422}, {250, 428}, {222, 428}, {222, 470}, {150, 484},
                               {150, 477}, {215, 465}};
    m.append(lathe(cover, true).transform(kAlongX));
    for (int i = 0; i < 12; ++i) {
        const float t = glm::radians(15.0f + 30.0f * float(i));
        m.append(bolt({428, 238 * std::cos(t), 238 * std::sin(t)}, X, 10, 10));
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
        m.append(beveledBox({440, 200, -25}, {446, 218, 25}, 1).transform(rotateX(120.0f * float(i) + 40.0f)));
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
    m.append(tubeBetween(kForkPivot + glm::vec3(0, 0, -60), kForkPivot + glm::vec3(0, 0, 60), 16, 8));
    // Two prongs up to the sleeve's trunnions, one arm down to the booster.
    for (float s : {1.0f, -1.0f}) {
        const Outline prong = link2d({0, 0}, 15, {kTrunnionX - kForkPivot.x, 85}, 12);
        const Outline hole[] = {circle2d({kTrunnionX - kForkPivot.x, 85}, 7.3f)};
        const float z0 = s > 0 ? 63.0f : -71.0f;
        m.append(extrude(prong, hole, z0, z0 + 8).transform(translate({kForkPivot.x, kForkPivot.y, 0})));
    }
    m.append(extrude(link2d({0, 0}, 18, {0, kBoosterEnd.y - kForkPivot.y}, 12), -8, 8)
                 .transform(translate({kForkPivot.x, kForkPivot.y, 0})));
    const Outline rib = link2d({0, -10}, 6, {0, kBoosterEnd.y - kForkPivot.y + 30}, 4);
    m.append(extrude(rib, -12, 12).transform(translate({kForkPivot.x, kForkPivot.y, 0})));
    m.append(pin(kBoosterEnd + glm::vec3(0, 0, -20), kBoosterEnd + glm::vec3(0, 0, 20), 6));
    return m;
}

Mesh boosterPusher() {
    Mesh m;
    // Clevis cheeks: the pin's hole is a slot 1.6 mm long toward the fork's
    // pivot, for the 1.35 mm the pin's arc rises at full stroke.
    const Outline cheek = roundedRect2d({-14, -12}, {14, 12}, 3);
    const Outline slot[] = {link2d({0, 0}, 6.2f, {0, 1.6f}, 6.2f)};
    for (float s : {1.0f, -1.0f})
        m.append(plate(cheek, slot, X, Y, s > 0 ? 9 : -19, s > 0 ? 19 : -9, kBoosterEnd));
    m.append(beveledBox(kBoosterEnd + glm::vec3(15, -12, -19), kBoosterEnd + glm::vec3(28, 12, 19), 2));
    m.append(cylinderBetween(kBoosterEnd + glm::vec3(24, 0, 0), {660, kBoosterEnd.y, 0}, 9));
    m.append(hexPrism(22, 0, 10).transform(frameAlong(kBoosterEnd + glm::vec3(34, 0, 0), X)));
    // Boot over the pusher where it enters the booster.
    m.append(bellows(10, 20, 40, 4, 1.5f).transform(frameAlong({602, kBoosterEnd.y, 0}, X)));
    return m;
}

Mesh outputFlange() {
    Mesh m;
    m.append(cylinder(48, 1055, 1100).transform(kAlongX));
    const glm::vec2 disc[] = {{30, 1100}, {92, 1100}, {92, 1114}, {30, 1114}};
    m.append(lathe(disc, true).transform(kAlongX));
    for (int i = 0; i < 8; ++i) {
        const float t = glm::radians(22.5f + 45.0f * float(i));
        m.append(bolt({1114, 74 * std::cos(t), 74 * std::sin(t)}, X, 10, 16));
    }
    m.append(hexPrism(50, 0, 14).transform(frameAlong({1114, 0, 0}, X)));
    return m;
}

} // namespace

std::vector<PartModel> designPrivSCbol() {
    std::vector<PartModel> parts;
    parts.push_back({"SCnepodv.STL", gearboxAndBrackets()});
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
