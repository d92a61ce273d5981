/*
 * Builds placement matrices, 2D outlines and triangle solids. Round parts hand a (radius, z)
 * profile to lathe(), pipes and springs go through sweepCircle(), gears through starLoft(), flat
 * plates through extrude() and chamfered boxes through convexHull(). Solids between two points are
 * made on the Z axis first and then carried over by frameAlong(). No state is kept between calls.
 */
#include "models/kit/Shapes.h"

#include "models/kit/Planar.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace models {

// --- placements ---

glm::mat4 translate(const glm::vec3& v) {
    return glm::translate(glm::mat4(1.0f), v);
}

glm::mat4 rotateX(float degrees) {
    return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(1, 0, 0));
}
glm::mat4 rotateY(float degrees) {
    return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0, 1, 0));
}
glm::mat4 rotateZ(float degrees) {
    return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0, 0, 1));
}
glm::mat4 scaleBy(const glm::vec3& s) {
    return glm::scale(glm::mat4(1.0f), s);
}

// Makes the axis the local Z and xHint, less its part along the axis, the local X, so local (0, 0,
// h) lands h units from origin along the axis. The axis must not be zero.
glm::mat4 frameAlong(const glm::vec3& origin, const glm::vec3& axis, const glm::vec3& xHint) {
    const glm::vec3 z = glm::normalize(axis);
    glm::vec3 x = xHint - z * glm::dot(xHint, z);
    // A hint parallel to the axis leaves nothing to normalise. The 0.9 test picks a substitute
    // well away from z: an axis along X takes Y.
    if (glm::length(x) < 1e-6f) {
        const glm::vec3 other = std::abs(z.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        x = other - z * glm::dot(other, z);
    }
    x = glm::normalize(x);
    // This order keeps the determinant at +1, so Mesh::transform() does not reverse the winding.
    const glm::vec3 y = glm::cross(z, x);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(x, 0.0f);
    m[1] = glm::vec4(y, 0.0f);
    m[2] = glm::vec4(z, 0.0f);
    m[3] = glm::vec4(origin, 1.0f);
    return m;
}

// Aims at chords of about 2.5 units, then rounds up to a multiple of four. Radius 10 gives 62.8 /
// 2.5 = 25.1, so 26, then 28.
int segmentsFor(float radius) {
    int n = static_cast<int>(std::ceil(2.0f * kPi * radius / 2.5f));
    n = std::clamp(n, 20, 128);
    return (n + 3) / 4 * 4;
}

namespace {

int resolve(int segments, float radius) {
    return segments > 0 ? segments : segmentsFor(radius);
}

} // namespace

// --- 2D outlines ---

Outline circle2d(const glm::vec2& center, float radius, int segments) {
    const int n = resolve(segments, radius);
    Outline out(n);
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * kPi * float(i) / float(n);
        out[i] = center + radius * glm::vec2(std::cos(a), std::sin(a));
    }
    return out;
}

Outline rect2d(const glm::vec2& min, const glm::vec2& max) {
    return {min, {max.x, min.y}, max, {min.x, max.y}};
}

Outline roundedRect2d(const glm::vec2& min, const glm::vec2& max, float radius) {
    std::vector<glm::vec2> pts;
    // Arc centres counter-clockwise from the lower right; arc c starts at -90 + 90c degrees. The
    // straight sides arise between one arc's end and the next one's start, so the radius must not
    // exceed half the shorter side.
    const glm::vec2 corners[4] = {{max.x - radius, min.y + radius},
                                  {max.x - radius, max.y - radius},
                                  {min.x + radius, max.y - radius},
                                  {min.x + radius, min.y + radius}};
    const int per = std::max(2, segmentsFor(radius) / 4);
    for (int c = 0; c < 4; ++c) {
        const float start = -0.5f * kPi + 0.5f * kPi * float(c);
        for (int i = 0; i <= per; ++i) {
            const float a = start + 0.5f * kPi * float(i) / float(per);
            pts.push_back(corners[c] + radius * glm::vec2(std::cos(a), std::sin(a)));
        }
    }
    return pts;
}

