// The bundled parts driven by the windows' own motion tables: at rest and at
// both limits of every program, linked parts stay linked and no part passes
// through another.

#include "mechanisms/layouts/AllLayouts.h"
#include "mechanisms/motions/AllMotions.h"
#include "mechanisms/motions/PrivSCbolMotions.h"

#include "platform/scene/DummyCube.h"
#include "platform/scene/FreeForm.h"
#include "platform/scene/Scene.h"
#include "viewer/core/MotionSteps.h"
#include "viewer/core/StlReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <gtest/gtest.h>

namespace {

using mechanisms::WindowMotion;

// A joint as designed: `at` (world, at rest) is a point of `part` that rides
// in `other` at the same place. With an `axis` (world, at rest), the point may
// slide along that axis of `other` (a pin in a bore, a shaft in its housing),
// by at most `travel` either way where that is given. With `play`, it may also
// wander that far off the axis: a cable end in the flexible boot of its
// sheath, which bends with it.
//
// The two parts may overlap within `contact` of the joint (a stud through its
// hole, a ball in its socket); beyond it they are checked like any other
// pair. Rows that give no radius excuse the whole pair.
constexpr float kWholePair = std::numeric_limits<float>::infinity();
constexpr glm::vec3 kNoAxis(0.0f);

struct Joint {
    const char* window;
    const char* name;
    const char* part;
    const char* other;
    glm::vec3 at;
    glm::vec3 axis{0.0f};
    float play = 0.0f;
    float contact = kWholePair;
    float travel = -1.0f; // mm; negative: as far as it likes
};

// Where the generator's designs put the pins, studs, balls and bores.
const Joint kJoints[] = {
    // Master support: cross on the frame's uprights, housing on the cross,
    // shackle between housing ear and lever, lever on the frame's pin, the
    // joints' studs through the lever and the housing's arm.
    {"TFormMasterOpora", "cross trunnion in frame upright", "Krestovina", "Karkas", {50, 0, 0}},
    {"TFormMasterOpora", "housing cheek on cross trunnion", "Korpus", "Krestovina", {0, 0, 31}},
    {"TFormMasterOpora", "shackle eye on housing ear", "FFSerga", "Korpus", {0, 0, 55.3f}},
    {"TFormMasterOpora", "shackle eye on lever pin", "FFSerga", "FFRychag", {17.3f, -43, 56}},
    {"TFormMasterOpora", "lever on frame pin", "FFRychag", "Karkas", {-40, -43, 46}},
    {"TFormMasterOpora", "small joint stud in lever", "FFSharnirMal", "FFRychag", {-40, -105, 46}},
    {"TFormMasterOpora",
     "large joint stud in housing arm's slot",
     "FFSharnirBol",
     "Korpus",
     {0, -80, -35.6f},
     {0, 1, 0}},
    // Cable shift mechanism: studs and pins may touch their holes within a
    // few centimetres; the shaft in its bore and the cable ends in their
    // boots run clear.
    {"TFormMehPerekl",
     "two-arm lever on gearbox pin",
     "FFRychag2pl",
     "KPP",
     {408, 196.5f, 6},
     kNoAxis,
     0,
     25},
    {"TFormMehPerekl",
     "rod eye on lever pin",
     "FFTyaga",
     "FFRychag2pl",
     {323, 219, 6},
     kNoAxis,
     0,
     25},
    {"TFormMehPerekl",
     "selection arm ball in rod sleeve",
     "FFValik",
     "FFTyaga",
     {323, 219, -118},
     {0, 1, 0},
     0,
     25},
    {"TFormMehPerekl",
     "small joint stud in lever arm",
     "FFSharMal",
     "FFRychag2pl",
     {408, 196.9f, -67},
     kNoAxis,
     0,
     25},
    {"TFormMehPerekl",
     "large joint stud in engagement lever",
     "FFSharBol",
     "FFValik",
     {260, 214.5f, -213},
     kNoAxis,
     0,
     30},
    {"TFormMehPerekl",
     "shaft in gearbox tower",
     "FFValik",
     "KPP",
     {260, 144.5f, -90},
     {0, 0, 1},
     0,
     0},
    // The cable ends' sleeves slide in the boots on their sheaths' fittings;
    // the large one also follows the shaft's selection travel across its boot.
    {"TFormMehPerekl",
     "small cable end in its boot",
     "FFSharMal",
     "KPP",
     {453, 209, -67},
     {1, 0, 0},
     0,
     0},
    {"TFormMehPerekl",
     "large cable end in its boot",
     "FFSharBol",
     "KPP",
     glm::vec3(260, 214.5f, -199) + 62.0f * glm::vec3(0.990268f, -0.139173f, 0),
     {0.990268f, -0.139173f, 0},
     8,
     0},
    // Front of the rod drive. The lever's finger rides up and down the
    // shaft's notch; the bushing's pin rides along the slot in the shaft's
    // crank; the rod's end ball slides along the bushing's bore. The shaft's
    // journals lie on the pivot's X axis, so the lever's pitch turns them in
    // their brackets and its roll slides them. The lever's ball, its boot
    // and the journals run clear of the support.
    {"TFormTyagaPered",
     "lever ball in support cup",
     "FFRychag112",
     "Opora413",
     {0, 0, 0},
     kNoAxis,
     0,
     0},
    {"TFormTyagaPered",
     "lever finger in shaft's notch",
     "FFRychag112",
     "FFValik415",
     {0, -80.7f, 0},
     {0, 1, 0},
     0,
     20},
    {"TFormTyagaPered",
     "bushing pin in shaft crank's slot",
     "FFVtulka520Val010",
     "FFValik415",
     {107, -57, 0},
     {0, 0, 1},
     0,
     25},
    {"TFormTyagaPered",
     "rod end ball in bushing bore",
     "Tyaga206500",
     "FFVtulka520Val010",
     {135, -57, 0},
     {24.5f, 18.5f, 240},
     0,
     25},
    {"TFormTyagaPered",
     "rod ball in bracket's housing",
     "Tyaga206500",
     "Kron452",
     {159.5f, -38.5f, 240},
     kNoAxis,
     0,
     0},
    {"TFormTyagaPered",
     "shaft journal in right bracket",
     "FFValik415",
     "Opora413",
     {116, 0, 0},
     {1, 0, 0},
     0,
     0},
    {"TFormTyagaPered",
     "shaft journal in left bracket",
     "FFValik415",
     "Opora413",
     {-116, 0, 0},
     {1, 0, 0},
     0,
     0},
    // Rear of the rod drive: the shank on its post's pin, the rod's ball in
    // its support and the shaft in its bore run clear.
    {"TFormMehPrivZad",
     "shank eye on post pin",
     "FFHvostovik",
     "KPP",
     {224, 299.5f, -175},
     {1, 0, 0},
     0,
     0},
    {"TFormMehPrivZad",
     "shank cup on shaft lever ball",
     "FFHvostovik",
     "FFValik",
     {260, 206, -175},
     kNoAxis,
     0,
     25},
    {"TFormMehPrivZad",
     "rod eye in shank fork",
     "FFTyaga",
     "FFHvostovik",
     {199, 299.5f, -175},
     kNoAxis,
     0,
     25},
    {"TFormMehPrivZad",
     "shaft in gearbox tower",
     "FFValik",
     "KPP",
     {260, 144.5f, -90},
     {0, 0, 1},
     0,
     0},
    {"TFormMehPrivZad",
     "rod ball in its support",
     "FFTyaga",
     "KPP",
     {199, 279.64f, 27.5f},
     kNoAxis,
     0,
     0},
    // Clutch drive.
    {"TFormPrivSCbol", "pedal on bracket pin", "Pedal", "SCnepodv", {0, 0, 6}},
    {"TFormPrivSCbol", "pusher eye on pedal pin", "FFTolkatelPodped", "Pedal", {67.72f, -1.51f, 6}},
    {"TFormPrivSCbol",
     "pusher in master cylinder",
     "FFTolkatelPodped",
     "SCnepodv",
     glm::vec3(67.72f, -1.51f, 6) + 110.0f * glm::vec3(-0.258819f, -0.965926f, 0),
     {-0.258819f, -0.965926f, 0}},
    {"TFormPrivSCbol", "spring hook on bracket", "FFPruginaPedali", "SCnepodv", {46, 80, 15}},
    {"TFormPrivSCbol", "spring hook on pedal pin", "FFPruginaPedali", "Pedal", {46, 10, 15}},
    {"TFormPrivSCbol",
     "fork prong on sleeve trunnion",
     "FFRychagVilka",
     "MuftaSc",
     {572.5f, 0, 67},
     {0, 0, 1}},
    // The fork's shaft turns in the housing's bosses; its lever outside
    // carries the pin of the booster's pusher.
    {"TFormPrivSCbol",
     "fork shaft in housing bosses",
     "FFRychagVilka",
     "FFKarSCepl",
     {579, -85, 217},
     {0, 0, 1},
     0,
     0},
    {"TFormPrivSCbol",
     "booster pusher on fork lever pin",
     "FFTolkatelPGU",
     "FFRychagVilka",
     {579, -200, 250}},
    {"TFormPrivSCbol",
     "booster pusher in booster",
     "FFTolkatelPGU",
     "SCnepodv",
     {700, -200, 250},
     {1, 0, 0}},
    // The clutch's cover is bolted to the flywheel's face.
    {"TFormPrivSCbol", "cover bolts in flywheel", "DiskNajim", "Mahovik", {415, 237.6f, 63.7f}},
    // Rod-drive support.
    {"TFormOpora", "rod in spherical bushing", "FF1703040", "FF1703039", {0, 0, 0}, {1, 0, 0}},
    {"TFormOpora", "clamp on rod end", "FF1703Sharnir", "FF1703040", {240, 0, 0}},
    {"TFormOpora", "large bellows cup on rod", "FF1703644", "FF1703040", {203, 0, 0}},
    // The boots stretch about the housing's centre: each mouth slides a little
    // along its neck, the large bellows' tail in the rod's cup, and the small
    // boot's outer end is a sleeve the rod slides in.
    {"TFormOpora",
     "large bellows mouth on housing neck",
     "FF1703645",
     "FF1703038_037",
     {52, 0, 0},
     {1, 0, 0},
     0,
     0,
     3.0f},
    {"TFormOpora",
     "small boot mouth on housing neck",
     "FF1703645",
     "FF1703038_037",
     {-52, 0, 0},
     {1, 0, 0},
     0,
     0,
     3.0f},
    {"TFormOpora",
     "large bellows tail in rod's cup",
     "FF1703645",
     "FF1703644",
     {172, 0, 0},
     {1, 0, 0},
     0,
     0,
     18.0f},
    {"TFormOpora", "small boots sleeve on rod", "FF1703645", "FF1703040", {-153, 0, 0}, {1, 0, 0}},
};

constexpr float kJointTolerance = 2.0f;       // mm
constexpr float kPenetrationTolerance = 0.5f; // mm: pins in bores, nuts on faces
constexpr float kSampleSpacing = 4.0f;        // mm between samples along an edge

// What the check found and the designer has not (yet) fixed: the figure is the
// measured worst value, and a check that comes out worse than it fails.
constexpr float kFindingSlack = 0.05f; // mm a listed finding may grow before it fails

struct KnownFinding {
    const char* window;
    const char* motion;
    const char* pose; // "rest", "forward" or "return"
    const char* what; // a joint's name or "part in other"
    float measured;   // mm
    const char* why;
};

// None at present: every program's parts stay linked and apart.
const std::array<KnownFinding, 0> kKnownFindings{};

// The cells of a part's bounds (in its own frame) that lie wholly outside it:
// no face comes near them and they reach the border through cells like them.
// A point in one needs no rays; the rest get the full test.
struct OutsideCells {
    glm::vec3 origin{0.0f};
    float cell = 1.0f;
    glm::ivec3 size{0};
    std::vector<unsigned char> outside;

