// Gears that mesh: teeth as thick as their backlash leaves them, and a mate
// phased by matingPhase whose teeth interleave with its driver's.

#include "models/kit/Gears.h"
#include "models/generator/GearPhasing.h"
#include "models/kit/Shapes.h"

#include <cmath>
#include <span>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

using namespace models;

namespace {

// Crossing test on the ring's outline in the X-Y plane.
bool insideOutline(std::span<const glm::vec3> ring, const glm::vec2& p) {
    bool in = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const glm::vec2 a(ring[i]), b(ring[j]);
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// Share of a circle about `centre` covered by material: inside the outline
// for an external gear, outside it for an internal one.
float materialOnCircle(std::span<const glm::vec3> ring, const glm::vec2& centre, float radius,
                       bool internal) {
    constexpr int kSamples = 7200;
    int hits = 0;
    for (int i = 0; i < kSamples; ++i) {
        const float a = glm::two_pi<float>() * (float(i) + 0.5f) / kSamples;
        hits +=
            insideOutline(ring, centre + radius * glm::vec2(std::cos(a), std::sin(a))) != internal;
    }
    return float(hits) / kSamples;
}

TEST(Gears, TeethAreAsThickAtThePitchCircleAsTheirBacklashLeavesThem) {
    struct Case {
        const char* name;
        bool internal;
        float backlash;
    };
    const Case cases[] = {{"external, no play", false, 0.0f},
                          {"external with play", false, 0.3f},
                          {"internal, no play", true, 0.0f},
                          {"internal with play", true, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const gear::Form form{.module = 4.0f, .backlash = c.backlash};
        const int teeth = 30;
        const gear::Ring ring = c.internal ? gear::internalRing(form, teeth, 0.0f)
                                           : gear::spurRing(form, teeth, 0.0f, 4.0f);
        // A tooth is half a pitch less the play; an internal gear's spaces
        // widen by it instead, which leaves its teeth as thin.
        const float expected = 0.5f - c.backlash / glm::pi<float>();
        EXPECT_NEAR(materialOnCircle(ring, {0, 0}, gear::pitchRadius(form, teeth), c.internal),
                    expected, 0.005f);
    }
}

// Two gears at their centre distance: no point of the mesh zone lies in
// both, and each reaches into the other's tip circle.
struct Overlap {
    int both = 0;
    int driverInMate = 0; // driver's material within the mate's tip circle
};

Overlap overlapNear(std::span<const glm::vec3> driver, std::span<const glm::vec3> mate,
                    bool mateInternal, const glm::vec2& mateCentre, float mateTip,
                    const glm::vec2& pitchPoint) {
    Overlap o;
    for (float x = -15.0f; x <= 15.0f; x += 0.25f)
        for (float y = -15.0f; y <= 15.0f; y += 0.25f) {
            const glm::vec2 p = pitchPoint + glm::vec2(x, y);
            const bool inDriver = insideOutline(driver, p);
            const bool inMate = insideOutline(mate, p) != mateInternal;
            const bool withinMateTip = (glm::distance(p, mateCentre) < mateTip) != mateInternal;
            o.both += inDriver && inMate;
            o.driverInMate += inDriver && withinMateTip;
        }
    return o;
}

TEST(Gears, MatingPhasePutsTheMatesSpacesOppositeTheDriversTeeth) {
    const gear::Form form{.module = 3.0f, .backlash = 0.2f};
    struct Case {
        const char* name;
        int driverTeeth, mateTeeth;
        bool internal;
        float driverPhase;
    };
    const Case cases[] = {{"external pair", 12, 20, false, 7.0f},
                          {"external pair, tooth on the pitch point", 13, 31, false, 0.0f},
                          {"planet in a ring", 14, 40, true, 11.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float rDriver = gear::pitchRadius(form, c.driverTeeth);
        const float rMate = gear::pitchRadius(form, c.mateTeeth);
        // The driver stands at the mate's centre distance on +X of the mate.
        const float distance = c.internal ? rMate - rDriver : rMate + rDriver;
        const glm::vec3 driverCentre(distance, 0.0f, 0.0f);
        const glm::vec3 pitch =
            driverCentre + glm::vec3(c.internal ? rDriver : -rDriver, 0.0f, 0.0f);
        const PlacedGear driver{translate(driverCentre), c.driverTeeth, c.driverPhase};
        const PlacedGear mate{glm::mat4(1.0f), c.mateTeeth, 0.0f, c.internal};
        const float mateAt = matingPhase(driver, mate, pitch);

        const gear::Ring driverRing = [&] {
            gear::Ring r = gear::spurRing(form, c.driverTeeth, 0.0f, c.driverPhase);
            for (glm::vec3& p : r)
                p += driverCentre;
            return r;
        }();
        auto mateRing = [&](float phase) {
            return c.internal ? gear::internalRing(form, c.mateTeeth, 0.0f, phase)
                              : gear::spurRing(form, c.mateTeeth, 0.0f, phase);
        };
        const float mateTip = c.internal ? rMate - form.module : rMate + form.module;
        const Overlap phased =
            overlapNear(driverRing, mateRing(mateAt), c.internal, {0, 0}, mateTip, pitch);
        EXPECT_EQ(phased.both, 0);
        EXPECT_GT(phased.driverInMate, 100) << "the teeth do not reach into each other";
        // Half a tooth off, the same pair cuts into itself.
        const Overlap off = overlapNear(driverRing, mateRing(mateAt + 180.0f / float(c.mateTeeth)),
                                        c.internal, {0, 0}, mateTip, pitch);
        EXPECT_GT(off.both, 100);
    }
}

} // namespace