// Monotone chain: after sorting by x, the lower chain is built left to right and the upper one
// back. The hull runs counter-clockwise without collinear points; fewer than three distinct points
// come back merely sorted.
Outline hull2d(std::span<const glm::vec2> points) {
    std::vector<glm::vec2> p(points.begin(), points.end());
    std::sort(p.begin(), p.end(), [](const glm::vec2& a, const glm::vec2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3)
        return p;
    std::vector<glm::vec2> h(2 * p.size());
    std::size_t k = 0;
    auto turn = [](const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
        return cross2(glm::dvec2(a - o), glm::dvec2(b - o));
    };
    for (const auto& q : p) {
        // Pops the last point while it makes a right turn or lies nearly straight on. In a unit
        // square (0,1) follows (0,0), but goes when (1,0) arrives with a turn of -1.
        while (k >= 2 && turn(h[k - 2], h[k - 1], q) <= 1e-9)
            --k;
        h[k++] = q;
    }
    // t protects the lower chain: this pass may pop only points that it added itself.
    for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && turn(h[k - 2], h[k - 1], p[i]) <= 1e-9)
            --k;
        h[k++] = p[i];
    }
    h.resize(k - 1);
    return h;
}

Outline link2d(const glm::vec2& a, float ra, const glm::vec2& b, float rb) {
    Outline pts = circle2d(a, ra);
    const Outline pb = circle2d(b, rb);
    pts.insert(pts.end(), pb.begin(), pb.end());
    return hull2d(pts);
}

// Walks each tooth by growing angle: up one flank, over the tip, down the other flank and along
// the root. Tooth 0 is centred on +X. Module 2 with 20 teeth at 20 degrees gives radii of 20
// (pitch), 18.79 (base), 22 (tip) and 17.5 (root).
Outline gearOutline(float module, int teeth, float pressureAngleDeg) {
    const double alpha = glm::radians(double(pressureAngleDeg));
    const double rp = module * teeth * 0.5;
    const double rb = rp * std::cos(alpha);
    const double ra = rp + module;
    const double rf = rp - 1.25 * module;
    auto inv = [](double a) { return std::tan(a) - a; };
    const double psiP = kPi / (2.0 * teeth);
    // Half the tooth's angle at radius r. At the pitch radius acos(rb / r) equals alpha, so the
    // involute terms cancel and psiP is left, a quarter of the tooth pitch: 4.5 degrees for 20
    // teeth. There is no involute inside the base circle, so ar stays 0 there.
    auto psi = [&](double r) {
        const double ar = r > rb ? std::acos(rb / r) : 0.0;
        return psiP + inv(alpha) - inv(ar);
    };
    // Flanks start at the base circle or the root, whichever is larger. At 20 degrees the root is
    // the smaller up to 41 teeth, and a radial line then joins the two.
    const double rs = std::max(rb, rf);
    const double pitch = 2.0 * kPi / teeth;
    const int flank = 5;
    const int rootArc = 3;
    Outline out;
    auto put = [&](double r, double a) {
        out.emplace_back(float(r * std::cos(a)), float(r * std::sin(a)));
    };
    for (int k = 0; k < teeth; ++k) {
        const double c = pitch * k;
        if (rf < rb)
            put(rf, c - psi(rs));
        for (int i = 0; i <= flank; ++i) {
            const double r = rs + (ra - rs) * i / flank;
            // Where a tooth comes to a point before ra, psi turns negative; holding it at 0 stops
            // the flanks from crossing.
            put(r, c - std::max(psi(r), 0.0));
        }
        if (psi(ra) > 0.0)
            put(ra, c);
        for (int i = flank; i >= 0; --i) {
            const double r = rs + (ra - rs) * i / flank;
            put(r, c + std::max(psi(r), 0.0));
        }
        if (rf < rb)
            put(rf, c + psi(rs));
        const double a0 = c + psi(rs);
        const double a1 = c + pitch - psi(rs);
        for (int i = 1; i < rootArc; ++i)
            put(rf, a0 + (a1 - a0) * i / rootArc);
    }
    return out;
}