    std::size_t index(const glm::ivec3& c) const {
        return (std::size_t(c.z) * size.y + c.y) * size.x + c.x;
    }
    bool holds(const glm::vec3& local) const {
        const glm::ivec3 c(glm::floor((local - origin) / cell));
        if (glm::any(glm::lessThan(c, glm::ivec3(0))) || glm::any(glm::greaterThanEqual(c, size)))
            return true;
        return outside[index(c)] != 0;
    }
};

OutsideCells outsideCells(const scene::FreeForm& form, const scene::Box& bounds) {
    OutsideCells g;
    const glm::vec3 extent = bounds.max - bounds.min;
    g.cell = std::max(2.0f, std::max({extent.x, extent.y, extent.z}) / 96.0f);
    // Two layers of empty cells all round: the flood starts in a corner no
    // face comes near.
    g.origin = bounds.min - glm::vec3(2.0f * g.cell);
    g.size = glm::ivec3(glm::ceil(extent / g.cell)) + 4;
    std::vector<unsigned char> near(std::size_t(g.size.x) * g.size.y * g.size.z, 0);
    // Every cell a face's box touches, closed cells included.
    const float eps = 1e-3f * g.cell;
    for (const auto& mesh : form.meshObjects()) {
        const auto& v = mesh->vertices;
        for (std::size_t t = 0; t + 2 < v.size(); t += 3) {
            const glm::vec3 lo = glm::min(v[t], glm::min(v[t + 1], v[t + 2])) - eps;
            const glm::vec3 hi = glm::max(v[t], glm::max(v[t + 1], v[t + 2])) + eps;
            const glm::ivec3 c0 = glm::clamp(glm::ivec3(glm::floor((lo - g.origin) / g.cell)),
                                             glm::ivec3(0), g.size - 1);
            const glm::ivec3 c1 = glm::clamp(glm::ivec3(glm::floor((hi - g.origin) / g.cell)),
                                             glm::ivec3(0), g.size - 1);
            for (int z = c0.z; z <= c1.z; ++z)
                for (int y = c0.y; y <= c1.y; ++y)
                    for (int x = c0.x; x <= c1.x; ++x)
                        near[g.index({x, y, z})] = 1;
        }
    }
    // Flood the untouched cells from the border.
    g.outside.assign(near.size(), 0);
    std::vector<glm::ivec3> queue{glm::ivec3(0)};
    g.outside[0] = 1;
    const glm::ivec3 steps[] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    while (!queue.empty()) {
        const glm::ivec3 c = queue.back();
        queue.pop_back();
        for (const glm::ivec3& d : steps) {
            const glm::ivec3 n = c + d;
            if (glm::any(glm::lessThan(n, glm::ivec3(0))) ||
                glm::any(glm::greaterThanEqual(n, g.size)))
                continue;
            const std::size_t i = g.index(n);
            if (!near[i] && !g.outside[i]) {
                g.outside[i] = 1;
                queue.push_back(n);
            }
        }
    }
    return g;
}

// A free form with its surface sampled in its own frame.
struct Solid {
    scene::FreeForm* form = nullptr;
    std::vector<glm::vec3> samples; // vertices and points along the edges
    scene::Box bounds;
    OutsideCells outside;
};

std::vector<glm::vec3> surfaceSamples(const scene::FreeForm& form) {
    struct Less {
        bool operator()(const glm::vec3& a, const glm::vec3& b) const {
            return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
        }
    };
    std::set<glm::vec3, Less> points;
    for (const auto& mesh : form.meshObjects()) {
        const auto& v = mesh->vertices;
        for (std::size_t t = 0; t + 2 < v.size(); t += 3) {
            for (int e = 0; e < 3; ++e) {
                const glm::vec3 a = v[t + e], b = v[t + (e + 1) % 3];
                const int n = std::max(1, int(std::ceil(glm::distance(a, b) / kSampleSpacing)));
                for (int i = 0; i < n; ++i)
                    points.insert(a + (b - a) * (float(i) / float(n)));
            }
        }
    }
    return {points.begin(), points.end()};
}

// Winding number of `p` for `solid` along one ray, and the distance along it at
// which the winding first drops to 0 (how far the point lies inside): every
// part is a union of closed outward shells, so exits minus entries counts the
// shells holding the point, overlapping shells included.
struct RayWalk {
    int winding = 0;
    float exitDistance = 0.0f;
};

RayWalk walk(const scene::SceneObject& solid, const glm::vec3& p, const glm::vec3& dir) {
    std::vector<std::pair<float, int>> crossings; // distance, +1 exit / -1 entry
    glm::vec3 origin = p;
    float travelled = 0.0f;
    for (int i = 0; i < 400; ++i) {
        const auto hit = solid.rayCastIntersect(scene::Ray{origin, dir});
        if (!hit)
            break;
        travelled += hit->distance;
        crossings.emplace_back(travelled, glm::dot(hit->normal, dir) > 0.0f ? 1 : -1);
        origin = hit->point + dir * 1e-3f;
        travelled += 1e-3f;
    }
    RayWalk w;
    for (const auto& c : crossings)
        w.winding += c.second;
    int running = w.winding;
    for (const auto& c : crossings) {
        running -= c.second;
        if (running <= 0) {
            w.exitDistance = c.first;
            break;
        }
    }
    return w;
}

const std::array<glm::vec3, 14> kDirections = [] {
    std::array<glm::vec3, 14> d{};
    int i = 0;
    // Slightly off the axes, so rays do not run along the meshes' edges.
    for (const glm::vec3 a : {glm::vec3(1, 0.013f, 0.007f), glm::vec3(0.011f, 1, 0.017f),
                              glm::vec3(0.009f, 0.005f, 1)}) {
        d[i++] = glm::normalize(a);
        d[i++] = -glm::normalize(a);
    }
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f})
                d[i++] = glm::normalize(glm::vec3(x * 1.01f, y * 0.99f, z));
    return d;
}();

