// The two windows whose motions run on an idle-time clock, driven by their own
// pose functions over a full turn of the input, a degree at a time: the drive
// axle's meshing gears never cut into each other and keep their teeth
// engaged, and the Hooke's joint's cross stays in both yokes at every joint
// angle with no part cutting another.

#include "mechanisms/layouts/AllLayouts.h"
#include "mechanisms/motions/Most103Motion.h"
#include "mechanisms/motions/SharnirGukaMotion.h"
#include "tests/mechanisms/SolidGrid.h"

#include "platform/scene/DummyCube.h"
#include "platform/scene/FreeForm.h"
#include "platform/scene/Scene.h"
#include "viewer/SceneLayout.h"
#include "viewer/StlReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat4x4.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

namespace {

using kinematics::SolidGrid;

constexpr float kCell = 0.5f;                 // mm: grid cells and sample spacing
constexpr float kPenetrationTolerance = 0.5f; // mm
constexpr int kEngagementProbes = 64;         // points along one tooth pitch
constexpr float kCutMargin = 12.0f;           // degrees

const viewer::FrameLayout& frameOf(const char* className) {
    for (const mechanisms::WindowLayout& w : mechanisms::kAllLayouts)
        if (std::strcmp(w.frame->className, className) == 0)
            return *w.frame;
    throw std::logic_error(std::string("no window ") + className);
}

std::vector<glm::vec3> verticesOf(const scene::FreeForm& form) {
    std::vector<glm::vec3> v;
    for (const auto& mesh : form.meshObjects())
        v.insert(v.end(), mesh->vertices.begin(), mesh->vertices.end());
    return v;
}

glm::vec3 apply(const glm::mat4& m, const glm::vec3& p, float w = 1.0f) { return glm::vec3(m * glm::vec4(p, w)); }

// A window's scene tree with its parts read from the bundled files.
class PartScene {
public:
    explicit PartScene(const char* className) {
        m_scene = &m_root.addChild<scene::DummyCube>("Scene", 1.0f);
        const viewer::FrameLayout& frame = frameOf(className);
        viewer::buildSceneObjects(*m_scene, frame.scene);
        for (const viewer::ModelLayout& m : frame.models) {
            part(m.freeForm).loadFromFile(path(m.fileName));
            m_rest[m.freeForm] = part(m.freeForm).absoluteMatrix();
        }
    }

    scene::SceneObject& scene() { return *m_scene; }
    scene::SceneObject& object(const char* name) {
        scene::SceneObject* o = m_scene->findChild(name);
        if (!o)
            throw std::logic_error(std::string("no object ") + name);
        return *o;
    }
    scene::FreeForm& part(const char* name) {
        auto* form = dynamic_cast<scene::FreeForm*>(&object(name));
        if (!form)
            throw std::logic_error(std::string("no free form ") + name);
        return *form;
    }
    // The copy a proxy draws of a free form inside its master, as a free form
    // of its own under the proxy: placed like the original, turned with it.
    scene::FreeForm& addProxyCopy(const char* proxy, const char* original, const char* fileName) {
        const scene::SceneObject& o = part(original);
        auto& copy = object(proxy).addChild<scene::FreeForm>(std::string(original) + " (proxy)");
        copy.setPosition(glm::vec3(o.position()));
        copy.setDirection(glm::vec3(o.direction()));
        copy.setUp(glm::vec3(o.up()));
        copy.loadFromFile(path(fileName));
        m_rest[copy.name()] = copy.absoluteMatrix();
        return copy;
    }
    // Where a world point, given at rest, has gone with `name`'s motion.
    glm::vec3 carried(const char* name, const glm::vec3& atRest, float w = 1.0f) {
        const glm::mat4 now = std::strcmp(name, "Scene") == 0 ? glm::mat4(1.0f) : object(name).absoluteMatrix();
        return apply(now * restInverse(name), atRest, w);
    }
    // Remembers the rest placement of a pivot that carries points.
    void remember(const char* name) { m_rest[name] = object(name).absoluteMatrix(); }
    const glm::mat4& rest(const char* name) const { return m_rest.at(name); }

private:
    static std::string path(const char* fileName) { return std::string(TM_MODELS_DIR) + "/" + fileName; }
    glm::mat4 restInverse(const char* name) {
        if (std::strcmp(name, "Scene") == 0)
            return glm::mat4(1.0f);
        return glm::inverse(m_rest.at(name));
    }