// --- solids ---

Mesh box(const glm::vec3& lo, const glm::vec3& hi) {
    // Corners 4 to 7 lie above 0 to 3 in the same order. The outward winding of the quads relies
    // on lo being below hi on every axis.
    const glm::vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z},
                            {lo.x, hi.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z},
                            {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    Mesh m;
    m.addQuad(p[0], p[3], p[2], p[1]); // -Z
    m.addQuad(p[4], p[5], p[6], p[7]); // +Z
    m.addQuad(p[0], p[1], p[5], p[4]); // -Y
    m.addQuad(p[3], p[7], p[6], p[2]); // +Y
    m.addQuad(p[0], p[4], p[7], p[3]); // -X
    m.addQuad(p[1], p[2], p[6], p[5]); // +X
    return m;
}

Mesh boxCentered(const glm::vec3& center, const glm::vec3& size) {
    return box(center - size * 0.5f, center + size * 0.5f);
}

Mesh beveledBox(const glm::vec3& lo, const glm::vec3& hi, float bevel) {
    const glm::vec3 c = (lo + hi) * 0.5f;
    const glm::vec3 h = (hi - lo) * 0.5f;
    // Leaves a flat strip on every face: a 10 x 10 x 2 box gets a bevel of at most 0.95.
    const float b = std::min({bevel, h.x * 0.95f, h.y * 0.95f, h.z * 0.95f});
    std::vector<glm::vec3> pts;
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2)
            for (int sz = -1; sz <= 1; sz += 2) {
                const glm::vec3 s{float(sx), float(sy), float(sz)};
                // Each corner becomes three points, one on each adjoining face; the hull then
                // supplies the edge chamfers and corner triangles.
                pts.push_back(c + s * glm::vec3(h.x, h.y - b, h.z - b));
                pts.push_back(c + s * glm::vec3(h.x - b, h.y, h.z - b));
                pts.push_back(c + s * glm::vec3(h.x - b, h.y - b, h.z));
            }
    return convexHull(pts);
}

