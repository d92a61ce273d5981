#include "models/generator/Most103Train.h"

#include "mechanisms/layouts/Most103Layout.h"
#include "mechanisms/motions/Most103Motion.h"
#include "models/generator/GearPhasing.h"
#include "models/kit/Shapes.h"
#include "platform/scene/DummyCube.h"
#include "platform/scene/Scene.h"
#include "viewer/core/SceneLayout.h"

#include <map>
#include <string>

#include <glm/geometric.hpp>

namespace models::most103 {

namespace {

// The rates are the gears' own ratios, so the teeth phased for one running
// step mesh at every step. At rest the pinion stands 3.5 degrees off the
// running train's mesh (2.5 ahead, against one behind), so the bevels are
// phased halfway between the two and their play covers both; the planets
// stand at rest as the train runs them.
constexpr float kBevelFromRest = 0.5f;

// The window's scene tree at rest and part of the way (`fromRest`) from there
// to the train's pose after its first step: where each part has been carried.
class TrainPose {
public:
    explicit TrainPose(float fromRest) {
        auto& root = m_scene.addChild<scene::DummyCube>("Scene");
        viewer::buildSceneObjects(root, mechanisms::kMost103Frame.scene);
        m_root = &root;
        for (const char* name : kMoved)
            m_rest[name] = object(name).absoluteMatrix();
        const mechanisms::DriveAxlePose rest{
            object("Moshestflanca").pitchAngle(), object("Mosdifervrah").pitchAngle(),
            object("GLMobortovredvrah").pitchAngle(), object("Mosshestsatelcilindr").rollAngle()};
        const mechanisms::DriveAxlePose run = mechanisms::driveAxlePose(0);
        const auto toward = [fromRest](float from, float to) {
            return from + fromRest * (to - from);
        };
        mechanisms::setDriveAxlePose(root, {toward(rest.pinionPitch, run.pinionPitch),
                                            toward(rest.differentialPitch, run.differentialPitch),
                                            toward(rest.wheelCarrierPitch, run.wheelCarrierPitch),
                                            toward(rest.planetRoll, run.planetRoll)});
    }

    glm::mat4 carried(const char* name) const {
        return object(name).absoluteMatrix() * glm::inverse(m_rest.at(name));
    }
    // Where a point of the object lies at rest.
    glm::vec3 restPoint(const char* name, const glm::vec3& local) const {
        return glm::vec3(m_rest.at(name) * glm::vec4(local, 1.0f));
    }

private:
    static constexpr const char* kMoved[] = {"Moshestflanca",          "Mosdifervrah",
                                             "GLMobortovredvrah",      "Mosshestsatelcilindr",
                                             "GLMosshestsatelcilindr", "GLProxyObject2"};
    scene::SceneObject& object(const char* name) const { return *m_root->findChild(name); }

