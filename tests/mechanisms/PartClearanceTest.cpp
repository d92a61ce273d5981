// Every pair of parts of every window, mesh against mesh, at every pose a
// motion reaches: at rest, at both limits of each motion, at the corners where
// two motions stand at their limits, and over sampled whole turns. No part may
// pass more than 0.2 mm into another except where a real unit has them merge
// (the allowed contacts, each with its reason), and the linked parts (pin in
// hole, ball in cup, cup in bore) stay within 0.5 mm of each other.

#include "tests/mechanisms/MeshSolid.h"
#include "tests/mechanisms/PartClearanceTables.h"
#include "tests/mechanisms/PartProbe.h"

#include "mechanisms/layouts/AllLayouts.h"
#include "mechanisms/motions/AllMotions.h"
#include "mechanisms/motions/Most103Motion.h"
#include "mechanisms/motions/PrivSCbolMotions.h"
#include "mechanisms/motions/SharnirGukaMotion.h"
#include "viewer/core/MotionSteps.h"
#include "viewer/core/StlReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

using kinematics::MeshSolid;
using kinematics::PartScene;
using namespace clearance;

// mm; the kit seats washer faces exactly 0.2 mm into what they sit on, and
// single precision may put that a hair deeper.
constexpr float kPenetrationLimit = 0.2f + 1e-3f;
// The test is strictly greater, so a joint at exactly 0.5 mm still passes.
constexpr float kLinkageLimit = 0.5f;  // mm
// Depths and gaps are measured only at these sample points, so whatever happens between two
// samples goes unseen. A smaller spacing finds more and costs more point tests per pair.
constexpr float kSampleSpacing = 1.5f; // mm between samples along an edge
// A finding listed at 1.20 mm still passes at 1.24 mm and fails at 1.30 mm.
constexpr float kFindingSlack = 0.05f; // mm a known finding may grow before it fails

// ---------------------------------------------------------------------------

// Whether a table row, named by its window, belongs to `window`.
bool ofWindow(const char* row, const char* window) {
    // A row whose window name is empty belongs to no window, so every loop over the tables passes
    // it by.
    return row[0] != '\0' && std::strcmp(row, window) == 0;
}

// The form is borrowed from the window's PartScene; the solid is owned here. The solid stays in
// the form's own coordinates, so moving the form never calls for rebuilding it.
struct Part {
    scene::FreeForm* form;
    std::unique_ptr<MeshSolid> solid;
};

// One row of the report. The value is a depth in mm for a pair of parts and a gap in mm for a
// linkage; for a linkage `reaching` stays empty.
struct Violation {
    std::string pose, what;
    float value;
    glm::vec3 where;
    std::string reaching; // the part whose surface lies inside the other there
};

// A window's parts with their solids, checked pose after pose.
class WindowCheck {
public:
    // Keeps the pointer, not a copy of the name, so className must outlive the check. Throws when
    // no layout has that class name.
    explicit WindowCheck(const char* className) : m_window(className), m_parts(className) {
        const viewer::FrameLayout& frame = frameOf(className);
        for (const viewer::ModelLayout& m : frame.models)
            add(m_parts.part(m.freeForm));
        // A proxy draws the free forms under its master once more.
        for (const viewer::SceneObjectLayout& o : frame.scene) {
            if (o.kind != viewer::LayoutKind::Proxy)
                continue;
            for (const viewer::ModelLayout& m : frame.models)
                if (hasAncestor(m_parts.part(m.freeForm), o.master)) {
                    // The copy enters the list as a part of its own, so it is tested against all
                    // the others, its original included.
                    scene::FreeForm& copy = m_parts.addProxyCopy(o.name, m.freeForm, m.fileName);
                    m_copies.emplace_back(&copy, &m_parts.part(m.freeForm));
                    add(copy);
                }
        }
        for (const AllowedContact& c : kAllowedContacts)
            if (ofWindow(c.window, className))
                m_parts.remember(c.a);
        for (const Linkage& l : kLinkages)
            if (ofWindow(l.window, className))
                m_parts.remember(l.a);
        // Proxy copies are in the list too, so their triangles count again.
        for (const Part& p : m_list)
            m_triangles += p.solid->triangleCount();
    }