// Depth of `p` inside `solid` (0 when outside): the shortest way out along
// fourteen directions, never less than the true depth.
float depthInside(const Solid& solid, const glm::vec3& worldPoint) {
    const glm::vec3 local = glm::vec3(solid.form->absoluteToLocal(glm::vec4(worldPoint, 1.0f)));
    const scene::Box& b = solid.bounds;
    if (glm::any(glm::lessThan(local, b.min)) || glm::any(glm::greaterThan(local, b.max)) ||
        solid.outside.holds(local))
        return 0.0f;
    int votes = 0;
    float depth = 1e30f;
    for (std::size_t i = 0; i < kDirections.size(); ++i) {
        const RayWalk w = walk(*solid.form, worldPoint, kDirections[i]);
        if (i < 3)
            votes += w.winding > 0 ? 1 : 0;
        if (i == 2 && votes < 2)
            return 0.0f;
        if (w.winding > 0)
            depth = std::min(depth, w.exitDistance);
    }
    return depth;
}

struct PoseReport {
    float worstGap = 0.0f; // beyond the joint's play
    std::string worstJoint = "none";
    float worstDepth = 0.0f;
    std::string worstPair = "none";
    std::map<std::string, float> gaps;   // joint -> gap
    std::map<std::string, float> play;   // joint -> how far it may wander by design
    std::map<std::string, float> depths; // "part in other" -> depth
};

