// Drive axle: the pinion turns about X at the origin and meets the ring gear
// of the differential, which turns about Z at (363, 0, -70) with the
// half-shafts; the wheel-side reduction at Z -690 is a planetary set whose
// carrier turns about Z and whose planets turn on pins parallel to it.

#include "models/generator/Common.h"
#include "models/generator/Designs.h"

namespace models {

namespace {

const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
const glm::vec3 kDiff(363.0f, 0.0f, -70.0f);
const glm::vec3 kWheel(363.0f, 0.0f, -690.0f);
// The planet the scene carries; its proxy twin stands opposite.
const glm::vec3 kPlanet(295.5f, 49.0f, -635.0f);
const glm::vec3 kTwin(430.5f, -48.5f, -635.0f);
const float kModule = 3.5f;

glm::mat4 onAxle(float z) { return translate({kDiff.x, kDiff.y, z}); }

Mesh housing() {
    Mesh m;
    // Banjo round the differential, axle tubes to both wheels.
    const glm::vec2 banjo[] = {{0, -200}, {150, -200}, {235, -150}, {250, -70}, {235, 10},
                               {150, 55}, {0, 55}};
    m.append(lathe(banjo, false).transform(onAxle(0)));
    m.append(tube(78, 60, -600, -195).transform(onAxle(0)));
    m.append(tube(78, 60, 50, 560).transform(onAxle(0)));
    for (float z : {-560.0f, 520.0f}) // spring pads
        m.append(beveledBox({kDiff.x - 70, 70, z - 70}, {kDiff.x + 70, 92, z + 70}, 4));
    // The angular reduction's nose toward the pinion's flange, bolted on.
    const glm::vec2 nose[] = {{0, 0}, {92, 0}, {118, 40}, {150, 160}, {0, 160}};
    m.append(lathe(nose, false).transform(frameAlong({-10, 0, 0}, X, Y)));
    m.append(cylinderBetween({130, 0, 0}, {150, 0, 0}, 170));
    for (int i = 0; i < 12; ++i) {
        const float t = glm::radians(15.0f + 30.0f * float(i));
        m.append(bolt({130, 158 * std::cos(t), 158 * std::sin(t)}, -X, 12, 20));
    }
    // Breather and filler plugs.
    m.append(hexPrism(26, 0, 14).transform(frameAlong(glm::vec3(kDiff.x, 245, -70), Y)));
    m.append(hexPrism(26, 0, 14).transform(frameAlong({kDiff.x + 246, 0, -70}, X)));
    return m;
}

Mesh pinionWithFlange() {
    Mesh m;
    const glm::mat4 along = frameAlong({0, 0, 0}, X, Y);
    const glm::vec2 flange[] = {{28, -70}, {95, -70}, {95, -56}, {50, -50}, {50, -20}, {28, -20}};
    m.append(lathe(flange, true).transform(along));
    for (int i = 0; i < 8; ++i) {
        const float t = glm::radians(22.5f + 45.0f * float(i));
        m.append(bolt({-56, 76 * std::cos(t), 76 * std::sin(t)}, X, 12, 20));
    }
    m.append(hexPrism(48, 0, 16).transform(frameAlong({-74, 0, 0}, X)));
    m.append(cylinder(30, -76, 175).transform(along));
    m.append(spurGear(2, 26, -50, 10, 0).transform(along)); // splines under the flange
    // Bevel pinion head, its teeth shrinking toward the ring gear's axis.
    m.append(bevelGear(8.5f, 13, 150, 205, 0.78f).transform(along));
    return m;
}

Mesh differential() {
    Mesh m;
    // Ring gear facing the pinion; case; half-shafts with the sun gear.
    m.append(bevelGear(8.0f, 52, -60, -18, 0.83f, 120).transform(onAxle(0)));
    const glm::vec2 ringBack[] = {{118, -66}, {190, -66}, {190, -58}, {118, -58}};
    m.append(lathe(ringBack, true).transform(onAxle(0)));
    const glm::vec2 caseProfile[] = {{0, -180}, {62, -180}, {62, -150}, {118, -120}, {125, -60}, {110, -30},
                                     {62, -20}, {62, 15}, {0, 15}};
    m.append(lathe(caseProfile, false).transform(onAxle(0)));
    for (int i = 0; i < 16; ++i) {
        const float t = 2.0f * kPi * (float(i) + 0.5f) / 16.0f;
        m.append(bolt({kDiff.x + 140 * std::cos(t), 140 * std::sin(t), -66}, -Z, 12, 24));
    }
    m.append(cylinder(30, -645, -175).transform(onAxle(0)));
    m.append(cylinder(30, 10, 590).transform(onAxle(0)));
    m.append(cylinder(80, 590, 606).transform(onAxle(0)));
    m.append(spurGear(kModule, 20, -662, -608, 0).transform(onAxle(0))); // sun
    return m;
}

Mesh retainers() {
    Mesh m;
    // Bearing caps over the case's two hubs and their ring nuts.
    for (float z : {-176.0f, -4.0f}) {
        m.append(tube(92, 63, z - 12, z + 12).transform(onAxle(0)));
        for (int i = 0; i < 8; ++i)
            m.append(beveledBox({kDiff.x + 86, -6, z - 13}, {kDiff.x + 97, 6, z + 13}, 1)
                         .transform(translate(kDiff) * rotateZ(45.0f * float(i)) * translate(-kDiff)));
        for (float x : {-110.0f, 110.0f})
            m.append(bolt({kDiff.x + x, 40, z}, Y, 14, 40));
    }
    return m;
}

Mesh wheelHousing() {
    Mesh m;
    // Drum of the wheel-side reduction round the carrier, with its flange
    // onto the axle tube.
    const glm::vec2 drum[] = {{138, -700}, {158, -700}, {158, -610}, {150, -596}, {82, -588}, {82, -578},
                              {70, -578}, {70, -598}, {138, -604}};
    m.append(lathe(drum, true).transform(onAxle(0)));
    for (int i = 0; i < 10; ++i) {
        const float t = 2.0f * kPi * float(i) / 10.0f;
        m.append(bolt({kDiff.x + 120 * std::cos(t), 120 * std::sin(t), -590}, Z, 10, 14));
    }
    return m;
}

Mesh wheelReduction() {
    Mesh m;
    // Carrier plates either side of the planets, their pins, the wheel hub.
    for (float z : {-676.0f, -604.0f}) {
        const glm::vec2 plate[] = {{36, z - 5}, {120, z - 5}, {120, z + 5}, {36, z + 5}};
        m.append(lathe(plate, true).transform(onAxle(0)));
    }
    for (const glm::vec3& p : {kPlanet, kTwin})
        m.append(pin({p.x, p.y, -684}, {p.x, p.y, -596}, 13.5f));
    const glm::vec2 hub[] = {{60, -780}, {175, -780}, {175, -764}, {120, -756}, {120, -700}, {130, -700},
                             {130, -684}, {60, -684}};
    m.append(lathe(hub, true).transform(onAxle(0)));
    for (int i = 0; i < 10; ++i) {
        const float t = 2.0f * kPi * float(i) / 10.0f;
        const glm::vec3 s(kDiff.x + 150 * std::cos(t), 150 * std::sin(t), -764);
        m.append(cylinderBetween(s, s - glm::vec3(0, 0, 50), 9, 16)); // wheel studs
        m.append(hexPrism(26, 0, 14).transform(frameAlong(s - glm::vec3(0, 0, 16), -Z)));
    }
    return m;
}

Mesh planet() {
    return spurGear(kModule, 28, -658, -612, 14).transform(translate({kPlanet.x, kPlanet.y, 0}));
}

} // namespace

std::vector<PartModel> designMost103() {
    std::vector<PartModel> parts;
    parts.push_back({"Moskorpreduk.stl", housing()});
    parts.push_back({"Moshestflanca.stl", pinionWithFlange()});
    parts.push_back({"Mosdifervrah.stl", differential()});
    parts.push_back({"Mosdifernepodv.stl", retainers()});
    parts.push_back({"Mobortovredvrah.stl", wheelReduction()});
    parts.push_back({"Mobortovrednevr.stl", wheelHousing()});
    parts.push_back({"Mosshestsatelcilindr.stl", planet()});
    return parts;
}

} // namespace models
