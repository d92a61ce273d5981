#include "models/generator/Gearbox.h"

#include "models/generator/Common.h"

#include <cmath>

namespace models {

namespace {

const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
const float kAxisY = -40.0f; // the main shafts' line
const glm::vec2 kShaftXY(260.0f, 144.5f);
const float kCaseTop = 108.0f;    // the cover's joint face
const float kCaseLength = 540.0f; // the main case of this gearbox, X 60 to 600

// An outline in the (z, y) plane laid from x0 to x1.
Mesh alongX(std::span<const glm::vec2> zy, float x0, float x1) {
    return plate(zy, {}, Z, Y, -x1, -x0); // Z x Y = -X
}

// The cross-section of the main case: upright walls, drawn in toward the
// sump; `grow` puts out the walls and the bottom, `top` cuts it off.
// Castings that meet overlap a little rather than share a face.
Outline caseSection(float grow, float top = kCaseTop) {
    Outline pts;
    const struct {
        glm::vec2 center;
        float radius;
    } corners[] = {
        {{134 + grow, 102}, 6}, {{120 + grow, -110}, 20}, {{82 + grow, -187 - grow}, 18}};
    for (const auto& c : corners)
        for (float side : {-1.0f, 1.0f}) {
            const Outline ring = circle2d({side * c.center.x, c.center.y}, c.radius, 24);
            pts.insert(pts.end(), ring.begin(), ring.end());
        }
    Outline hull = hull2d(pts);
    for (glm::vec2& p : hull)
        p.y = std::min(p.y, top);
    return hull;
}

// `count` points spread evenly along a closed outline.
std::vector<glm::vec2> spreadAlong(std::span<const glm::vec2> loop, int count) {
    float total = 0.0f;
    for (std::size_t i = 0; i < loop.size(); ++i)
        total += glm::distance(loop[i], loop[(i + 1) % loop.size()]);
    std::vector<glm::vec2> out;
    float walked = 0.0f, next = 0.0f;
    for (std::size_t i = 0; i < loop.size() && int(out.size()) < count; ++i) {
        const glm::vec2 a = loop[i], b = loop[(i + 1) % loop.size()];
        const float len = glm::distance(a, b);
        while (next <= walked + len && int(out.size()) < count) {
            out.push_back(a + (b - a) * ((next - walked) / len));
            next += total / float(count);
        }
        walked += len;
    }
    return out;
}

// A bolted joint between two castings: both flanges round the case section,
// bolt heads on the face at `headX` looking along `toward`.
Mesh splitFlange(float x0, float x1, float headX, float toward) {
    Mesh m = alongX(caseSection(16, kCaseTop + 4), x0, x1);
    for (const glm::vec2& p : spreadAlong(caseSection(9), 18))
        if (p.y < 100.0f)
            m.append(bolt({headX, p.y, p.x}, toward * X, 10, 16));
    return m;
}

// The main case `length` long from X 60: what stands along it is spread
// with it, what sits at its rear end moves with the end.
Mesh mainCase(float length) {
    const float stretch = length / kCaseLength, shift = length - kCaseLength;
    auto at = [&](float x) { return 60.0f + (x - 60.0f) * stretch; };
    Mesh m = alongX(caseSection(0), 60, 600 + shift);
    // Ring ribs round the walls and sump, a belt rib along each side.
    for (float x : {135.0f, 215.0f, 300.0f, 385.0f, 470.0f, 545.0f})
        m.append(alongX(caseSection(7, kCaseTop - 2), at(x) - 4, at(x) + 4));
    for (float side : {-1.0f, 1.0f})
        for (float y : {45.0f, -100.0f})
            m.append(beveledBox({70, y - 4, side > 0 ? 138.0f : -145.0f},
                                {590 + shift, y + 4, side > 0 ? 145.0f : -138.0f}, 2));
    m.append(splitFlange(44, 66, 66, 1));                            // to the clutch bell
    m.append(splitFlange(590 + shift, 612 + shift, 612 + shift, 1)); // rear cover
    m.append(alongX(caseSection(-8), 608 + shift, 658 + shift));
    // Top cover with its bolt row.
    m.append(beveledBox({64, kCaseTop - 1, -132}, {596 + shift, 125, 132}, 4));
    for (float x = 90.0f; x <= 580.0f; x += 70.0f)
        for (float z : {-120.0f, 120.0f})
            m.append(bolt({at(x), 125, z}, Y, 10, 15));
    // Power take-off cover on the right wall.
    const float pto = at(300) - 300;
    m.append(beveledBox({pto + 300, -85, 139}, {pto + 430, 15, 152}, 4));
    for (float x : {312.0f, 365.0f, 418.0f})
        for (float y : {-75.0f, 5.0f})
            m.append(bolt({pto + x, y, 152}, Z, 8, 12));
    // Drain and filler plugs, mounting lugs.
    m.append(hexPrism(22, 0, 14).transform(frameAlong({at(350), -203, 0}, -Y)));
    m.append(hexPrism(22, 0, 14).transform(frameAlong({at(500), -40, 138}, Z)));
    for (float x : {at(120), at(560)})
        for (float side : {-1.0f, 1.0f}) {
            m.append(beveledBox({x - 30, -80, side > 0 ? 138.0f : -200.0f},
                                {x + 30, -20, side > 0 ? 200.0f : -138.0f}, 4));
            m.append(bolt({x, -20, side * 175.0f}, Y, 14, 20));
        }
    return m;
}

Mesh clutchBell() {
    Mesh m;
    const glm::mat4 frame = frameAlong({44, kAxisY, 0}, -X);
    const glm::vec2 bell[] = {{0, -4},    {150, -4},  {160, 25},  {176, 80}, {184, 112},
                              {184, 118}, {198, 118}, {198, 130}, {0, 130}};
    m.append(lathe(bell, false).transform(frame));
    // Ribs from the flange along the bell, and the engine flange's bolts.
    for (int i = 0; i < 8; ++i) {
        const float a = glm::radians(22.5f + 45.0f * float(i));
        const glm::vec3 radial(0, std::cos(a), std::sin(a));
        const glm::vec2 rib[] = {{-3, 140}, {114, 178}, {114, 188}, {-3, 160}};
        m.append(plate(rib, {}, -X, radial, -4, 4, glm::vec3(44, kAxisY, 0)));
    }
    for (int i = 0; i < 16; ++i) {
        const float a = glm::radians(11.25f + 22.5f * float(i));
        m.append(bolt({44 - 118, kAxisY + 191 * std::cos(a), 191 * std::sin(a)}, X, 10, 14));
    }
    return m;
}

// Behind the rear cover, moved `shift` along X: closed by a bolted flange, or
// bored to `bore` for an output shaft that carries its own flange.
Mesh rearHousing(float shift, float bore) {
    Mesh m;
    const glm::mat4 at = frameAlong({655 + shift, kAxisY, 0}, X);
    if (bore <= 0.0f) {
        const glm::vec2 rear[] = {{0, -5}, {130, -5}, {118, 50}, {84, 112}, {0, 112}};
        m.append(lathe(rear, false).transform(at));
        m.append(tube(95, 30, 0, 24).transform(frameAlong({765 + shift, kAxisY, 0}, X)));
        for (int i = 0; i < 8; ++i) {
            const float a = glm::radians(22.5f + 45.0f * float(i));
            m.append(bolt({789 + shift, kAxisY + 75 * std::cos(a), 75 * std::sin(a)}, X, 10, 12));
        }
        return m;
    }
    // The bearing's boss at the end, with the seal's lip round the shaft.
    const glm::vec2 rear[] = {{bore, -5},       {130, -5},        {118, 50},  {84, 100},
                              {bore + 22, 100}, {bore + 22, 112}, {bore, 112}};
    m.append(lathe(rear, true).transform(at));
    m.append(torus(bore + 2.5f, 2.0f).transform(at * translate({0, 0, 111})));
    return m;
}

// The shift tower on the cover: a bolted base, the shaft's housing with its
// bore, gussets, and a bearing boss with a lip seal where the shaft leaves.
Mesh shiftTower() {
    Mesh m;
    // The shaft runs 7.5 mm over the cover: the base is thin and the housing
    // stands on the cover itself.
    m.append(beveledBox({205, 124.5f, -90}, {315, 130, 126}, 2));
    for (float x : {214.0f, 306.0f})
        for (float z : {-80.0f, 70.0f, 116.0f})
            m.append(bolt({x, 130, z}, Y, 8, 12));
    const glm::vec2 section[] = {{224, 124},    {296, 124}, {290, 150}, {280, 166},
                                 {260, 176.5f}, {240, 166}, {230, 150}};
    const Outline bore[] = {circle2d(kShaftXY, 12.6f)};
    const Outline outline = hull2d(section);
    m.append(extrude(outline, bore, -86, 128));
    for (float z : {-45.0f, 88.0f})
        for (float side : {-1.0f, 1.0f}) {
            const glm::vec2 gusset[] = {{0, 0}, {22, 0}, {0, 26}};
            m.append(plate(gusset, {}, glm::vec3(side, 0, 0), Y, -3, 3,
                           {260 + side * 33.0f, 129.5f, z}));
        }
    // End cap over the shaft's end, and the boss at the other end.
    m.append(cylinder(30, 127, 138).transform(translate({kShaftXY.x, kShaftXY.y, 0})));
    const glm::vec2 boss[] = {{12.6f, -95.5f}, {20, -95.5f}, {24, -93},   {24, -91},
                              {34, -91},       {34, -84},    {12.6f, -84}};
    m.append(lathe(boss, true).transform(translate({kShaftXY.x, kShaftXY.y, 0})));
    m.append(torus(16.5f, 2.0f).transform(translate({kShaftXY.x, kShaftXY.y, -95.3f})));
    // Breather on top, detent plug and neutral switch on the sides.
    m.append(cylinderBetween({260, 176, 60}, {260, 188, 60}, 7));
    m.append(frustum(12, 4, 0, 9).transform(frameAlong({260, 187.5f, 60}, Y)));
    m.append(hexPrism(19, 0, 10).transform(frameAlong({288, 150, 40}, X)));
    m.append(cylinderBetween({297, 150, 40}, {305, 150, 40}, 6));
    m.append(hexPrism(24, 0, 14).transform(frameAlong({227, 150, -30}, -X)));
    m.append(cylinderBetween({214, 150, -30}, {196, 150, -30}, 9));
    return m;
}

} // namespace

Mesh gearbox() {
    Mesh m = mainCase(kCaseLength);
    m.append(clutchBell());
    m.append(rearHousing(0.0f, 0.0f));
    m.append(shiftTower());
    return m;
}

Mesh gearboxBody(float caseLength, float outputBore) {
    Mesh m = mainCase(caseLength);
    m.append(rearHousing(caseLength - kCaseLength, outputBore));
    return m;
}

float gearboxRearEnd(float caseLength) {
    return 767.0f + caseLength - kCaseLength;
}

} // namespace models