class WindowScene {
public:
    explicit WindowScene(const viewer::FrameLayout& frame) {
        m_sceneCube = &m_root.addChild<scene::DummyCube>("Scene", 1.0f);
        viewer::buildSceneObjects(*m_sceneCube, frame.scene);
        for (const viewer::ModelLayout& m : frame.models) {
            auto* form = m_root.findChild<scene::FreeForm>(m.freeForm);
            if (!form)
                throw std::logic_error(std::string("no free form ") + m.freeForm);
            form->loadFromFile(std::string(TM_MODELS_DIR) + "/" + m.fileName);
            Solid s;
            s.form = form;
            s.samples = surfaceSamples(*form);
            s.bounds = form->localBounds();
            s.outside = outsideCells(*form, s.bounds);
            m_solids.push_back(std::move(s));
        }
        for (const Solid& s : m_solids)
            m_restMatrix[s.form->name()] = s.form->absoluteMatrix();
    }

    scene::SceneObject& object(const char* name) {
        scene::SceneObject* o =
            std::string_view(name) == "Scene" ? m_sceneCube : m_root.findChild(name);
        if (!o)
            throw std::logic_error(std::string("no object ") + name);
        return *o;
    }
    const std::vector<Solid>& solids() const { return m_solids; }

    // Where a point of `part` given at rest (world) lies now.
    glm::vec3 carried(const char* part, const glm::vec3& atRest, float w = 1.0f) {
        const glm::mat4 now = object(part).absoluteMatrix();
        return glm::vec3(now * glm::inverse(m_restMatrix.at(part)) * glm::vec4(atRest, w));
    }