// Brute force: a plane through three points is a face when no points lie on both sides of it. The
// cost grows with the fourth power of the count, so this suits small sets. Fewer than four
// distinct points give an empty mesh.
Mesh convexHull(std::span<const glm::vec3> input) {
    std::vector<glm::dvec3> p;
    for (const auto& q : input)
        if (std::find(p.begin(), p.end(), glm::dvec3(q)) == p.end())
            p.emplace_back(q);
    Mesh m;
    const std::size_t n = p.size();
    if (n < 4)
        return m;
    glm::dvec3 lo = p[0], hi = p[0];
    for (const auto& q : p) {
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    const double eps = 1e-7 * glm::length(hi - lo);
    std::vector<std::pair<glm::dvec3, double>> planes;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            for (std::size_t k = j + 1; k < n; ++k) {
                glm::dvec3 nrm = glm::cross(p[j] - p[i], p[k] - p[i]);
                const double len = glm::length(nrm);
                if (len < 1e-12)
                    continue;
                nrm /= len;
                double d = glm::dot(nrm, p[i]);
                bool pos = false, neg = false;
                for (const auto& q : p) {
                    const double s = glm::dot(nrm, q) - d;
                    pos |= s > eps;
                    neg |= s < -eps;
                }
                if (pos && neg)
                    continue;
                // Points on the positive side mean that the normal looks inward; negating it and d
                // turns the same plane outward.
                if (pos) {
                    nrm = -nrm;
                    d = -d;
                }
                // A square face turns up for four different triples; without this check its
                // triangles would be added four times.
                bool known = false;
                for (const auto& pl : planes)
                    known |=
                        glm::dot(pl.first, nrm) > 1.0 - 1e-9 && std::abs(pl.second - d) < eps * 10;
                if (known)
                    continue;
                planes.emplace_back(nrm, d);
                std::vector<glm::dvec3> face;
                for (const auto& q : p)
                    if (std::abs(glm::dot(nrm, q) - d) <= eps)
                        face.push_back(q);
                glm::dvec3 centre(0.0);
                for (const auto& q : face)
                    centre += q;
                centre /= double(face.size());
                // Angles in the basis u, v grow counter-clockwise seen from outside, so the sorted
                // convex face can be fanned from its first point.
                const glm::dvec3 u = glm::normalize(face[0] - centre);
                const glm::dvec3 v = glm::cross(nrm, u);
                std::sort(face.begin(), face.end(), [&](const glm::dvec3& a, const glm::dvec3& b) {
                    return std::atan2(glm::dot(a - centre, v), glm::dot(a - centre, u)) <
                           std::atan2(glm::dot(b - centre, v), glm::dot(b - centre, u));
                });
                for (std::size_t f = 1; f + 1 < face.size(); ++f)
                    m.add(glm::vec3(face[0]), glm::vec3(face[f]), glm::vec3(face[f + 1]));
            }
    return m;
}

// Sweeps each profile edge round Z as a band of quads. An open profile should begin and end at
// radius 0, or the solid stays open there; a closed loop also gets the edge from last point to
// first, which makes the bore wall in tube().
Mesh lathe(std::span<const glm::vec2> profileIn, bool closedLoop, int segments) {
    std::vector<glm::vec2> profile(profileIn.begin(), profileIn.end());
    float rMax = 0.0f;
    for (const auto& q : profile)
        rMax = std::max(rMax, q.x);
    const int n = resolve(segments, rMax);
    // (radius, z) counter-clockwise faces outward; the axis closes an open profile.
    if (signedArea(profile) < 0.0)
        std::reverse(profile.begin(), profile.end());
    std::vector<float> cs(n), sn(n);
    for (int j = 0; j < n; ++j) {
        const float a = 2.0f * kPi * float(j) / float(n);
        cs[j] = std::cos(a);
        sn[j] = std::sin(a);
    }
    auto at = [&](const glm::vec2& q, int j) {
        // All columns share one point on the axis, so Mesh::add() drops the triangle that
        // collapses there. Below, j modulo n makes the last column reuse the first and closes the
        // seam exactly.
        if (q.x == 0.0f)
            return glm::vec3(0.0f, 0.0f, q.y);
        return glm::vec3(q.x * cs[j % n], q.x * sn[j % n], q.y);
    };
    Mesh m;
    const std::size_t count = closedLoop ? profile.size() : profile.size() - 1;
    m.reserve(count * std::size_t(n) * 2);
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec2& p0 = profile[i];
        const glm::vec2& p1 = profile[(i + 1) % profile.size()];
        if (p0 == p1 || (p0.x == 0.0f && p1.x == 0.0f))
            continue;
        for (int j = 0; j < n; ++j) {
            const glm::vec3 a = at(p0, j), b = at(p0, j + 1), c = at(p1, j + 1), d = at(p1, j);
            m.add(a, b, c);
            m.add(a, c, d);
        }
    }
    return m;
}

Mesh cylinder(float radius, float z0, float z1, int segments) {
    const glm::vec2 prof[] = {{0.0f, z0}, {radius, z0}, {radius, z1}, {0.0f, z1}};
    return lathe(prof, false, resolve(segments, radius));
}

Mesh cylinderBetween(const glm::vec3& a, const glm::vec3& b, float radius, int segments) {
    // The cylinder's length is the distance from a to b, which must differ to give the frame a
    // direction.
    return cylinder(radius, 0.0f, glm::length(b - a), segments).transform(frameAlong(a, b - a));
}

Mesh tube(float outerRadius, float innerRadius, float z0, float z1, int segments) {
    const glm::vec2 prof[] = {
        {innerRadius, z0}, {outerRadius, z0}, {outerRadius, z1}, {innerRadius, z1}};
    return lathe(prof, true, resolve(segments, outerRadius));
}