    scene::Scene m_root;
    scene::DummyCube* m_scene = nullptr;
    std::map<std::string, glm::mat4> m_rest;
};

// A ball of the world where two parts can meet, carried by a scene object.
struct Zone {
    glm::vec3 centre; // at rest
    float radius;
    const char* carrier; // "Scene" when it stands still
};

// The ring of the world swept about an axis (at rest): all of a part that can
// meet another while one of them turns about that axis.
struct Annulus {
    glm::vec3 axisPoint;
    glm::vec3 axis;
    float from, to;     // along the axis from axisPoint
    float inner, outer; // distance from the axis
};

// The annulus a ball sweeps turning about an axis.
Annulus swept(const Zone& zone, const glm::vec3& axisPoint, const glm::vec3& axis) {
    const glm::vec3 u = glm::normalize(axis);
    const glm::vec3 d = zone.centre - axisPoint;
    const float along = glm::dot(d, u);
    const float out = glm::length(d - u * along);
    return {axisPoint, u, along - zone.radius, along + zone.radius, std::max(0.0f, out - zone.radius),
            out + zone.radius};
}

// One part probed over an annulus: a grid to test the other part's points
// against, and its own surface points there to test. The annulus is given at
// rest, as is `rest`, the part's placement then.
class ProbedPart {
public:
    ProbedPart(scene::FreeForm& form, const glm::mat4& rest, const Annulus& ring, float cell = kCell) : m_form(form) {
        const glm::mat4 toLocal = glm::inverse(rest);
        const glm::vec3 u = glm::normalize(ring.axis);
        const glm::vec3 e1 = glm::normalize(glm::cross(u, std::abs(u.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0)));
        const glm::vec3 e2 = glm::cross(u, e1);
        scene::Box region;
        for (int a = 0; a < 360; a += 3)
            for (const float along : {ring.from, ring.to}) {
                const float t = glm::radians(float(a));
                region.add(apply(toLocal, ring.axisPoint + u * along + ring.outer * (std::cos(t) * e1 + std::sin(t) * e2)));
            }
        region.min -= glm::vec3(2.0f);
        region.max += glm::vec3(2.0f);
        const scene::Box bounds = form.localBounds();
        region.min = glm::max(region.min, bounds.min);
        region.max = glm::min(region.max, bounds.max);
        const std::vector<glm::vec3> vertices = verticesOf(form);
        m_grid = std::make_unique<SolidGrid>(vertices, region, cell);
        for (const glm::vec3& p : kinematics::surfacePoints(vertices, region, cell)) {
            const glm::vec3 q = apply(rest, p) - ring.axisPoint;
            const float along = glm::dot(q, u);
            const float out = glm::length(q - u * along);
            if (along >= ring.from && along <= ring.to && out >= ring.inner && out <= ring.outer)
                m_points.push_back(p);
        }
    }