    scene::Scene m_scene;
    scene::SceneObject* m_root = nullptr;
    std::map<std::string, glm::mat4> m_rest;
};

Train layTrain() {
    const TrainPose pose(kBevelFromRest);
    Train t{};
    t.pinion = frameAlong(kApex, -X, Y);
    t.ring = frameAlong(kApex, -Z, X);
    const PlacedGear pinion{t.pinion, kPinionTeeth, 0.0f, false, pose.carried("Moshestflanca")};
    const PlacedGear ring{t.ring, kRingTeeth, 0.0f, false, pose.carried("Mosdifervrah")};
    const float heel = gear::heelDistance(kBevel, kPinionTeeth, kPinionCone);
    const glm::vec3 bevelPitch = kApex - heel * X - gear::pitchRadius(kBevel, kPinionTeeth) * Z;
    t.ringPhase = matingPhase(pinion, ring, bevelPitch);

    // The spiders and side gears stand still against each other.
    for (int s = 0; s < 2; ++s) {
        const float side = s == 0 ? -1.0f : 1.0f;
        t.sides[s] = frameAlong(kCrossCentre, side * Z, X);
        t.spiders[s] = frameAlong(kCrossCentre, side * kPin, Z);
    }
    const float sideHeel = gear::heelDistance(kSpider, kSideTeeth, 90.0f - kSpiderCone);
    const float sideRadius = gear::pitchRadius(kSpider, kSideTeeth);
    t.sidePhase[0] = 0.0f;
    const PlacedGear side0{t.sides[0], kSideTeeth, 0.0f};
    for (int s = 0; s < 2; ++s) {
        const float toward = s == 0 ? -1.0f : 1.0f;
        const glm::vec3 pitch = kCrossCentre - sideHeel * Z + toward * sideRadius * kPin;
        t.spiderPhase[s] = matingPhase(side0, {t.spiders[s], kSpiderTeeth}, pitch);
    }
    const PlacedGear spider0{t.spiders[0], kSpiderTeeth, t.spiderPhase[0]};
    t.sidePhase[1] = matingPhase(spider0, {t.sides[1], kSideTeeth},
                                 kCrossCentre + sideHeel * Z - sideRadius * kPin);

    // Planets: where the layout's pivot puts them, axis and radius.
    t.planetCentre = pose.restPoint("Mosshestsatelcilindr", glm::vec3(0.0f));
    t.twinCentre = pose.restPoint("GLProxyObject2", glm::vec3(0.0f)) +
                   (t.planetCentre - pose.restPoint("GLMosshestsatelcilindr", glm::vec3(0.0f)));
    const float radius = 0.5f * (glm::length(glm::vec2(t.planetCentre) - glm::vec2(kAxleX, 0.0f)) +
                                 glm::length(glm::vec2(t.twinCentre) - glm::vec2(kAxleX, 0.0f)));
    const float module = 2.0f * radius / float(kSunTeeth + kPlanetTeeth);
    t.sunForm = {.module = module, .backlash = 0.3f, .addendum = 0.9f, .pressureAngleDeg = 25.0f};
    t.planetForm = {.module = module, .backlash = 0.15f, .pressureAngleDeg = 25.0f};
    t.wheelRingForm = {
        .module = module, .backlash = 0.3f, .addendum = 0.75f, .pressureAngleDeg = 25.0f};
    const float mid = kPlanetMid;
    t.sun = translate({kAxleX, 0.0f, mid});
    t.planet = frameAlong({t.planetCentre.x, t.planetCentre.y, mid}, Z, X);
    t.wheelRing = t.sun;
    const TrainPose planets(1.0f);
    const glm::mat4 carrier = planets.carried("GLMobortovredvrah");
    const PlacedGear sun{t.sun, kSunTeeth, 0.0f, false, planets.carried("Mosdifervrah")};
    const glm::vec3 toPlanet =
        glm::normalize(glm::vec3(t.planetCentre.x - kAxleX, t.planetCentre.y, 0.0f));
    const float sunRadius = gear::pitchRadius(t.sunForm, kSunTeeth);
    const float ringRadius = gear::pitchRadius(t.wheelRingForm, kWheelRingTeeth);
    t.planetPhase = matingPhase(
        sun, {t.planet, kPlanetTeeth, 0.0f, false, planets.carried("Mosshestsatelcilindr")},
        glm::vec3(kAxleX, 0.0f, mid) + sunRadius * toPlanet, carrier);
    const PlacedGear planet{t.planet, kPlanetTeeth, t.planetPhase, false,
                            planets.carried("Mosshestsatelcilindr")};
    t.wheelRingPhase = matingPhase(planet, {t.wheelRing, kWheelRingTeeth, 0.0f, true},
                                   glm::vec3(kAxleX, 0.0f, mid) + ringRadius * toPlanet, carrier);
    return t;
}

} // namespace

const Train& train() {
    static const Train t = layTrain();
    return t;
}

} // namespace models::most103