Mesh tubeBetween(const glm::vec3& a, const glm::vec3& b, float outerRadius, float innerRadius,
                 int segments) {
    return tube(outerRadius, innerRadius, 0.0f, glm::length(b - a), segments)
        .transform(frameAlong(a, b - a));
}

Mesh frustum(float r0, float r1, float z0, float z1, int segments) {
    // A zero radius adds no point, because the axis point at that height already is the tip: r0 =
    // 0 leaves the triangle (0, z0), (r1, z1), (0, z1).
    std::vector<glm::vec2> prof{{0.0f, z0}};
    if (r0 > 0.0f)
        prof.emplace_back(r0, z0);
    if (r1 > 0.0f)
        prof.emplace_back(r1, z1);
    prof.emplace_back(0.0f, z1);
    return lathe(prof, false, resolve(segments, std::max(r0, r1)));
}

Mesh torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
    // Half the usual count is enough for the small circle, but never under 16: a count of 20 would
    // give 10 and is raised.
    const int k = minorSegments > 0 ? minorSegments : std::max(16, segmentsFor(minorRadius) / 2);
    std::vector<glm::vec2> prof(k);
    for (int i = 0; i < k; ++i) {
        const float a = 2.0f * kPi * float(i) / float(k);
        prof[i] = {majorRadius + minorRadius * std::cos(a), minorRadius * std::sin(a)};
    }
    return lathe(prof, true, resolve(majorSegments, majorRadius + minorRadius));
}

Mesh sphere(const glm::vec3& center, float radius, int segments) {
    const int n = resolve(segments, radius);
    const int rings = std::max(6, n / 2);
    std::vector<glm::vec2> prof(rings + 1);
    for (int i = 0; i <= rings; ++i) {
        const float a = kPi * float(i) / float(rings);
        prof[i] = {radius * std::sin(a), -radius * std::cos(a)};
    }
    // In float, sin(pi) is not exactly 0, while lathe() tests for exact 0 to join a pole into one
    // point.
    prof.front().x = 0.0f;
    prof.back().x = 0.0f;
    return lathe(prof, false, n).transform(translate(center));
}

// One triangulation serves both caps, reversed at z0 to face down. This relies on
// counter-clockwise triangles and on z0 lying below z1.
Mesh extrude(std::span<const glm::vec2> outline, std::span<const Outline> holes, float z0,
             float z1) {
    std::vector<glm::vec2> pts;
    const std::vector<int> tris = triangulate(outline, holes, pts);
    Mesh m;
    for (std::size_t t = 0; t < tris.size(); t += 3) {
        const glm::vec2 a = pts[tris[t]], b = pts[tris[t + 1]], c = pts[tris[t + 2]];
        m.add({a, z1}, {b, z1}, {c, z1});
        m.add({a, z0}, {c, z0}, {b, z0});
    }
    auto walls = [&](std::span<const glm::vec2> loop, bool outward) {
        const bool ccw = signedArea(loop) > 0.0;
        // A wall quad faces right of the direction p to q. The outline is therefore walked
        // counter-clockwise and a hole clockwise, so its wall faces the opening; measuring the
        // area lets the walls accept loops of either direction.
        const bool forward = ccw == outward;
        const std::size_t n = loop.size();
        for (std::size_t i = 0; i < n; ++i) {
            glm::vec2 p = loop[i], q = loop[(i + 1) % n];
            if (!forward)
                std::swap(p, q);
            m.addQuad({p, z0}, {q, z0}, {q, z1}, {p, z1});
        }
    };
    walls(outline, true);
    for (const Outline& h : holes)
        walls(h, false);
    return m;
}