    // The tests move the scene through this reference and then call check(), which reads whatever
    // pose it finds.
    PartScene& parts() { return m_parts; }
    std::size_t triangles() const { return m_triangles; }
    const std::vector<Violation>& violations() const { return m_violations; }

    // Checks the pose the scene stands in now. Poses of one sweep share a
    // name: each pair's worst over them is kept.
    void check(const std::string& pose) {
        // A proxy draws its master's parts as they stand now.
        for (const auto& [copy, original] : m_copies) {
            // Has to happen before the boxes are taken, or the copies would be tested where the
            // previous pose left them.
            copy->setPosition(glm::vec3(original->position()));
            copy->setDirection(glm::vec3(original->direction()));
            copy->setUp(glm::vec3(original->up()));
        }
        const std::size_t n = m_list.size();
        // Boxes are computed once per part and pose, ahead of the pair loop that reads them many
        // times over.
        std::vector<scene::Box> boxes(n);
        for (std::size_t i = 0; i < n; ++i)
            boxes[i] = worldBox(m_list[i]);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j) {
                // A cheap way to drop distant pairs before any mesh work. The 1 mm margin only
                // lets a few more pairs through; it doesn't change what counts as a violation.
                if (!touches(boxes[i], boxes[j], 1.0f))
                    continue;
                const Outcome o = pairOutcome(i, j);
                if (o.depth > kPenetrationLimit)
                    record(pose, name(i) + " / " + name(j), o.depth, o.where,
                           o.aIntoB ? name(i) : name(j));
            }
        for (const Linkage& l : kLinkages)
            if (ofWindow(l.window, m_window)) {
                const float gap = linkageGap(l);
                // The place reported is the joint's centre, since a gap has no single point of
                // contact.
                if (gap > kLinkageLimit)
                    record(pose, l.name, gap, m_parts.carried(l.a, l.at));
            }
    }

