/*
 * Builds triangle meshes of spur, internal and bevel gears. One tooth period is sampled in polar
 * form, repeated round the axis into a closed ring, and loft() joins a lower and an upper ring
 * into a solid. Joined rings must match point for point, so bores and rims are projections of the
 * toothed ring itself. Nothing is kept between calls.
 */
#include "models/kit/Gears.h"

#include "models/kit/Shapes.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

namespace models::gear {

namespace {

constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

// One period of a toothed outline in polar coordinates (radius, angle), the
// tooth centred on angle 0 and the period running from -period/2 to just
// short of +period/2. Flanks are involutes of the base circle; below it they
// run radially down to the root.
struct ToothPeriod {
    double pitchRadius;
    double pressureAngle; // radians
    double halfThickness; // at the pitch circle, as an angle
    double tipRadius;
    double rootRadius;
    double period; // angle

    std::vector<glm::dvec2> points() const {
        const double rb = pitchRadius * std::cos(pressureAngle);
        auto inv = [](double a) { return std::tan(a) - a; };
        // Half the tooth's angle at radius r, anchored to halfThickness at the pitch circle and
        // narrowing outward. The involute does not exist below the base circle, so the angle there
        // stays at its base circle value.
        auto psi = [&](double r) {
            const double ar = r > rb ? std::acos(rb / r) : 0.0;
            return halfThickness + inv(pressureAngle) - inv(ar);
        };
        // With the root outside the base circle the flank starts at the root itself; the separate
        // root corners are then skipped, as they would repeat its first point.
        const double rs = std::max(rb, rootRadius);
        const double edge = psi(rs);
        constexpr int kFlank = 5;
        constexpr int kRootHalf = 2;
        std::vector<glm::dvec2> out;
        for (int i = 0; i < kRootHalf; ++i)
            out.emplace_back(rootRadius, -0.5 * period + (0.5 * period - edge) * i / kRootHalf);
        if (rootRadius < rb)
            out.emplace_back(rootRadius, -edge);
        // A tooth that comes to a point below the tip radius would get negative half angles and
        // crossed flanks; the clamp holds both flanks on the centre line.
        for (int i = 0; i <= kFlank; ++i) {
            const double r = rs + (tipRadius - rs) * i / kFlank;
            out.emplace_back(r, -std::max(psi(r), 0.0));
        }
        if (psi(tipRadius) > 0.0)
            out.emplace_back(tipRadius, 0.0);
        for (int i = kFlank; i >= 0; --i) {
            const double r = rs + (tipRadius - rs) * i / kFlank;
            out.emplace_back(r, std::max(psi(r), 0.0));
        }
        if (rootRadius < rb)
            out.emplace_back(rootRadius, edge);
        for (int i = 1; i < kRootHalf; ++i)
            out.emplace_back(rootRadius, edge + (0.5 * period - edge) * i / kRootHalf);
        return out;
    }
};

double radians(float degrees) {
    return double(degrees) * kTwoPi / 360.0;
}

// Teeth (or spaces) centred at `phase` + k * 2 pi / teeth, mapped to 3D.
template <typename Map> Ring ringOf(const ToothPeriod& period, int teeth, double phase, Map map) {
    const std::vector<glm::dvec2> one = period.points();
    Ring ring;
    ring.reserve(one.size() * std::size_t(teeth));
    // Periods follow one another by increasing angle, so the ring runs counterclockwise seen from
    // +Z, as loft() needs; it begins half a period before `phase`.
    for (int k = 0; k < teeth; ++k) {
        const double centre = phase + kTwoPi * k / teeth;
        for (const glm::dvec2& p : one)
            ring.push_back(map(p.x, centre, p.y));
    }
    return ring;
}

double angleOf(const glm::vec3& p) {
    const double a = std::atan2(double(p.y), double(p.x));
    return a < 0.0 ? a + kTwoPi : a;
}

// The point where the ray from the axis at `angle` crosses the segment a-b.
glm::vec3 onRay(const glm::vec3& a, const glm::vec3& b, double angle) {
    const glm::dvec2 d(std::cos(angle), std::sin(angle));
    const glm::dvec2 pa(a.x, a.y), pb(b.x, b.y);
    const glm::dvec2 e = pb - pa;
    // Solves cross(d, pa + t * e) = 0 for t. A segment parallel to the ray has no single crossing
    // and yields `a`.
    const double den = d.x * e.y - d.y * e.x;
    const double t = std::abs(den) < 1e-12 ? 0.0 : (d.y * pa.x - d.x * pa.y) / den;
    return a + (b - a) * float(std::clamp(t, 0.0, 1.0));
}

} // namespace

float pitchRadius(const Form& form, int teeth) {
    return 0.5f * form.module * float(teeth);
}

float heelDistance(const Form& form, int teeth, float pitchAngleDeg) {
    return pitchRadius(form, teeth) / std::tan(float(radians(pitchAngleDeg)));
}

Ring spurRing(const Form& form, int teeth, float z, float phaseDeg) {
    const double m = form.module;
    const double rp = 0.5 * m * teeth;
    // The tooth is half the circular pitch thick, pi * m / 2, less the backlash; dividing by 2 *
    // rp makes that a half angle. Module 2 with 20 teeth and no backlash gives 3.14 / 40 = 0.0785
    // rad, or 4.5 degrees of an 18 degree period.
    const ToothPeriod period{rp,
                             radians(form.pressureAngleDeg),
                             (0.5 * kTwoPi / 2.0 * m - form.backlash * m) / (2.0 * rp),
                             rp + form.addendum * m,
                             rp - form.dedendum * m,
                             kTwoPi / teeth};
    return ringOf(period, teeth, radians(phaseDeg), [&](double r, double centre, double a) {
        return glm::vec3(float(r * std::cos(centre + a)), float(r * std::sin(centre + a)), z);
    });
}

Ring internalRing(const Form& form, int teeth, float z, float phaseDeg) {
    // A space of an internal gear has the shape of an external gear's tooth:
    // the same involutes, reaching out to the internal gear's root.
    const double m = form.module;
    const double rp = 0.5 * m * teeth;
    // Backlash is added here because it widens the space. Addendum and dedendum trade places,
    // since the space's outer end is the gear's root.
    const ToothPeriod period{rp,
                             radians(form.pressureAngleDeg),
                             (0.5 * kTwoPi / 2.0 * m + form.backlash * m) / (2.0 * rp),
                             rp + form.dedendum * m,
                             rp - form.addendum * m,
                             kTwoPi / teeth};
    return ringOf(period, teeth, radians(phaseDeg), [&](double r, double centre, double a) {
        return glm::vec3(float(r * std::cos(centre + a)), float(r * std::sin(centre + a)), z);
    });
}

// Keeps each point's angle, so the result pairs index by index with `ring` in loft(). A point on
// the axis has no direction and must not occur.
Ring atRadius(std::span<const glm::vec3> ring, float radius, float z) {
    Ring out;
    out.reserve(ring.size());
    for (const glm::vec3& p : ring) {
        const glm::vec2 d = glm::normalize(glm::vec2(p.x, p.y));
        out.emplace_back(radius * d.x, radius * d.y, z);
    }
    return out;
}

// Cuts a closed ring to the arc between two limits, adding end points where they cross its
// segments. Interior points are tested without an extra turn, so the limits belong within 0 to 360
// degrees, a0 below a1.
Ring sector(std::span<const glm::vec3> ring, float a0Deg, float a1Deg) {
    const double a0 = radians(a0Deg), a1 = radians(a1Deg);
    const std::size_t n = ring.size();
    std::vector<std::pair<double, glm::vec3>> inside;
    glm::vec3 start(0.0f), end(0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3& p = ring[i];
        const glm::vec3& q = ring[(i + 1) % n];
        const double ap = angleOf(p);
        double aq = angleOf(q);
        if (ap > a0 && ap < a1)
            inside.emplace_back(ap, p);
        if (aq < ap)
            aq += kTwoPi; // the segment that wraps past +X
        // Each limit is also tried one turn on: a segment from 359 to 1 degrees is read as 359 to
        // 361, where limit 0 matches as 360.
        for (const auto& [limit, point] : {std::pair{a0, &start}, std::pair{a1, &end}})
            for (const double turn : {0.0, kTwoPi})
                if (ap <= limit + turn && limit + turn < aq)
                    *point = onRay(p, q, limit);
    }
    // The ring starts at its own phase, not at +X, so the kept points can arrive out of angular
    // order.
    std::sort(inside.begin(), inside.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    Ring out{start};
    for (const auto& [a, p] : inside)
        out.push_back(p);
    out.push_back(end);
    return out;
}

// Faces turn outward only if `bottom` is the lower ring and the rings run counterclockwise; all
// need equal counts. Without inner rings the ends are closed by fans to a point on the axis at the
// ring's mean height.
Mesh loft(std::span<const glm::vec3> bottom, std::span<const glm::vec3> top,
          std::span<const glm::vec3> bottomInner, std::span<const glm::vec3> topInner,
          bool openSector) {
    Mesh m;
    const std::size_t n = bottom.size();
    const bool walled = !bottomInner.empty();
    const std::size_t count = openSector ? n - 1 : n;
    m.reserve(count * (walled ? 8 : 4) + 4);
    glm::vec3 bottomCentre(0.0f), topCentre(0.0f);
    if (!walled) {
        for (std::size_t i = 0; i < n; ++i) {
            bottomCentre.z += bottom[i].z / float(n);
            topCentre.z += top[i].z / float(n);
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t j = (i + 1) % n;
        m.addQuad(bottom[i], bottom[j], top[j], top[i]);
        if (walled) {
            m.addQuad(bottom[i], bottomInner[i], bottomInner[j], bottom[j]);
            m.addQuad(top[i], top[j], topInner[j], topInner[i]);
            m.addQuad(bottomInner[i], topInner[i], topInner[j], bottomInner[j]);
        } else {
            m.add(bottomCentre, bottom[j], bottom[i]);
            m.add(topCentre, top[i], top[j]);
        }
    }
    if (openSector && walled) {
        // The two cut faces look opposite ways, so their corners are listed in opposite orders.
        m.addQuad(bottom[0], top[0], topInner[0], bottomInner[0]);
        const std::size_t e = n - 1;
        m.addQuad(bottom[e], bottomInner[e], topInner[e], top[e]);
    }
    return m;
}

Mesh spur(const Form& form, int teeth, float z0, float z1, float boreRadius, float phaseDeg) {
    const Ring bottom = spurRing(form, teeth, z0, phaseDeg);
    const Ring top = spurRing(form, teeth, z1, phaseDeg);
    if (boreRadius <= 0.0f)
        return loft(bottom, top);
    return loft(bottom, top, atRadius(bottom, boreRadius, z0), atRadius(top, boreRadius, z1));
}

Mesh internal(const Form& form, int teeth, float outerRadius, float z0, float z1, float phaseDeg,
              float a0Deg, float a1Deg) {
    Ring bottom = internalRing(form, teeth, z0, phaseDeg);
    Ring top = internalRing(form, teeth, z1, phaseDeg);
    const bool cut = a1Deg - a0Deg < 360.0f;
    // The cut comes before the rim is projected, so rim and teeth keep equal counts. The rim then
    // serves as loft()'s outer wall and the toothed ring as its inner one.
    if (cut) {
        bottom = sector(bottom, a0Deg, a1Deg);
        top = sector(top, a0Deg, a1Deg);
    }
    return loft(atRadius(bottom, outerRadius, z0), atRadius(top, outerRadius, z1), bottom, top,
                cut);
}

Mesh bevel(const Form& form, int teeth, const Bevel& shape) {
    const double m = form.module;
    const double delta = radians(shape.pitchAngleDeg);
    const double rp = 0.5 * m * teeth;
    const double heel = rp / std::tan(delta);
    const double cone = rp / std::sin(delta); // apex to heel along the pitch cone
    // The virtual spur gear the back cone unrolls into.
    const double rv = rp / std::cos(delta);
    // Unrolling shrinks angles by cos(delta), and the mapping below divides it out again: at 60
    // degrees, 20 teeth have a 9 degree period here and 18 degrees round the axis.
    const ToothPeriod period{rv,
                             radians(form.pressureAngleDeg),
                             (0.5 * kTwoPi / 2.0 * m - form.backlash * m) / (2.0 * rv),
                             rv + form.addendum * m,
                             rv - form.dedendum * m,
                             kTwoPi * std::cos(delta) / teeth};
    // The pitch cone's apex is the origin. rho = rv lands on radius rp at z = heel, and a larger
    // rho gives a smaller z, so tips sit lower than roots.
    const double backApex = heel + rp * std::tan(delta);
    const Ring heelRing =
        ringOf(period, teeth, radians(shape.phaseDeg), [&](double rho, double centre, double a) {
            const double theta = centre + a / std::cos(delta);
            return glm::vec3(float(rho * std::cos(delta) * std::cos(theta)),
                             float(rho * std::cos(delta) * std::sin(theta)),
                             float(backApex - rho * std::sin(delta)));
        });
    // Scaling about the apex tapers the teeth toward the toe: a cone distance of 40 and a face
    // width of 10 give 0.75. The face width must stay below the cone distance.
    const float toToe = float((cone - shape.faceWidth) / cone);
    Ring toeRing(heelRing.size());
    for (std::size_t i = 0; i < heelRing.size(); ++i)
        toeRing[i] = heelRing[i] * toToe;
    if (shape.boreRadius <= 0.0f)
        return loft(toeRing, heelRing);
    // Bore walls at the heel's root and the toe's tip heights.
    float heelZ = 0.0f, toeZ = 1e30f;
    for (std::size_t i = 0; i < heelRing.size(); ++i) {
        heelZ = std::max(heelZ, heelRing[i].z);
        toeZ = std::min(toeZ, toeRing[i].z);
    }
    return loft(toeRing, heelRing, atRadius(toeRing, shape.boreRadius, toeZ),
                atRadius(heelRing, shape.boreRadius, heelZ));
}

} // namespace models::gear