namespace {

// A bore ring that starts half a step past the angle a0, so its points rarely
// line up with a radial edge of the outline.
std::vector<glm::vec2> boreRing(double a0, float radius, int count) {
    std::vector<glm::vec2> ring(count);
    for (int j = 0; j < count; ++j) {
        const double t = a0 + 2.0 * kPi * (j + 0.5) / count;
        ring[j] = radius * glm::vec2(float(std::cos(t)), float(std::sin(t)));
    }
    return ring;
}

// boreRing() must get this angle from the very loop it will be zipped to, because zipCap() works
// out the bore angles from it instead of measuring them.
double startAngle(std::span<const glm::vec2> outline) {
    return std::atan2(double(outline[0].y), double(outline[0].x));
}

// Caps the ring between an outer star-shaped loop and a bore ring from
// boreRing() (or the centre when it is empty), walking both by growing angle.
// Faces +Z when `up`.
void zipCap(Mesh& m, std::span<const glm::vec2> outer, float z, std::span<const glm::vec2> bore,
            bool up) {
    auto addTri = [&](const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
        if (up)
            m.add({a, z}, {b, z}, {c, z});
        else
            m.add({a, z}, {c, z}, {b, z});
    };
    const std::size_t n = outer.size();
    if (bore.empty()) {
        for (std::size_t i = 0; i < n; ++i)
            addTri({0.0f, 0.0f}, outer[i], outer[(i + 1) % n]);
        return;
    }
    std::vector<double> ao(n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        // atan2 jumps from pi to -pi. After such a drop a full turn is added, so 170, -170 degrees
        // becomes 170, 190; slight backward steps on radial edges stay.
        ao[i] = std::atan2(double(outer[i].y), double(outer[i].x));
        if (i > 0)
            while (ao[i] < ao[i - 1] - kPi)
                ao[i] += 2.0 * kPi;
    }
    ao[n] = ao[0] + 2.0 * kPi;
    // Bore points in walking order: the last one (just before the start
    // angle), then all of them; their unwrapped angles alongside.
    const int mc = int(bore.size());
    std::vector<glm::vec2> q(mc + 1);
    std::vector<double> aq(mc + 1);
    // Slots 0 and mc hold the same bore point one turn apart, so the walk closes. With 20 points
    // the angles run from 9 degrees before the start angle to 351 after it.
    for (int t = 0; t <= mc; ++t) {
        q[t] = bore[(t - 1 + mc) % mc];
        aq[t] = ao[0] + 2.0 * kPi * (t - 0.5) / mc;
    }
    auto flat = [](const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
        const double area = cross2(glm::dvec2(b - a), glm::dvec2(c - a));
        return std::abs(area) <= 1e-9 * glm::dot(glm::dvec2(b - a), glm::dvec2(b - a)) + 1e-12;
    };
    std::size_t i = 0;
    int t = 0;
    // Each pass adds one triangle and advances one loop, n + mc in all. The loop whose next point
    // has the smaller angle goes first, which keeps triangles narrow. If that triangle would be
    // flat, as when a radial tooth edge lines up with a bore point, the other loop advances
    // instead while it has points left.
    while (i < n || t < mc) {
        bool advanceOuter = t >= mc || (i < n && ao[i + 1] <= aq[t + 1]);
        if (advanceOuter && t < mc && flat(q[t], outer[i % n], outer[(i + 1) % n]))
            advanceOuter = false;
        else if (!advanceOuter && i < n && flat(q[t], outer[i % n], q[t + 1]))
            advanceOuter = true;
        if (advanceOuter) {
            addTri(q[t], outer[i % n], outer[(i + 1) % n]);
            ++i;
        } else {
            addTri(q[t], outer[i % n], q[t + 1]);
            ++t;
        }
    }
}

} // namespace

