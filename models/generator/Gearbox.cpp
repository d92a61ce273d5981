#include "models/generator/Gearbox.h"

#include "models/generator/Common.h"

namespace models {

namespace {
const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
}

Mesh gearbox(bool rodDrive) {
    Mesh m;
    // Main case with a bolted top cover; ribs round the walls.
    m.append(beveledBox({40, -250, -150}, {660, 110, 150}, 14));
    m.append(beveledBox({60, 108, -140}, {640, 125, 140}, 4));
    for (float x = 90.0f; x <= 620.0f; x += 70.0f)
        for (float z : {-140.0f, 140.0f})
            m.append(bolt({x, 125, z}, Y, 10, 15));
    for (float x = 110.0f; x <= 600.0f; x += 98.0f) {
        m.append(beveledBox({x - 4, -240, 146}, {x + 4, 100, 158}, 2));
        m.append(beveledBox({x - 4, -240, -158}, {x + 4, 100, -146}, 2));
    }
    // Clutch bell at the front, rear housing with the output flange.
    const glm::vec2 bell[] = {{0, -5}, {175, -5}, {200, 60}, {225, 150}, {232, 165}, {232, 180}, {0, 180}};
    m.append(lathe(bell, false).transform(frameAlong({45, -40, 0}, -X)));
    const glm::vec2 rear[] = {{0, -5}, {140, -5}, {120, 60}, {80, 120}, {0, 120}};
    m.append(lathe(rear, false).transform(frameAlong({655, -40, 0}, X)));
    m.append(tube(95, 30, 0, 22).transform(frameAlong({775, -40, 0}, X)));
    for (int i = 0; i < 8; ++i) {
        const float a = glm::radians(22.5f + 45.0f * float(i));
        m.append(bolt({797, -40 + 75 * std::cos(a), 75 * std::sin(a)}, X, 10, 12));
    }
    // Drain and filler plugs, mounting feet.
    m.append(hexPrism(22, 0, 12).transform(frameAlong({350, -250, 0}, -Y)));
    m.append(hexPrism(22, 0, 12).transform(frameAlong({500, -80, 150}, Z)));
    for (float x : {120.0f, 580.0f}) {
        m.append(beveledBox({x - 30, -80, 148}, {x + 30, -20, 200}, 4));
        m.append(beveledBox({x - 30, -80, -200}, {x + 30, -20, -148}, 4));
    }
    // Shift tower: the shaft's housing along Z with bosses at both ends.
    m.append(beveledBox({215, 120, -85}, {305, 170, 110}, 8));
    m.append(tube(28, 13, -97, -83).transform(translate({260, 144.5f, 0})));
    m.append(cylinder(28, 108, 122).transform(translate({260, 144.5f, 0})));
    if (!rodDrive) {
        // Pedestal and pin of the two-arm lever, cable brackets.
        m.append(beveledBox({388, 124, -14}, {428, 150, 26}, 3));
        m.append(cylinderBetween({408, 149, 6}, {408, 178, 6}, 15));
        m.append(pin({408, 170, 6}, {408, 218, 6}, 7.5f));
        m.append(cylinderBetween({408, 217, 6}, {408, 220, 6}, 11));
    } else {
        // Post of the shank, beside the shaft's lever, with the pin along X
        // the shank slides and tilts on. It stands clear of the rod's eye,
        // which rides the same pin 10.6 mm each way.
        m.append(beveledBox({140, 124, -195}, {170, 320, -155}, 5));
        m.append(beveledBox({130, 124, -205}, {180, 134, -145}, 3));
        m.append(pin({160, 299.5f, -175}, {252, 299.5f, -175}, 9.5f));
    }
    return m;
}

} // namespace models