private:
    // A depth of 0 means no sample counted as inside, and then the other two fields carry no
    // meaning.
    struct Outcome {
        float depth = 0.0f;
        glm::vec3 where{0.0f};
        bool aIntoB = true; // which of the pair reaches into the other there
    };
    // A new map entry starts with valid false, which forces the first look at a pair to measure
    // it.
    struct Cached {
        glm::mat4 relative{0.0f};
        Outcome outcome;
        bool valid = false;
    };

    // An unknown name throws, so a misspelt window stops the test rather than passing with nothing
    // checked.
    static const viewer::FrameLayout& frameOf(const char* className) {
        for (const mechanisms::WindowLayout& w : mechanisms::kAllLayouts)
            if (std::strcmp(w.frame->className, className) == 0)
                return *w.frame;
        throw std::logic_error(std::string("no window ") + className);
    }
    // The walk starts at the parent, so an object is not its own ancestor.
    static bool hasAncestor(const scene::SceneObject& o, const char* name) {
        for (const scene::SceneObject* p = o.parent(); p; p = p->parent())
            if (p->name() == name)
                return true;
        return false;
    }
    // Boxes are apart as soon as one axis shows a gap wider than the margin. With a margin of 1,
    // a.max.x = 10 and b.min.x = 10.8 still touch on x, while b.min.x = 11.5 separates them.
    static bool touches(const scene::Box& a, const scene::Box& b, float margin) {
        return !(glm::any(glm::lessThan(a.max + margin, b.min)) ||
                 glm::any(glm::lessThan(b.max + margin, a.min)));
    }

    // Parts are only ever appended, so an index into m_list stays valid for the life of the check
    // and can serve as a cache key.
    void add(scene::FreeForm& form) {
        m_list.push_back({&form, std::make_unique<MeshSolid>(form, kSampleSpacing)});
        m_index[form.name()] = m_list.size() - 1;
    }
    const std::string& name(std::size_t i) const { return m_list[i].form->name(); }
    std::size_t indexOf(const char* part) const {
        const auto it = m_index.find(part);
        if (it == m_index.end())
            throw std::logic_error(std::string(m_window) + " has no part " + part);
        return it->second;
    }

    // Turns the eight corners of the local box and boxes them again. The result encloses the part
    // but may be larger than it: a square of side 1 turned 45 degrees gets a box about 1.41 wide.
    // The bits of c choose max or min per axis, so c = 5 takes max.x, min.y, max.z.
    scene::Box worldBox(const Part& p) const {
        const glm::mat4 m = p.form->absoluteMatrix();
        const scene::Box& b = p.solid->bounds();
        scene::Box box;
        for (int c = 0; c < 8; ++c)
            box.add(
                kinematics::apply(m, glm::vec3(c & 1 ? b.max.x : b.min.x, c & 2 ? b.max.y : b.min.y,
                                               c & 4 ? b.max.z : b.min.z)));
        return box;
    }

    // Where the allowed contacts between the two parts are now.
    std::vector<std::pair<glm::vec3, float>> allowedZones(std::size_t i, std::size_t j,
                                                          bool& wholePair) {
        std::vector<std::pair<glm::vec3, float>> zones;
        wholePair = false;
        for (const AllowedContact& c : kAllowedContacts) {
            if (!ofWindow(c.window, m_window))
                continue;
            // The table may name the two parts in either order. The contact point is still given
            // on c.a, whichever index that part has here.
            if (!((name(i) == c.a && name(j) == c.b) || (name(i) == c.b && name(j) == c.a)))
                continue;
            // This radius is a marker, not a length: it excuses the pair everywhere, so no zone is
            // made for it.
            if (c.radius == kWholePair)
                wholePair = true;
            else
                zones.emplace_back(m_parts.carried(c.a, c.at), c.radius);
        }
        return zones;
    }

    // How deep the samples of `a` reach into `b`, outside the allowed zones.
    Outcome deepest(std::size_t a, std::size_t b,
                    const std::vector<std::pair<glm::vec3, float>>& zones) const {
        // Looks one way only: samples of `a` against the solid of `b`. pairOutcome() calls it both
        // ways round.
        const glm::mat4 aWorld = m_list[a].form->absoluteMatrix();
        // Takes points from a's coordinates straight into b's, where b's mesh is stored. Depths
        // come out in b's units, so they equal world mm only while the matrices carry no scale.
        const glm::mat4 toB = glm::inverse(m_list[b].form->absoluteMatrix()) * aWorld;
        const MeshSolid& into = *m_list[b].solid;
        const scene::Box& box = into.bounds();
        Outcome o;
        for (const glm::vec3& p : m_list[a].solid->samples()) {
            const glm::vec3 q = kinematics::apply(toB, p);
            // Points outside b's box can't be inside b, which spares the costlier mesh tests below
            // for them.
            if (glm::any(glm::lessThan(q, box.min)) || glm::any(glm::greaterThan(q, box.max)))
                continue;
            // The zones are in world coordinates, so this test needs the world point and not q.
            const glm::vec3 w = kinematics::apply(aWorld, p);
            if (std::any_of(zones.begin(), zones.end(),
                            [&](const auto& z) { return glm::distance(w, z.first) <= z.second; }))
                continue;
            if (!into.inside(q))
                continue;
            // Depth is the distance to the nearest surface of b, not the length pushed in. A pin
            // driven right through a plate 2 mm thick measures at most about 1 mm.
            const float d = into.distanceToSurface(q);
            if (d > o.depth) {
                o.depth = d;
                o.where = w;
            }
        }
        return o;
    }

    Outcome pairOutcome(std::size_t i, std::size_t j) {
        // Pairs that kept their relative place since the last look keep their outcome.
        const glm::mat4 relative =
            glm::inverse(m_list[j].form->absoluteMatrix()) * m_list[i].form->absoluteMatrix();
        // check() calls with i < j, so each pair has a single entry.
        Cached& c = m_cache[{i, j}];
        bool same = c.valid;
        // The comparison is with the matrix last measured, not the one last seen, so slow drift
        // adds up until it counts. With steps of 0.00003 the fourth, at 0.00012, exceeds the
        // tolerance and the pair is measured again.
        for (int col = 0; same && col < 4; ++col)
            for (int row = 0; same && row < 4; ++row)
                same = std::abs(relative[col][row] - c.relative[col][row]) < 1e-4f;
        if (same)
            return c.outcome;
        bool wholePair = false;
        const auto zones = allowedZones(i, j, wholePair);
        Outcome o;
        // A pair excused as a whole keeps a depth of 0 and is cached like the others.
        if (!wholePair) {
            // Both directions are needed: the tip of a thin pin can lie deep in a block while no
            // sample of the block lies in the pin. On equal depths the first part is named as the
            // one reaching in.
            const Outcome ab = deepest(i, j, zones), ba = deepest(j, i, zones);
            o = ab.depth >= ba.depth ? ab : ba;
            o.aIntoB = ab.depth >= ba.depth;
        }
        c = {relative, o, true};
        return o;
    }

    // The nearest the linked parts' surfaces come near the joint: 0 when one
    // reaches into the other.
    float linkageGap(const Linkage& l) {
        const glm::vec3 centre = m_parts.carried(l.a, l.at);
        // If neither part has a sample within the radius, this huge value is returned and the
        // joint is reported, so a part that has moved right away doesn't pass unnoticed.
        float gap = 1e30f;
        const std::size_t ia = indexOf(l.a), ib = indexOf(l.b);
        // Measured from both sides, because the nearest point of one surface may fall between the
        // samples of the other.
        for (const auto& [from, to] : {std::pair{ia, ib}, std::pair{ib, ia}}) {
            const glm::mat4 fromWorld = m_list[from].form->absoluteMatrix();
            const glm::mat4 toOther = glm::inverse(m_list[to].form->absoluteMatrix()) * fromWorld;
            const MeshSolid& other = *m_list[to].solid;
            for (const glm::vec3& p : m_list[from].solid->samples()) {
                if (glm::distance(kinematics::apply(fromWorld, p), centre) > l.radius)
                    continue;
                const glm::vec3 q = kinematics::apply(toOther, p);
                // Overlap counts as a closed joint here; how deep it goes is the business of the
                // pair check.
                if (other.inside(q))
                    return 0.0f;
                gap = std::min(gap, other.distanceToSurface(q, gap));
            }
        }
        return gap;
    }

    // Pose and subject together identify a row. Values of 0.3, 0.7 and 0.5 under one name leave a
    // single row of 0.7, with the place and the reaching part that go with it.
    void record(const std::string& pose, const std::string& what, float value,
                const glm::vec3& where, const std::string& reaching = "") {
        for (Violation& v : m_violations)
            if (v.pose == pose && v.what == what) {
                if (value > v.value) {
                    v.value = value;
                    v.where = where;
                    v.reaching = reaching;
                }
                return;
            }
        m_violations.push_back({pose, what, value, where, reaching});
    }

    const char* m_window;
    // Declared ahead of the lists that point into it, so it is destroyed after them.
    PartScene m_parts;
    std::vector<Part> m_list;
    std::vector<std::pair<scene::FreeForm*, scene::FreeForm*>> m_copies; // proxy copy, original
    std::map<std::string, std::size_t> m_index;
    // Keyed by two indices into m_list, the lower first.
    std::map<std::pair<std::size_t, std::size_t>, Cached> m_cache;
    std::vector<Violation> m_violations;
    std::size_t m_triangles = 0;
};