    float gap(const Joint& j) {
        const glm::vec3 a = carried(j.part, j.at);
        const glm::vec3 b = carried(j.other, j.at);
        if (j.axis == glm::vec3(0.0f))
            return glm::distance(a, b);
        const glm::vec3 axis = glm::normalize(carried(j.other, glm::normalize(j.axis), 0.0f));
        const glm::vec3 d = a - b;
        const float along = std::abs(glm::dot(d, axis));
        return glm::length(d - axis * glm::dot(d, axis)) +
               (j.travel < 0.0f ? 0.0f : std::max(0.0f, along - j.travel));
    }

private:
    scene::Scene m_root;
    scene::DummyCube* m_sceneCube = nullptr;
    std::vector<Solid> m_solids;
    std::map<std::string, glm::mat4> m_restMatrix;
};

const viewer::FrameLayout& frameOf(const char* className) {
    for (const mechanisms::WindowLayout& w : mechanisms::kAllLayouts)
        if (std::strcmp(w.frame->className, className) == 0)
            return *w.frame;
    throw std::logic_error(std::string("no window ") + className);
}

// The joint rows between two parts, which touch by design there.
std::vector<const Joint*> jointsBetween(const char* window, const std::string& a,
                                        const std::string& b) {
    std::vector<const Joint*> out;
    for (const Joint& j : kJoints)
        if (std::strcmp(j.window, window) == 0 &&
            ((a == j.part && b == j.other) || (a == j.other && b == j.part)))
            out.push_back(&j);
    return out;
}