    scene::FreeForm& form() const { return m_form; }
    const SolidGrid& grid() const { return *m_grid; }
    const std::vector<glm::vec3>& points() const { return m_points; }
    bool inside(const glm::vec3& world) const {
        return m_grid->inside(apply(glm::inverse(m_form.absoluteMatrix()), world));
    }

private:
    scene::FreeForm& m_form;
    std::unique_ptr<SolidGrid> m_grid;
    std::vector<glm::vec3> m_points;
};

// How deep the points of `a` reach into `b`, at the pose now.
float deepestPoint(const ProbedPart& a, const ProbedPart& b) {
    const glm::mat4 aToB = glm::inverse(b.form().absoluteMatrix()) * a.form().absoluteMatrix();
    float deepest = 0.0f;
    for (const glm::vec3& p : a.points()) {
        const glm::vec3 q = apply(aToB, p);
        if (b.grid().inside(q))
            deepest = std::max(deepest, b.grid().depth(q));
    }
    return deepest;
}

float penetration(const ProbedPart& a, const ProbedPart& b) {
    return std::max(deepestPoint(a, b), deepestPoint(b, a));
}

// --- drive axle ---

// A gear pair as designed: the driving gear's axis, the pitch point at mid
// face (world, at rest) and the zone round it where the teeth meet.
struct GearMesh {
    const char* name;
    const char* driver;
    const char* driven;
    glm::vec3 driverAxisPoint;
    glm::vec3 driverAxis;
    glm::vec3 drivenAxisPoint;
    glm::vec3 drivenAxis;
    int driverTeeth;
    Zone zone; // centred on the pitch point
    // Where the driven gear (turning about Z) is cut away with the housing,
    // in degrees from +X toward +Y: nothing there to engage (nor within
    // kCutMargin of it, which the probe's tooth pitch reaches into).
    float cutFrom = 0.0f, cutTo = 0.0f;
};

// Where the generator puts the train: the pinion turns about X through the
// origin, the differential (with the sun) and the wheel carrier about Z
// through (363, 0); the planets stand 83.4 and 83.1 from that axis.
constexpr float kSunPitch = 48.57f, kWheelRingPitch = 117.96f;
const glm::vec3 kAxle(363, 0, 0);
const glm::vec3 kPlanetAxis(295.5f, 49, -650), kTwinAxis(430.5f, -48.5f, -650);
const glm::vec3 kToPlanet = glm::normalize(glm::vec3(-67.5f, 49, 0));
const glm::vec3 kToTwin = glm::normalize(glm::vec3(67.5f, -48.5f, 0));
const glm::vec3 kZ(0, 0, 1);
const glm::vec3 kWheelCentre(363, 0, -650);
const char* const kPlanet = "Mosshestsatelcilindr";
const char* const kTwin = "Mosshestsatelcilindr (proxy)";
const char* const kCarrier = "GLMobortovredvrah";
const char* const kCarrierPart = "Mobortovredvrah";

const GearMesh kGearMeshes[] = {
    {"pinion on ring gear", "Moshestflanca", "Mosdifervrah", {0, 0, 0}, {1, 0, 0}, kAxle, kZ, 16,
     {{258.7f, 0, -61.8f}, 50, "Scene"}},
    {"sun on planet", "Mosdifervrah", kPlanet, kAxle, kZ, kPlanetAxis, kZ, 14,
     {kWheelCentre + kSunPitch * kToPlanet, 40, kCarrier}},
    {"planet in ring gear", kPlanet, "Mobortovrednevr", kPlanetAxis, kZ, kAxle, kZ, 10,
     {kWheelCentre + kWheelRingPitch * kToPlanet, 40, kCarrier}, 0, 90},
    {"sun on proxy planet", "Mosdifervrah", kTwin, kAxle, kZ, kTwinAxis, kZ, 14,
     {kWheelCentre + kSunPitch * kToTwin, 40, kCarrier}},
    {"proxy planet in ring gear", kTwin, "Mobortovrednevr", kTwinAxis, kZ, kAxle, kZ, 10,
     {kWheelCentre + kWheelRingPitch * kToTwin, 40, kCarrier}, 0, 90},
};

struct MeshReport {
    float worstDepth = 0.0f;
    int worstStep = -1;
    float leastDriver = 1.0f, leastDriven = 1.0f, leastBoth = 2.0f;
    int leastStep = -1;
};

class DriveAxleTrain : public ::testing::Test {
protected:
    static void SetUpTestSuite() { viewer::registerStlFormat(); }
};

TEST_F(DriveAxleTrain, GearsMeshWithoutCuttingInOverAFullTurnOfThePinion) {
    PartScene parts("TFormMost103");
    parts.addProxyCopy("GLProxyObject2", kPlanet, "Mosshestsatelcilindr.stl");
    parts.remember(kCarrier);

    struct Probed {
        const GearMesh& mesh;
        ProbedPart driver, driven;
        MeshReport report;
    };
    std::vector<std::unique_ptr<Probed>> probed;
    for (const GearMesh& g : kGearMeshes)
        probed.push_back(std::make_unique<Probed>(
            Probed{g, ProbedPart(parts.part(g.driver), parts.rest(g.driver), swept(g.zone, g.driverAxisPoint, g.driverAxis)),
                   ProbedPart(parts.part(g.driven), parts.rest(g.driven), swept(g.zone, g.drivenAxisPoint, g.drivenAxis)),
                   {}}));

    // At rest (the layout's pose), then each step of a full pinion turn.
    for (int step = 0; step <= 360; ++step) {
        if (step > 0) {
            const mechanisms::DriveAxlePose pose = mechanisms::driveAxlePose(step - 1);
            mechanisms::setDriveAxlePose(parts.scene(), pose);
            parts.part(kTwin).setRollAngle(pose.planetRoll);
        }
        for (auto& p : probed) {
            const GearMesh& g = p->mesh;
            const glm::vec3 centre = parts.carried(g.zone.carrier, g.zone.centre);
            const float depth = penetration(p->driver, p->driven);
            if (depth > p->report.worstDepth) {
                p->report.worstDepth = depth;
                p->report.worstStep = step;
            }
            // Along one tooth pitch of the driver's pitch circle through the
            // pitch point: each gear's teeth fill their share, together most.
            const glm::vec3 fromDriven = centre - g.drivenAxisPoint;
            const float at = std::fmod(glm::degrees(std::atan2(fromDriven.y, fromDriven.x)) + 360.0f, 360.0f);
            const float beyond = std::fmod(at - g.cutFrom + 360.0f + kCutMargin, 360.0f);
            if (g.cutTo > g.cutFrom && beyond < g.cutTo - g.cutFrom + 2.0f * kCutMargin)
                continue;
            const glm::vec3 axisPoint = parts.carried(g.driver, g.driverAxisPoint);
            const glm::vec3 axis = glm::normalize(parts.carried(g.driver, g.driverAxis, 0.0f));
            const glm::vec3 r = centre - axisPoint - axis * glm::dot(centre - axisPoint, axis);
            const glm::vec3 t = glm::cross(axis, r);
            int inDriver = 0, inDriven = 0;
            for (int i = 0; i < kEngagementProbes; ++i) {
                const float a = glm::two_pi<float>() / float(g.driverTeeth) *
                                ((float(i) + 0.5f) / float(kEngagementProbes) - 0.5f);
                const glm::vec3 q = centre - r + r * std::cos(a) + t * std::sin(a);
                inDriver += p->driver.inside(q) ? 1 : 0;
                inDriven += p->driven.inside(q) ? 1 : 0;
            }
            const float fDriver = float(inDriver) / kEngagementProbes;
            const float fDriven = float(inDriven) / kEngagementProbes;
            MeshReport& rep = p->report;
            if (fDriver + fDriven < rep.leastBoth)
                rep.leastStep = step;
            rep.leastDriver = std::min(rep.leastDriver, fDriver);
            rep.leastDriven = std::min(rep.leastDriven, fDriven);
            rep.leastBoth = std::min(rep.leastBoth, fDriver + fDriven);
        }
    }
    for (const auto& p : probed) {
        const MeshReport& r = p->report;
        std::printf("[kinematics] TFormMost103 %-26s worst penetration %5.2f mm (step %d); pitch line filled "
                    "at least %.2f (driver %.2f, driven %.2f; step %d)\n",
                    p->mesh.name, r.worstDepth, r.worstStep, r.leastBoth, r.leastDriver, r.leastDriven,
                    r.leastStep);
        EXPECT_LE(r.worstDepth, kPenetrationTolerance) << p->mesh.name << " at step " << r.worstStep;
        // Engaged: each gear's teeth cross the pitch line, and between them
        // they leave no more than the backlash empty.
        EXPECT_GE(r.leastDriver, 0.25f) << p->mesh.name;
        EXPECT_GE(r.leastDriven, 0.25f) << p->mesh.name;
        EXPECT_GE(r.leastBoth, 0.6f) << p->mesh.name << " at step " << r.leastStep;
    }
}

// Parts that turn against each other without teeth: shafts in their bores,
// cases past their bearings, the carrier in its drum. Each pair is probed over
// the ring its turning part sweeps.
struct Clearance {
    const char* name;
    const char* turning;
    const char* other;
    Annulus ring;
    float cell;
};

const glm::vec3 kX(1, 0, 0);
const Clearance kClearances[] = {
    {"pinion in its housing", "Moshestflanca", "Moskorpreduk", {{0, 0, 0}, kX, -80, 300, 0, 100}, kCell},
    {"pinion past the differential", "Moshestflanca", "Mosdifervrah", {{0, 0, 0}, kX, 200, 300, 0, 100}, kCell},
    {"differential in its bearings", "Mosdifervrah", "Mosdifernepodv", {kAxle, kZ, -160, 100, 0, 130}, kCell},
    // The casing stands well clear: a coarser grid will do.
    {"differential in its housing", "Mosdifervrah", "Moskorpreduk", {kAxle, kZ, -600, 560, 0, 175}, 1.0f},
    {"half-shaft through the drum", "Mosdifervrah", "Mobortovrednevr", {kAxle, kZ, -710, -580, 0, 150}, kCell},
    {"carrier round the half-shaft and sun", kCarrierPart, "Mosdifervrah", {kAxle, kZ, -700, -600, 0, 110}, kCell},
    {"carrier in the drum", kCarrierPart, "Mobortovrednevr", {kAxle, kZ, -790, -580, 0, 180}, kCell},
    {"planet on its pin", kPlanet, kCarrierPart, {kPlanetAxis, kZ, -50, 50, 0, 45}, kCell},
    {"proxy planet on its pin", kTwin, kCarrierPart, {kTwinAxis, kZ, -50, 50, 0, 45}, kCell},
};
constexpr int kClearanceStride = 10; // steps between the poses probed
// The layout's angles: the pinion stands at 2.5, the rest at 0.
constexpr mechanisms::DriveAxlePose kRestPose{2.5f, 0.0f, 0.0f, 0.0f};

TEST_F(DriveAxleTrain, PartsTurnClearOfEachOtherOverAFullTurnOfThePinion) {
    PartScene parts("TFormMost103");
    parts.addProxyCopy("GLProxyObject2", kPlanet, "Mosshestsatelcilindr.stl");
    for (const Clearance& c : kClearances) {
        const ProbedPart turning(parts.part(c.turning), parts.rest(c.turning), c.ring, c.cell);
        const ProbedPart other(parts.part(c.other), parts.rest(c.other), c.ring, c.cell);
        float worst = 0.0f;
        int worstStep = -1;
        // The layout's pose, then every few steps of a full pinion turn.
        mechanisms::setDriveAxlePose(parts.scene(), kRestPose);
        parts.part(kTwin).setRollAngle(kRestPose.planetRoll);
        for (int step = 0; step <= 360; step += kClearanceStride) {
            if (step > 0) {
                const mechanisms::DriveAxlePose pose = mechanisms::driveAxlePose(step - 1);
                mechanisms::setDriveAxlePose(parts.scene(), pose);
                parts.part(kTwin).setRollAngle(pose.planetRoll);
            }
            const float depth = penetration(turning, other);
            if (depth > worst) {
                worst = depth;
                worstStep = step;
            }
        }
        std::printf("[kinematics] TFormMost103 %-38s worst penetration %5.2f mm (step %d)\n", c.name, worst, worstStep);
        EXPECT_LE(worst, std::max(kPenetrationTolerance, c.cell)) << c.name << " at step " << worstStep;
    }
}

// --- Hooke's joint ---

// The cross's trunnions at mid-ear (cross frame at rest = world): the Z pair
// rides in the driving yoke, the Y pair in the driven one.
struct Trunnion {
    const char* name;
    glm::vec3 atEar;
    const char* yoke;
};
const Trunnion kTrunnions[] = {
    {"+Z trunnion in driving yoke", {0, 0, 56.5f}, "FlanM_VilkaKV"},
    {"-Z trunnion in driving yoke", {0, 0, -56.5f}, "FlanM_VilkaKV"},
    {"+Y trunnion in driven yoke", {0, 56.5f, 0}, "VilkaKV"},
    {"-Y trunnion in driven yoke", {0, -56.5f, 0}, "VilkaKV"},
};
constexpr float kEarReach = 45.0f; // mm from a trunnion's axis to its ear's rim, at most
constexpr int kFullSpeed = 100;    // the slider's top: the driving yoke lags the cross most

class HookeJoint : public ::testing::Test {
protected:
    static void SetUpTestSuite() { viewer::registerStlFormat(); }
};

TEST_F(HookeJoint, CrossStaysInTheYokesAtEveryJointAngle) {
    // Every part can reach the others only near the joint's centre.
    const glm::vec3 x(1, 0, 0);
    const Annulus joint{{0, 0, 0}, x, -100.0f, 100.0f, 0.0f, 100.0f};
    PartScene parts("TFormSharnirGuka");
    const ProbedPart driving(parts.part("FlanM_VilkaKV"), parts.rest("FlanM_VilkaKV"), joint);
    const ProbedPart driven(parts.part("VilkaKV"), parts.rest("VilkaKV"), joint);
    const ProbedPart cross(parts.part("Krestovina"), parts.rest("Krestovina"), joint);

    for (int item = 0; item < int(mechanisms::kJointAngles.size()); ++item) {
        const float jointAngle = mechanisms::kJointAngles[std::size_t(item)].turnAngle;
        parts.object("GLVilkaKV").setTurnAngle(jointAngle);
        float worst = 0.0f;
        int worstAt = 0;
        std::string worstPair = "none", loose;
        for (int degree = 0; degree < 360; ++degree) {
            const mechanisms::HookeJointStep step = mechanisms::hookeJointStep(-double(degree), kFullSpeed, item);
            mechanisms::setHookeJointPose(parts.scene(), step.pose);
            const std::pair<const char*, float> depths[] = {
                {"cross in driving yoke", penetration(cross, driving)},
                {"cross in driven yoke", penetration(cross, driven)},
                {"driving yoke in driven yoke", penetration(driving, driven)},
            };
            for (const auto& [pair, depth] : depths)
                if (depth > worst) {
                    worst = depth;
                    worstPair = pair;
                    worstAt = -degree;
                }
            // Each trunnion has its ear all round it.
            for (const Trunnion& t : kTrunnions) {
                const glm::vec3 p = parts.carried("Krestovina", t.atEar);
                const glm::vec3 axis = glm::normalize(parts.carried("Krestovina", t.atEar, 0.0f));
                const glm::vec3 e1 = glm::normalize(glm::cross(axis, std::abs(axis.x) < 0.9f ? x : glm::vec3(0, 1, 0)));
                const glm::vec3 e2 = glm::cross(axis, e1);
                for (int k = 0; k < 8; ++k) {
                    const float a = glm::radians(45.0f * float(k));
                    const auto hit = parts.part(t.yoke).rayCastIntersect(scene::Ray{p, std::cos(a) * e1 + std::sin(a) * e2});
                    if ((!hit || hit->distance > kEarReach) && loose.empty())
                        loose = std::string(t.name) + " at drive angle " + std::to_string(-degree);
                }
            }
        }
        std::printf("[kinematics] TFormSharnirGuka joint %2.0f deg: worst penetration %5.2f mm (%s at drive %d)%s%s\n",
                    jointAngle, worst, worstPair.c_str(), worstAt, loose.empty() ? "" : "; loose: ", loose.c_str());
        EXPECT_LE(worst, kPenetrationTolerance) << "joint " << jointAngle << ": " << worstPair << " at drive " << worstAt;
        EXPECT_TRUE(loose.empty()) << "joint " << jointAngle << ": " << loose;
    }
}

} // namespace