// ---------------------------------------------------------------------------
// Poses

// Runs one half as its timer would: whole ticks until the leading value
// equals the limit.
void runToLimit(PartScene& parts, std::span<const viewer::MotionStep> steps,
                const viewer::MotionLayout& layout, float limit) {
    // Throws if the limit hasn't been met after 10000 ticks, so a motion that overshoots or stalls
    // can't hang the test.
    scene::SceneObject& leading = viewer::lookUpObject(parts.scene(), layout.leadingObject);
    const viewer::BoundSteps bound(parts.scene(), steps);
    for (int tick = 0; tick < 10000; ++tick) {
        bound.apply();
        // An exact comparison of floats: the steps must land on the limit itself, not just near
        // it. It follows the tick, so at least one tick runs even when the value already stands at
        // the limit.
        if (viewer::propertyValue(leading, layout.leadingProperty) == limit)
            return;
    }
    throw std::logic_error(std::string("the limit of ") + layout.leadingObject + " never came");
}

void setRest(PartScene& parts, const viewer::MotionLayout& layout) {
    for (const viewer::RestValue& r : layout.rest)
        viewer::setPropertyValue(viewer::lookUpObject(parts.scene(), r.object), r.property,
                                 r.value);
}

// The values every step of the window's motions touches, as the scene stood
// at creation: the motions' start from there.
class RestPose {
public:
    // Must be built before any motion runs, since it records the values as they are at that
    // moment. Both halves are read, as the way back may touch properties the way forward doesn't.
    RestPose(PartScene& parts, const std::vector<const mechanisms::WindowMotion*>& motions) {
        for (const auto* m : motions)
            for (auto steps : {m->layout->forward, m->layout->back})
                for (const viewer::MotionStep& s : steps) {
                    scene::SceneObject& o = viewer::lookUpObject(parts.scene(), s.object);
                    m_values.push_back({&o, s.property, viewer::propertyValue(o, s.property)});
                }
    }
    void restore() const {
        // A property used by several steps was recorded several times with the same value, so
        // writing it more than once does no harm.
        for (auto it = m_values.rbegin(); it != m_values.rend(); ++it)
            viewer::setPropertyValue(*it->object, it->property, it->value);
    }

private:
    struct Value {
        scene::SceneObject* object;
        viewer::Property property;
        float value;
    };
    std::vector<Value> m_values;
};