// Joins two loops index by index, so both need the same count and order, and each must be
// star-shaped about the axis for its cap. The bore must fit inside the smallest radius of both; a
// boreRadius of 0 or less gives a solid body.
Mesh starLoft(std::span<const glm::vec2> bottom, float z0, std::span<const glm::vec2> top, float z1,
              float boreRadius) {
    Mesh m;
    const std::size_t n = bottom.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t k = (i + 1) % n;
        m.addQuad({bottom[i], z0}, {bottom[k], z0}, {top[k], z1}, {top[i], z1});
    }
    const int boreSeg = boreRadius > 0.0f ? segmentsFor(boreRadius) : 0;
    // Each bore ring starts from its own loop's angle, as zipCap() expects; a top turned against
    // the bottom turns the bore quads too.
    const std::vector<glm::vec2> b0 =
        boreSeg ? boreRing(startAngle(bottom), boreRadius, boreSeg) : std::vector<glm::vec2>{};
    const std::vector<glm::vec2> b1 =
        boreSeg ? boreRing(startAngle(top), boreRadius, boreSeg) : std::vector<glm::vec2>{};
    zipCap(m, top, z1, b1, true);
    zipCap(m, bottom, z0, b0, false);
    for (int j = 0; j < boreSeg; ++j) {
        const int k = (j + 1) % boreSeg;
        m.addQuad({b0[j], z0}, {b1[j], z1}, {b1[k], z1}, {b0[k], z0});
    }
    return m;
}

Mesh spurGear(float module, int teeth, float z0, float z1, float boreRadius) {
    const Outline o = gearOutline(module, teeth);
    return starLoft(o, z0, o, z1, boreRadius);
}

// Places a ring at each path point, joins neighbours and caps both ends. Successive points must
// differ and the path must not double straight back, as either leaves a zero vector to normalise.
// Fewer than two points give an empty mesh.
Mesh sweepCircle(std::span<const glm::vec3> path, float radius, int segments) {
    Mesh m;
    const std::size_t count = path.size();
    if (count < 2)
        return m;
    const int n = segments > 0 ? segments : std::max(12, segmentsFor(radius));
    std::vector<glm::vec3> tangent(count);
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3 in = i > 0 ? glm::normalize(path[i] - path[i - 1]) : glm::vec3(0.0f);
        const glm::vec3 out =
            i + 1 < count ? glm::normalize(path[i + 1] - path[i]) : glm::vec3(0.0f);
        // Adding the unit directions halves the bend, so the ring sits in the mitre plane; at the
        // ends the missing side counts as zero.
        tangent[i] = glm::normalize(in + out);
    }
    glm::vec3 normal = glm::vec3(frameAlong(glm::vec3(0.0f), tangent[0])[0]);
    std::vector<std::vector<glm::vec3>> rings(count, std::vector<glm::vec3>(n));
    for (std::size_t i = 0; i < count; ++i) {
        // Carries the previous normal on, less its part along the new tangent. Point k of one ring
        // thus stays in line with point k of the next; a fresh frame at each point could twist the
        // tube.
        normal = glm::normalize(normal - tangent[i] * glm::dot(normal, tangent[i]));
        const glm::vec3 bin = glm::cross(tangent[i], normal);
        for (int k = 0; k < n; ++k) {
            const float a = 2.0f * kPi * float(k) / float(n);
            rings[i][k] = path[i] + radius * (std::cos(a) * normal + std::sin(a) * bin);
        }
    }
    for (std::size_t i = 0; i + 1 < count; ++i)
        for (int k = 0; k < n; ++k) {
            const int k1 = (k + 1) % n;
            m.addQuad(rings[i][k], rings[i][k1], rings[i + 1][k1], rings[i + 1][k]);
        }
    for (int k = 0; k < n; ++k) {
        const int k1 = (k + 1) % n;
        m.add(path[0], rings[0][k1], rings[0][k]);
        m.add(path[count - 1], rings[count - 1][k], rings[count - 1][k1]);
    }
    return m;
}