// Whether the steps move the part (through it or a carrier).
bool movedBy(std::span<const viewer::MotionStep> steps, const scene::SceneObject& part) {
    for (const scene::SceneObject* o = &part; o; o = o->parent())
        for (const viewer::MotionStep& s : steps)
            if (o->name() == s.object)
                return true;
    return false;
}

// A solid's bounds in world coordinates as it stands now.
scene::Box worldBounds(const Solid& s) {
    const glm::mat4 m = s.form->absoluteMatrix();
    scene::Box box;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local((corner & 1 ? s.bounds.max : s.bounds.min).x,
                              (corner & 2 ? s.bounds.max : s.bounds.min).y,
                              (corner & 4 ? s.bounds.max : s.bounds.min).z);
        box.add(glm::vec3(m * glm::vec4(local, 1.0f)));
    }
    return box;
}

bool overlap(const scene::Box& a, const scene::Box& b) {
    return !(glm::any(glm::lessThan(a.max, b.min)) || glm::any(glm::lessThan(b.max, a.min)));
}

// Checks one pose: the joints, and every pair with a part the steps move
// (what stands still is the assembly as designed, not motion). When the steps
// move their parts as one body (`asOneBody`), pairs among them keep the fit
// they had and are left out.
PoseReport examine(WindowScene& scene, const char* window,
                   std::span<const viewer::MotionStep> moving, bool asOneBody = false) {
    PoseReport r;
    for (const Joint& j : kJoints) {
        if (std::strcmp(j.window, window) != 0)
            continue;
        const float g = scene.gap(j);
        r.gaps[j.name] = g;
        r.play[j.name] = j.play;
        if (g - j.play > r.worstGap) {
            r.worstGap = g - j.play;
            r.worstJoint = j.name;
        }
    }
    for (const Solid& a : scene.solids()) {
        for (const Solid& b : scene.solids()) {
            const bool aMoved = movedBy(moving, *a.form), bMoved = movedBy(moving, *b.form);
            if (&a == &b || !(aMoved || bMoved) || (asOneBody && aMoved && bMoved) ||
                !overlap(worldBounds(a), worldBounds(b)))
                continue;
            // Where the pair's joints are now, and how far about them the
            // parts may touch.
            std::vector<std::pair<glm::vec3, float>> contacts;
            bool wholePair = false;
            for (const Joint* j : jointsBetween(window, a.form->name(), b.form->name())) {
                wholePair = wholePair || j->contact == kWholePair;
                contacts.emplace_back(scene.carried(a.form->name().c_str(), j->at), j->contact);
            }
            if (wholePair)
                continue;
            const glm::mat4 toWorld = a.form->absoluteMatrix();
            const glm::mat4 toB =
                glm::mat4(glm::inverse(glm::dmat4(b.form->absoluteMatrix()))) * toWorld;
            float worst = 0.0f;
            glm::vec3 where(0.0f);
            for (const glm::vec3& p : a.samples) {
                const glm::vec3 inB = glm::vec3(toB * glm::vec4(p, 1.0f));
                if (glm::any(glm::lessThan(inB, b.bounds.min)) ||
                    glm::any(glm::greaterThan(inB, b.bounds.max)) || b.outside.holds(inB))
                    continue; // plainly outside: spare the rays
                const glm::vec3 w = glm::vec3(toWorld * glm::vec4(p, 1.0f));
                if (std::any_of(contacts.begin(), contacts.end(), [&](const auto& c) {
                        return glm::distance(w, c.first) <= c.second;
                    }))
                    continue;
                const float d = depthInside(b, w);
                if (d > worst) {
                    worst = d;
                    where = w;
                }
            }
            if (worst <= 0.0f)
                continue;
            if (std::getenv("TM_KINEMATICS_WHERE"))
                std::printf("  %s in %s: %.2f mm at (%.1f, %.1f, %.1f)\n", a.form->name().c_str(),
                            b.form->name().c_str(), worst, where.x, where.y, where.z);
            const std::string pair = a.form->name() + " in " + b.form->name();
            r.depths[pair] = worst;
            if (worst > r.worstDepth) {
                r.worstDepth = worst;
                r.worstPair = pair;
            }
        }
    }
    return r;
}