// The pointers lead into the table of all motions. A window without motions gives an empty list,
// and then only its rest pose is checked.
std::vector<const mechanisms::WindowMotion*> motionsOf(const char* className) {
    std::vector<const mechanisms::WindowMotion*> out;
    for (const mechanisms::WindowMotion& m : mechanisms::kAllMotions)
        if (std::strcmp(m.className, className) == 0)
            out.push_back(&m);
    return out;
}

// One motion standing at one end: forward means its forwardLimit, otherwise its returnLimit.
struct Limit {
    const mechanisms::WindowMotion* motion;
    bool forward;
};

// Motions A at its forward end and B at its return end give "A+ B-". The known findings are
// matched on this exact text, so changing the format or the order of the limits unhooks them.
std::string poseName(const std::vector<Limit>& limits) {
    std::string s;
    for (const Limit& l : limits)
        s += (s.empty() ? "" : " ") + std::string(l.motion->name) + (l.forward ? "+" : "-");
    return s;
}

void reach(PartScene& parts, const RestPose& rest, const std::vector<Limit>& limits) {
    // Every set starts from the recorded values, so the result doesn't depend on which set ran
    // before.
    rest.restore();
    for (const Limit& l : limits)
        setRest(parts, *l.motion->layout); // the start buttons' resets, the first's last
    // Motions run one after another, each starting with the earlier ones already at their limits.
    // The return limit is reached by going forward first and then back.
    for (const Limit& l : limits) {
        const viewer::MotionLayout& m = *l.motion->layout;
        runToLimit(parts, m.forward, m, m.forwardLimit);
        if (!l.forward)
            runToLimit(parts, m.back, m, m.returnLimit);
    }
}