std::vector<glm::vec3> roundedPath(std::span<const glm::vec3> corners, float bendRadius,
                                   int segmentsPerBend) {
    std::vector<glm::vec3> out;
    if (corners.empty())
        return out;
    out.push_back(corners[0]);
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        const glm::vec3 p = corners[i];
        const glm::vec3 d0 = glm::normalize(p - corners[i - 1]);
        const glm::vec3 d1 = glm::normalize(corners[i + 1] - p);
        const float cosA = std::clamp(glm::dot(d0, d1), -1.0f, 1.0f);
        const float turn = std::acos(cosA);
        // Bends under about 0.06 degrees keep their corner, as a curve there would only crowd
        // points together.
        if (turn < 1e-3f) {
            out.push_back(p);
            continue;
        }
        // Distance from the corner to where an arc of bendRadius touches the legs: 10 x tan(45) =
        // 10 for a right angle. The 45 percent limit keeps two bends on one leg apart; legs of 20
        // cut this to 9.
        const float cut =
            std::min({bendRadius * std::tan(turn * 0.5f), glm::length(p - corners[i - 1]) * 0.45f,
                      glm::length(corners[i + 1] - p) * 0.45f});
        const glm::vec3 a = p - d0 * cut;
        const glm::vec3 b = p + d1 * cut;
        // Quadratic Bezier through the corner: close to an arc and tangent at both ends.
        for (int s = 0; s <= segmentsPerBend; ++s) {
            const float t = float(s) / float(segmentsPerBend);
            out.push_back((1 - t) * (1 - t) * a + 2 * (1 - t) * t * p + t * t * b);
        }
    }
    out.push_back(corners.back());
    return out;
}

Mesh helicalSpring(float coilRadius, float wireRadius, float length, float turns,
                   int segmentsPerTurn, int wireSegments) {
    // Closed ground ends: the first and last quarter turn lie flat.
    const int steps = std::max(8, int(std::ceil(turns * float(segmentsPerTurn))));
    std::vector<glm::vec3> path(steps + 1);
    // The centre line keeps one wire radius from each end, so the wire itself fills the length.
    const float z0 = wireRadius, z1 = length - wireRadius;
    for (int i = 0; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        const float a = 2.0f * kPi * turns * t;
        // A quarter turn as a share of t. The height share u rises from zero slope as a parabola,
        // then linearly, and ends in the mirrored parabola. With 5 turns edge is 0.05, and the
        // pieces meet at u = 0.025 and 0.975. The linear part needs more than half a turn in
        // total.
        const float edge = 0.25f / turns;
        float u;
        if (t < edge)
            u = 0.0f + (t / edge) * (t / edge) * 0.5f * edge;
        else if (t > 1.0f - edge)
            u = 1.0f - ((1.0f - t) / edge) * ((1.0f - t) / edge) * 0.5f * edge;
        else
            u = 0.5f * edge + (t - edge) * (1.0f - edge) / (1.0f - 2.0f * edge);
        path[i] = {coilRadius * std::cos(a), coilRadius * std::sin(a), z0 + (z1 - z0) * u};
    }
    return sweepCircle(path, wireRadius, wireSegments);
}

// Draws the wave upward, then the same wave moved in by wall back down; lathe() closes the loop
// with a flat ring at each end. The wall is measured along the radius, so innerRadius must exceed
// it.
Mesh bellows(float innerRadius, float outerRadius, float length, int folds, float wall,
             int segments) {
    std::vector<glm::vec2> prof;
    const int per = 10;
    const int steps = folds * per;
    const float mid = 0.5f * (innerRadius + outerRadius);
    const float amp = 0.5f * (outerRadius - innerRadius);
    auto r = [&](float t) {
        // Rounded folds: a sine sharpened toward its crests.
        const float s = std::sin(2.0f * kPi * float(folds) * t - 0.5f * kPi);
        // The sign is kept outside the root, which has no real value below 0. Over one fold of ten
        // steps the radius goes from innerRadius at step 0 to outerRadius at step 5 and back.
        return mid + amp * (s >= 0 ? std::sqrt(s) : -std::sqrt(-s));
    };
    for (int i = 0; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        prof.emplace_back(r(t), length * t);
    }
    for (int i = steps; i >= 0; --i) {
        const float t = float(i) / float(steps);
        prof.emplace_back(r(t) - wall, length * t);
    }
    return lathe(prof, true, resolve(segments, outerRadius));
}

} // namespace models