const KnownFinding* knownFinding(const WindowMotion& m, const char* pose, const std::string& what) {
    for (const KnownFinding& k : kKnownFindings)
        if (std::strcmp(k.window, m.className) == 0 && std::strcmp(k.motion, m.name) == 0 &&
            std::strcmp(k.pose, pose) == 0 && what == k.what)
            return &k;
    return nullptr;
}

// Runs one half of the motion with the windows' own tick: whole ticks until
// the leading value equals the limit. Returns the ticks taken, or -1 when the
// limit never came.
int runHalf(WindowScene& scene, const viewer::MotionLayout& layout, bool forward) {
    const viewer::MotionHalf half(scene.object("Scene"), layout, forward);
    for (int tick = 1; tick <= 10000; ++tick)
        if (half.tick())
            return tick;
    return -1;
}

// Ticks of the first forward half from rest and of the return half after it,
// as the windows' timers take them.
struct HalfTicks {
    const char* window;
    const char* motion;
    int forward;
    int back;
};
const HalfTicks kHalfTicks[] = {
    {"TFormMasterOpora", "selection", 21, 42}, {"TFormMasterOpora", "engagement", 21, 42},
    {"TFormMehPerekl", "selection", 16, 32},   {"TFormMehPerekl", "engagement", 20, 40},
    {"TFormTyagaPered", "selection", 8, 16},   {"TFormTyagaPered", "engagement", 22, 44},
    {"TFormMehPrivZad", "selection", 8, 16},   {"TFormMehPrivZad", "engagement", 20, 40},
    {"TFormPrivSCbol", "pedal", 44, 44},       {"TFormOpora", "selection", 21, 42},
    {"TFormOpora", "engagement", 38, 76},
};

const HalfTicks& halfTicksOf(const WindowMotion& m) {
    for (const HalfTicks& h : kHalfTicks)
        if (std::strcmp(h.window, m.className) == 0 && std::strcmp(h.motion, m.name) == 0)
            return h;
    throw std::logic_error(std::string("no tick counts for ") + m.className + " " + m.name);
}

class EveryMotion : public ::testing::TestWithParam<WindowMotion> {
protected:
    static void SetUpTestSuite() { viewer::registerStlFormat(); }
};

std::string motionName(const ::testing::TestParamInfo<WindowMotion>& info) {
    return std::string(info.param.className + 5) + "_" + info.param.name; // drop "TForm"
}

} // namespace

namespace mechanisms {
void PrintTo(const WindowMotion& m, std::ostream* os) {
    *os << m.className << ' ' << m.name;
}
} // namespace mechanisms

INSTANTIATE_TEST_SUITE_P(Models, EveryMotion,
                         ::testing::ValuesIn(mechanisms::kAllMotions.begin(),
                                             mechanisms::kAllMotions.end()),
                         motionName);