// ---------------------------------------------------------------------------

const char* const kWindows[] = {"TFormMasterOpora", "TFormMehPerekl", "TFormTyagaPered",
                                "TFormMehPrivZad",  "TFormPrivSCbol", "TFormMost103",
                                "TFormSharnirGuka", "TFormOpora"};

// Judges what the check found over the poses it ran: a violation not on the
// known list (or worse than listed) fails, and so does a listed finding of
// these poses that no longer shows.
void judge(const char* window, const WindowCheck& check, const std::set<std::string>& poses) {
    // Known findings are printed as well, so the log shows the current value of each one.
    for (const Violation& v : check.violations()) {
        std::printf("[clearance] %-16s %-28s %-40s %6.2f mm at (%.1f, %.1f, %.1f) %s\n", window,
                    v.pose.c_str(), v.what.c_str(), v.value, v.where.x, v.where.y, v.where.z,
                    v.reaching.c_str());
        const KnownFinding* known = nullptr;
        for (const KnownFinding& k : kKnownFindings)
            if (ofWindow(k.window, window) && v.pose == k.pose && v.what == k.what)
                known = &k;
        if (!known)
            ADD_FAILURE() << window << " " << v.pose << ": " << v.what << " " << v.value << " mm";
        else if (v.value > known->measured + kFindingSlack)
            ADD_FAILURE() << window << " " << v.pose << ": " << v.what << " " << v.value
                          << " mm, worse than the known " << known->measured << " mm";
    }
    // Only poses this test ran are considered; findings that belong to another test's poses would
    // otherwise fail here as missing.
    for (const KnownFinding& k : kKnownFindings) {
        if (!ofWindow(k.window, window) || !poses.count(k.pose))
            continue;
        // Presence alone counts: a finding that has shrunk but still exceeds the limit is still
        // seen.
        const bool seen =
            std::any_of(check.violations().begin(), check.violations().end(),
                        [&](const Violation& v) { return v.pose == k.pose && v.what == k.what; });
        EXPECT_TRUE(seen) << "known finding no longer shows, take it off the list: " << window
                          << " " << k.pose << ": " << k.what;
    }
}

class PartClearance : public ::testing::TestWithParam<const char*> {
protected:
    // Runs once before the first test of the suite, ahead of the WindowCheck each test builds.
    static void SetUpTestSuite() { viewer::registerStlFormat(); }
};

std::string windowName(const ::testing::TestParamInfo<const char*>& info) {
    // Skips the five letters of "TForm", so TFormOpora is listed as Opora. A name shorter than
    // that would be read past its end.
    return info.param + 5;
}

TEST_P(PartClearance, AtRestAtTheLimitsAndTheirCorners) {
    const char* window = GetParam();
    WindowCheck check(window);
    std::printf("[clearance] %s: %zu triangles\n", window, check.triangles());
    const auto motions = motionsOf(window);
    // Taken while the scene is still untouched, before the first call to reach().
    const RestPose rest(check.parts(), motions);
    std::set<std::string> poses{"rest"};
    check.check("rest");
    std::vector<std::vector<Limit>> sets;
    for (const auto* m : motions)
        for (bool f : {true, false}) {
            // Builds each motion end alone and then paired with each end of every other motion.
            // Two motions give 4 single ends with 2 partners each, 12 sets in all; one motion
            // gives 2.
            sets.push_back({{m, f}});
            for (const auto* other : motions)
                if (other != m)
                    for (bool g : {true, false})
                        sets.push_back({{m, f}, {other, g}});
        }
    for (const auto& limits : sets) {
        reach(check.parts(), rest, limits);
        poses.insert(poseName(limits));
        check.check(poseName(limits));
    }
    judge(window, check, poses);
}

INSTANTIATE_TEST_SUITE_P(Models, PartClearance, ::testing::ValuesIn(kWindows), windowName);

