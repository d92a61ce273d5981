// Drive axle: the pinion turns about X at the origin and drives the ring gear
// of the differential, which turns about Z through (363, 0) with the
// half-shafts; their pitch cones meet at (363, 0, 0). At the wheel end
// (Z -650) the half-shaft's sun drives the planets of a carrier that turns
// about the same axis, rolling them round an internal ring gear fixed in the
// drum. The housing, the bearing supports and the drum are cut away over the
// quarter that faces the start view, so the whole train shows. The gears
// themselves are laid out in Most103Train.

#include "models/generator/Common.h"
#include "models/generator/Designs.h"
#include "models/generator/Most103Train.h"

namespace models {

namespace {

using namespace most103;

// Cut-away: the housing loses the quarter above the pinion on the +Z side
// (y > 0, z > 0), the drum the quarter toward +X and +Y; the angles that
// stay of a shell revolved about the pinion (from +Y toward +Z) or about the
// axle (from +X toward +Y).
constexpr float kKeptFrom = 90.0f, kKeptTo = 360.0f;

glm::mat4 onAxle(float z) {
    return translate({kAxleX, 0.0f, z});
}
glm::mat4 alongPinion(float x) {
    return frameAlong({x, 0, 0}, X, Y);
}

// --- housing ---

Mesh banjo() {
    // Revolved about the axle: the tubes to both wheels and the round casing
    // of the differential, open where the pinion's nose comes in (160..200).
    // Its half toward +Z loses the upper quarter with the nose's.
    const glm::vec2 below[] = {{45, -592},  {62, -592}, {62, -250},   {80, -218}, {150, -198},
                               {172, -172}, {178, -40}, {176.26f, 0}, {160, 0},   {160, -168},
                               {150, -182}, {70, -198}, {45, -232}};
    const glm::vec2 above[] = {{160, -1}, {176.3f, -1}, {172, 98},  {150, 120},
                               {80, 138}, {62, 165},    {62, 560},  {45, 560},
                               {45, 140}, {70, 124},    {150, 108}, {160, 96}};
    Mesh m;
    m.append(lathePart(below, 200.0f, 520.0f).transform(onAxle(0)));
    m.append(lathePart(above, 200.0f, 360.0f).transform(onAxle(0)));
    // The face the nose bolts to, closing the opening round the pinion's
    // shaft (in y, z; the cut-away quarter left open).
    const float r = 50.0f;
    Outline face{{-62, -100}, {62, -100}, {62, 0}};
    for (int i = 0; i <= 36; ++i) {
        const float a = glm::radians(-270.0f * float(i) / 36.0f);
        face.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    face.insert(face.end(), {{0, 116}, {-62, 116}});
    Outline bottom = rect2d({-62, -192}, {62, -99});
    for (const Outline* part : {&bottom, &face})
        m.append(plate(*part, {}, Y, Z, kAxleX - 176.0f, kAxleX - 158.0f));
    // Breather on the top of the casing.
    const glm::vec3 top =
        glm::vec3(kAxleX, 0, -40) + 178.0f * glm::vec3(-0.70710678f, 0.70710678f, 0);
    m.append(hexPrism(26, 0, 14).transform(frameAlong(top, glm::vec3(-1, 1, 0))));
    return m;
}

Mesh nose() {
    // Revolved about the pinion: its two bearing bores, widening into the
    // casing round the pinion's head; bolted to the casing by its collar.
    const glm::vec2 loop[] = {{30.6f, -12}, {62, -12},    {62, 20},   {80, 60},  {105, 150},
                              {112, 196},   {146, 196},   {146, 212}, {70, 212}, {70, 200},
                              {38.6f, 195}, {38.6f, 145}, {50, 140},  {50, 40},  {30.6f, 30}};
    Mesh m = lathePart(loop, kKeptFrom, kKeptTo).transform(alongPinion(0));
    for (int i = 0; i < 6; ++i) {
        const float t = glm::radians(112.5f + 45.0f * float(i));
        m.append(bolt({196, 130 * std::cos(t), 130 * std::sin(t)}, -X, 12, 20));
    }
    return m;
}

Mesh housing() {
    Mesh m = banjo();
    m.append(nose());
    return m;
}

// Bearings of the differential's hubs, each on a leg down to the casing.
Mesh bearingSupports() {
    Mesh m;
    for (const float z : {-136.0f, 74.0f}) {
        const glm::vec2 ring[] = {{48.6f, z - 12}, {70, z - 12}, {70, z + 12}, {48.6f, z + 12}};
        // The one above the pinion's side is cut away with the housing.
        m.append(
            (z > 0.0f ? lathePart(ring, 180.0f, 360.0f) : lathe(ring, true)).transform(onAxle(0)));
        m.append(beveledBox({kAxleX - 22, -162, z - 11}, {kAxleX + 22, -66, z + 11}, 3));
    }
    return m;
}

// --- turning parts ---

Mesh pinionWithFlange() {
    Mesh m;
    const glm::vec2 flange[] = {{28, -70}, {95, -70}, {95, -56}, {50, -50}, {50, -20}, {28, -20}};
    m.append(lathe(flange, true).transform(alongPinion(0)));
    for (int i = 0; i < 8; ++i) {
        const float t = glm::radians(22.5f + 45.0f * float(i));
        m.append(bolt({-56, 76 * std::cos(t), 76 * std::sin(t)}, X, 12, 20));
    }
    m.append(hexPrism(48, 0, 16).transform(frameAlong({-74, 0, 0}, X)));
    // Shaft on its two bearings, flaring into the head behind the teeth.
    const glm::vec2 shaft[] = {{0, -76},  {30, -76}, {30, 140}, {38, 140},
                               {38, 200}, {58, 228}, {60, 238}, {0, 238}};
    m.append(lathe(shaft, false).transform(alongPinion(0)));
    m.append(
        gear::bevel(kBevel, kPinionTeeth, {kPinionCone, kBevelFace}).transform(train().pinion));
    return m;
}

// The differential's parts turn together but each is a file of its own, so
// the window shows each in its own colour: the case (with the cross pin it
// holds), the ring gear bolted to it, the spiders, the side gears, the
// half-shafts and the sun on the near one.

Mesh differentialCase() {
    Mesh m;
    // Hubs and flange, and a middle band with a wide window either side of
    // the cross pin's bosses.
    const glm::vec2 endNear[] = {{31, -150}, {48, -150}, {48, -112}, {122, -112},
                                 {122, -96}, {81, -96},  {74, -88},  {74, -60},
                                 {62, -60},  {62, -75},  {31, -75}};
    const glm::vec2 endFar[] = {{62, 20},  {74, 20},  {74, 40}, {48, 48},
                                {48, 100}, {31, 100}, {31, 35}, {62, 35}};
    const glm::vec2 band[] = {{62, -61}, {74, -61}, {74, 21}, {62, 21}};
    m.append(lathe(endNear, true).transform(onAxle(0)));
    m.append(lathe(endFar, true).transform(onAxle(0)));
    for (const float boss : {kPinAngle, kPinAngle + 180.0f})
        m.append(lathePart(band, boss - 30.0f, boss + 30.0f).transform(onAxle(0)));
    m.append(pin(kCrossCentre - 70.0f * kPin, kCrossCentre + 70.0f * kPin, 12));
    return m;
}

// On the case's flange, with the bolts that hold it there.
Mesh ringGear() {
    const Train& t = train();
    Mesh m = gear::bevel(kBevel, kRingTeeth, {90.0f - kPinionCone, kBevelFace, 80.0f, t.ringPhase})
                 .transform(t.ring);
    const glm::vec2 ringBack[] = {{81, -96}, {114, -96}, {114, -81}, {81, -81}};
    m.append(lathe(ringBack, true).transform(onAxle(0)));
    for (int i = 0; i < 12; ++i) {
        const float a = 2.0f * kPi * (float(i) + 0.5f) / 12.0f;
        m.append(bolt({kAxleX + 100 * std::cos(a), 100 * std::sin(a), -112}, -Z, 12, 24));
    }
    return m;
}

// The two spiders on the cross pin, each with its thrust washer.
Mesh spiders() {
    const Train& t = train();
    Mesh m;
    for (int s = 0; s < 2; ++s) {
        m.append(
            gear::bevel(kSpider, kSpiderTeeth, {kSpiderCone, kSpiderFace, 12.5f, t.spiderPhase[s]})
                .transform(t.spiders[s]));
        const glm::vec2 washer[] = {{12.5f, 47}, {21, 47}, {21, 52}, {12.5f, 52}};
        m.append(lathe(washer, true).transform(t.spiders[s]));
    }
    return m;
}

Mesh sideGears() {
    const Train& t = train();
    const float sideCone = 90.0f - kSpiderCone;
    Mesh m;
    for (int s = 0; s < 2; ++s) {
        m.append(gear::bevel(kSpider, kSideTeeth, {sideCone, kSpiderFace, 0.0f, t.sidePhase[s]})
                     .transform(t.sides[s]));
        // Splined on its half-shaft.
        const glm::vec2 hub[] = {{30, 30}, {40, 30}, {40, 54}, {30, 54}};
        m.append(lathe(hub, true).transform(t.sides[s]));
    }
    return m;
}

// To the sun at this wheel, and toward the other wheel.
Mesh halfShafts() {
    Mesh m = cylinder(30, -676, -70);
    m.append(cylinder(30, 30, 540));
    return m.transform(onAxle(0));
}

// Splined on the half-shaft's end.
Mesh sunGear() {
    return gear::spur(train().sunForm, kSunTeeth, -675, -625, 30.0f, 0.0f).transform(onAxle(0));
}

// --- wheel end ---

// The hub turns in the drum's mouth on a roller bearing between the ring
// gear's end and the carrier's plate.
constexpr float kHubRadius = 120.0f, kBearingOuter = 136.0f;
constexpr float kBearingZ0 = -700.5f, kBearingZ1 = -691.0f;

Mesh drum() {
    const Train& t = train();
    // Drum flanged onto the axle tube, the ring gear pressed into its rim.
    const glm::vec2 shell[] = {{62.6f, -592}, {150, -592}, {150, -700},
                               {136, -700},   {136, -604}, {62.6f, -604}};
    Mesh m = lathePart(shell, kKeptFrom, kKeptTo).transform(onAxle(0));
    // The ring stands 4 mm wider than the planets either side.
    const float halfWidth = 0.5f * (kPlanetZ1 - kPlanetZ0) + 4.0f;
    m.append(gear::internal(t.wheelRingForm, kWheelRingTeeth, 137.0f, -halfWidth, halfWidth,
                            t.wheelRingPhase, kKeptFrom, kKeptTo)
                 .transform(t.wheelRing));
    for (int i = 1; i < 8; ++i) {
        const float a = glm::radians(kKeptFrom + 33.75f * float(i));
        m.append(bolt({kAxleX + 100 * std::cos(a), 100 * std::sin(a), -592}, Z, 10, 14));
    }
    // The hub bearing's outer race, pressed into the drum's mouth.
    const glm::vec2 race[] = {{kBearingOuter - 5, kBearingZ0},
                              {kBearingOuter, kBearingZ0},
                              {kBearingOuter, kBearingZ1},
                              {kBearingOuter - 5, kBearingZ1}};
    m.append(lathePart(race, kKeptFrom, kKeptTo).transform(onAxle(0)));
    return m;
}

// The hub bearing's inner race on the hub and its rollers, which turn with
// the hub (their own spin is not drawn).
Mesh hubBearing() {
    Mesh m;
    const glm::vec2 race[] = {{kHubRadius, kBearingZ0},
                              {kHubRadius + 5, kBearingZ0},
                              {kHubRadius + 5, kBearingZ1},
                              {kHubRadius, kBearingZ1}};
    m.append(lathe(race, false).transform(onAxle(0)));
    const float pitch = 0.5f * (kHubRadius + 5 + kBearingOuter - 5);
    const float roller = 0.5f * (kBearingOuter - 5 - (kHubRadius + 5)) - 0.15f;
    for (int i = 0; i < 28; ++i) {
        const float a = 2.0f * kPi * float(i) / 28.0f;
        const glm::vec3 c(kAxleX + pitch * std::cos(a), pitch * std::sin(a), 0);
        m.append(cylinderBetween(c + glm::vec3(0, 0, kBearingZ0 + 0.8f),
                                 c + glm::vec3(0, 0, kBearingZ1 - 0.8f), roller));
    }
    return m;
}

Mesh carrier() {
    const Train& t = train();
    Mesh m;
    // Plates either side of the planets, bars from pin to pin so the gears
    // show between them; the pins; the wheel hub.
    std::vector<glm::vec2> corners = circle2d({kAxleX, 0}, 54);
    for (const glm::vec3& p : {t.planetCentre, t.twinCentre}) {
        const Outline boss = circle2d(glm::vec2(p), 24);
        corners.insert(corners.end(), boss.begin(), boss.end());
    }
    const Outline bar = hull2d(corners);
    const Outline shaftHole[] = {circle2d({kAxleX, 0}, 40)};
    m.append(extrude(bar, shaftHole, -618, -608));
    m.append(extrude(bar, -690, -680));
    for (const glm::vec3& p : {t.planetCentre, t.twinCentre})
        m.append(pin({p.x, p.y, -682}, {p.x, p.y, -616}, 13.5f));
    const glm::vec2 hub[] = {{0, -780},          {175, -780},        {175, -764},
                             {kHubRadius, -756}, {kHubRadius, -688}, {0, -688}};
    m.append(lathe(hub, false).transform(onAxle(0)));
    m.append(hubBearing());
    for (int i = 0; i < 10; ++i) {
        const float a = 2.0f * kPi * float(i) / 10.0f;
        const glm::vec3 s(kAxleX + 150 * std::cos(a), 150 * std::sin(a), -764);
        m.append(cylinderBetween(s, s - glm::vec3(0, 0, 50), 9, 16)); // wheel studs
        m.append(hexPrism(26, 0, 14).transform(frameAlong(s - glm::vec3(0, 0, 15), -Z)));
    }
    return m;
}

Mesh planet() {
    const Train& t = train();
    return gear::spur(t.planetForm, kPlanetTeeth, kPlanetZ0 - kPlanetMid, kPlanetZ1 - kPlanetMid,
                      14.0f, t.planetPhase)
        .transform(t.planet);
}

} // namespace

std::vector<PartModel> designMost103() {
    std::vector<PartModel> parts;
    parts.push_back({"Moskorpreduk.stl", housing()});
    parts.push_back({"Moshestflanca.stl", pinionWithFlange()});
    parts.push_back({"Mosdifervrah.stl", differentialCase()});
    parts.push_back({"Mosdifernepodv.stl", bearingSupports()});
    parts.push_back({"Mobortovredvrah.stl", carrier()});
    parts.push_back({"Mobortovrednevr.stl", drum()});
    parts.push_back({"Mosshestsatelcilindr.stl", planet()});
    parts.push_back({"Mosshestvedom.stl", ringGear()});
    parts.push_back({"Mosshestsatelkonich.stl", spiders()});
    parts.push_back({"Mosshestpoluos.stl", sideGears()});
    parts.push_back({"Mospoluosi.stl", halfShafts()});
    parts.push_back({"Mosshestsoln.stl", sunGear()});
    return parts;
}

} // namespace models