TEST_P(EveryMotion, PartsStayLinkedAndApartAtRestAndAtBothLimits) {
    const WindowMotion& m = GetParam();
    const viewer::MotionLayout& layout = *m.layout;
    WindowScene scene(frameOf(m.className));
    for (const viewer::RestValue& r : layout.rest)
        viewer::setPropertyValue(scene.object(r.object), r.property, r.value);

    std::vector<std::string> known;
    auto check = [&](const char* pose) {
        const PoseReport r = examine(scene, m.className, layout.forward);
        std::printf("[kinematics] %-16s %-10s %-7s worst joint gap %6.2f mm beyond play (%s); "
                    "worst penetration %6.2f mm (%s)\n",
                    m.className, m.name, pose, r.worstGap, r.worstJoint.c_str(), r.worstDepth,
                    r.worstPair.c_str());
        auto judge = [&](const std::string& what, float value, float tolerance) {
            if (value <= tolerance)
                return;
            const KnownFinding* k = knownFinding(m, pose, what);
            if (k && value <= k->measured + kFindingSlack) {
                std::ostringstream note;
                note << pose << ": " << what << " " << value << " mm (" << k->why << ")";
                known.push_back(note.str());
                return;
            }
            ADD_FAILURE() << m.className << ' ' << m.name << ' ' << pose << ": " << what
                          << " is off by " << value << " mm (tolerance " << tolerance << " mm)";
        };
        for (const auto& [joint, gap] : r.gaps)
            judge(joint, gap, kJointTolerance + r.play.at(joint));
        for (const auto& [pair, depth] : r.depths)
            judge(pair, depth, kPenetrationTolerance);
    };

    check("rest");
    const int forwardTicks = runHalf(scene, layout, true);
    ASSERT_GT(forwardTicks, 0) << "the forward limit never came";
    check("forward");
    const int returnTicks = runHalf(scene, layout, false);
    ASSERT_GT(returnTicks, 0) << "the return limit never came";
    check("return");
    EXPECT_EQ(forwardTicks, halfTicksOf(m).forward);
    EXPECT_EQ(returnTicks, halfTicksOf(m).back);

    // A finding on the list that no longer shows is stale: the list must say
    // what the parts do now.
    for (const KnownFinding& k : kKnownFindings) {
        if (std::strcmp(k.window, m.className) != 0 || std::strcmp(k.motion, m.name) != 0)
            continue;
        const std::string prefix = std::string(k.pose) + ": " + k.what + " ";
        const bool seen = std::any_of(known.begin(), known.end(), [&](const std::string& s) {
            return s.rfind(prefix, 0) == 0;
        });
        EXPECT_TRUE(seen) << "listed finding no longer shows: " << k.pose << ": " << k.what;
    }
    if (!known.empty()) {
        std::string all;
        for (const std::string& s : known)
            all += "\n  " + s;
        GTEST_SKIP() << "known findings in the bundled parts:" << all;
    }
}

// The joint table names only parts the windows have, and each joint's two
// parts coincide at rest by construction; a wrong name would silently test
// nothing.
TEST(KinematicsTables, EveryJointNamesFreeFormsOfItsWindow) {
    for (const Joint& j : kJoints) {
        const viewer::FrameLayout& frame = frameOf(j.window);
        for (const char* part : {j.part, j.other}) {
            const bool found = std::any_of(
                frame.models.begin(), frame.models.end(),
                [&](const viewer::ModelLayout& l) { return std::strcmp(l.freeForm, part) == 0; });
            EXPECT_TRUE(found) << j.window << ": " << j.name << " names " << part;
        }
    }
}

// The flywheel, both discs and the flange turn from the window's creation on,
// whatever the pedal does: over a whole turn, with the pedal up and pressed
// down, they pass through nothing and the cover stays bolted to the flywheel.
TEST(SteadyTurn, ClutchPartsTurnAWholeTurnFreelyWithThePedalUpAndDown) {
    viewer::registerStlFormat();
    const char* window = "TFormPrivSCbol";
    const std::span<const viewer::MotionStep> turn = mechanisms::kPrivSCbolSteadyTurn;
    const viewer::MotionLayout& pedal = mechanisms::kPrivSCbolPedal;
    // Ticks between looks: not a divisor of the bolt, finger or tooth
    // spacings, so the looks fall at many phases of each.
    constexpr int kLookEvery = 7;
    WindowScene scene(frameOf(window));
    for (const bool pressed : {false, true}) {
        if (pressed) {
            ASSERT_GT(runHalf(scene, pedal, true), 0) << "the pedal never came down";
        }
        const char* pose = pressed ? "pedal down" : "pedal up";
        for (int tick = 0; tick < 360; ++tick) {
            if (tick % kLookEvery == 0) {
                // They turn as one body: their fit to each other needs one look.
                const PoseReport r = examine(scene, window, turn, pressed || tick > 0);
                for (const auto& [joint, gap] : r.gaps)
                    EXPECT_LE(gap, kJointTolerance + r.play.at(joint))
                        << pose << ", turned " << tick << " deg: " << joint;
                for (const auto& [pair, depth] : r.depths)
                    EXPECT_LE(depth, kPenetrationTolerance)
                        << pose << ", turned " << tick << " deg: " << pair;
            }
            for (const viewer::MotionStep& s : turn)
                viewer::applyStep(scene.object(s.object), s);
        }
        // Whole-degree steps wrap exactly: a whole turn brings them back.
        for (const viewer::MotionStep& s : turn)
            EXPECT_EQ(viewer::propertyValue(scene.object(s.object), s.property), 0.0f) << s.object;
    }
}