// The motions that turn whole turns, sampled.
class PartClearanceTurns : public ::testing::Test {
protected:
    static void SetUpTestSuite() { viewer::registerStlFormat(); }
};

TEST_F(PartClearanceTurns, DriveAxleTrain) {
    const char* window = "TFormMost103";
    WindowCheck check(window);
    // Steps apart that divide no tooth pitch, over a whole turn of the pinion.
    for (std::int64_t count = 0; count < 360; count += 13) {
        // Counts 0, 13 and so on up to 351 give 28 poses. They share one name, so the report holds
        // the worst of the whole turn for each pair.
        mechanisms::setDriveAxlePose(check.parts().scene(), mechanisms::driveAxlePose(count));
        check.check("train turning");
    }
    judge(window, check, {"train turning"});
}

TEST_F(PartClearanceTurns, HookeJointAt0_20And35Degrees) {
    const char* window = "TFormSharnirGuka";
    WindowCheck check(window);
    std::set<std::string> poses;
    for (int item = 0; item < int(mechanisms::kJointAngles.size()); ++item) {
        const float angle = mechanisms::kJointAngles[std::size_t(item)].turnAngle;
        // Exact comparison works on whole-number angles like these, which a float holds exactly.
        // Other joint angles in the table are passed over.
        if (angle != 0.0f && angle != 20.0f && angle != 35.0f)
            continue;
        const std::string pose = "joint at " + std::to_string(int(angle)) + " deg, turning";
        poses.insert(pose);
        // The fork is turned once per angle, before the sweep, and `item` must name the same table
        // entry when the joint's pose is worked out.
        check.parts().object("GLVilkaKV").setTurnAngle(angle);
        for (int degree = 0; degree < 360; degree += 10) {
            mechanisms::setHookeJointPose(
                check.parts().scene(), mechanisms::hookeJointStep(-double(degree), 100, item).pose);
            check.check(pose);
        }
    }
    judge(window, check, poses);
}

TEST_F(PartClearanceTurns, ClutchSteadyTurnPedalUpAndDown) {
    const char* window = "TFormPrivSCbol";
    WindowCheck check(window);
    const viewer::MotionLayout& pedal = mechanisms::kPrivSCbolPedal;
    const viewer::BoundSteps turn(check.parts().scene(), mechanisms::kPrivSCbolSteadyTurn);
    // Pedal up has to come first, since nothing here releases the pedal again.
    for (const bool pressed : {false, true}) {
        if (pressed)
            runToLimit(check.parts(), pedal.forward, pedal, pedal.forwardLimit);
        const std::string pose = pressed ? "pedal down, turning" : "pedal up, turning";
        for (int tick = 0; tick < 360; ++tick) {
            // Every tick is applied but only each seventh is checked: 0, 7 and so on to 357, 52
            // poses per sweep. The check precedes the step, so the first one sees the scene before
            // it turns.
            if (tick % 7 == 0)
                check.check(pose);
            turn.apply();
        }
    }
    judge(window, check, {"pedal up, turning", "pedal down, turning"});
}

// The tables name parts the windows have.
TEST(PartClearanceTables, NamePartsOfTheirWindows) {
    viewer::registerStlFormat();
    for (const char* window : kWindows) {
        // Needs names only, so it loads the scene without building solids.
        PartScene parts(window);
        for (const AllowedContact& c : kAllowedContacts)
            if (ofWindow(c.window, window)) {
                // The contact's reason is printed on failure to show which row is at fault.
                EXPECT_NO_THROW(parts.part(c.a)) << c.reason;
                EXPECT_NO_THROW(parts.part(c.b)) << c.reason;
            }
        for (const Linkage& l : kLinkages)
            if (ofWindow(l.window, window)) {
                EXPECT_NO_THROW(parts.part(l.a)) << l.name;
                EXPECT_NO_THROW(parts.part(l.b)) << l.name;
            }
    }
}

} // namespace
