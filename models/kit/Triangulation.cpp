// Outlines with holes cut into triangles: every hole is joined to the outline
// by a bridge, then ears are clipped off the single ring that makes.

#include "models/kit/Planar.h"
#include "models/kit/Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/geometric.hpp>

namespace models {

namespace {

using Points = std::vector<glm::vec2>;

glm::dvec2 at(const Points& points, int i) {
    return glm::dvec2(points[i]);
}

// A hole's corners as indices into the points, clockwise.
struct HoleRing {
    std::vector<int> corners;
    float maxX;
};

// Whether segments ab and cd cross inside both; touching at an end is no
// crossing.
bool crossProperly(const Points& points, int a, int b, int c, int d) {
    if (points[a] == points[c] || points[a] == points[d] || points[b] == points[c] ||
        points[b] == points[d])
        return false;
    const auto P = [&](int i) { return at(points, i); };
    const double d1 = cross2(P(b) - P(a), P(c) - P(a));
    const double d2 = cross2(P(b) - P(a), P(d) - P(a));
    const double d3 = cross2(P(d) - P(c), P(a) - P(c));
    const double d4 = cross2(P(d) - P(c), P(b) - P(c));
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 &&
           d4 != 0;
}

// A bridge running through a corner on its way (the far side of a round hole,
// level with M) crosses no edge properly, yet it cuts across whatever lies
// behind that corner.
bool runsThroughCorner(const Points& points, int m, int v, int q) {
    if (points[q] == points[m] || points[q] == points[v])
        return false;
    const glm::dvec2 mv = at(points, v) - at(points, m), mq = at(points, q) - at(points, m);
    const double along = glm::dot(mq, mv);
    return std::abs(cross2(mv, mq)) <= 1e-9 * glm::dot(mv, mv) && along > 0.0 &&
           along < glm::dot(mv, mv);
}

// Whether the bridge from corner `cand` of the ring to M leaves it into the
// polygon's inside.
bool leavesInward(const Points& points, const std::vector<int>& ring, std::size_t cand, int m) {
    const auto P = [&](int i) { return at(points, i); };
    const int v = ring[cand];
    const int prev = ring[(cand + ring.size() - 1) % ring.size()];
    const int next = ring[(cand + 1) % ring.size()];
    const glm::dvec2 dv = P(m) - P(v);
    const glm::dvec2 e1 = P(next) - P(v);
    const glm::dvec2 e0 = P(prev) - P(v);
    const bool convex = cross2(P(v) - P(prev), P(next) - P(v)) >= 0;
    return convex ? (cross2(e1, dv) > 0 && cross2(dv, e0) > 0)
                  : !(cross2(e0, dv) >= 0 && cross2(dv, e1) >= 0);
}

// Where in the ring a bridge from hole corner M lands: the nearest corner that
// M sees past every edge of the ring and of the holes not joined yet.
std::size_t bridgeEnd(const Points& points, const std::vector<int>& ring,
                      std::span<const HoleRing> unjoined, int m) {
    std::vector<std::size_t> order(ring.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return glm::length(at(points, ring[a]) - at(points, m)) <
               glm::length(at(points, ring[b]) - at(points, m));
    });
    for (std::size_t cand : order) {
        const int v = ring[cand];
        bool blocked = false;
        for (std::size_t e = 0; e < ring.size() && !blocked; ++e)
            blocked = crossProperly(points, m, v, ring[e], ring[(e + 1) % ring.size()]);
        for (const HoleRing& hole : unjoined) {
            const auto& o = hole.corners;
            for (std::size_t e = 0; e < o.size() && !blocked; ++e)
                blocked = crossProperly(points, m, v, o[e], o[(e + 1) % o.size()]);
        }
        for (std::size_t e = 0; e < ring.size() && !blocked; ++e)
            blocked = runsThroughCorner(points, m, v, ring[e]);
        for (const HoleRing& hole : unjoined)
            for (const int q : hole.corners)
                if (!blocked)
                    blocked = runsThroughCorner(points, m, v, q);
        if (!blocked && leavesInward(points, ring, cand, m))
            return cand;
    }
    return order.front();
}

// The outline counter-clockwise with every hole joined in, clockwise, by a
// bridge from its rightmost corner and back: one ring of indices into
// `points`, which gets the outline's corners, then the holes'.
std::vector<int> bridgeHoles(std::span<const glm::vec2> outline, std::span<const Outline> holes,
                             Points& points) {
    points.assign(outline.begin(), outline.end());
    std::vector<int> ring(outline.size());
    for (std::size_t i = 0; i < ring.size(); ++i)
        ring[i] = int(i);
    if (signedArea(outline) < 0.0)
        std::reverse(ring.begin(), ring.end());

    std::vector<HoleRing> hs;
    for (const Outline& h : holes) {
        HoleRing hole;
        hole.maxX = -1e30f;
        for (const auto& p : h) {
            hole.corners.push_back(int(points.size()));
            points.push_back(p);
            hole.maxX = std::max(hole.maxX, p.x);
        }
        if (signedArea(h) > 0.0)
            std::reverse(hole.corners.begin(), hole.corners.end()); // holes run clockwise
        hs.push_back(std::move(hole));
    }
    // Rightmost first: each hole's bridge finds the holes to its right already
    // part of the ring.
    std::sort(hs.begin(), hs.end(),
              [](const HoleRing& a, const HoleRing& b) { return a.maxX > b.maxX; });

    for (std::size_t hi = 0; hi < hs.size(); ++hi) {
        const auto& h = hs[hi].corners;
        std::size_t mi = 0;
        for (std::size_t i = 1; i < h.size(); ++i)
            if (points[h[i]].x > points[h[mi]].x)
                mi = i;
        const std::size_t best =
            bridgeEnd(points, ring, std::span<const HoleRing>(hs).subspan(hi), h[mi]);
        std::vector<int> merged;
        merged.reserve(ring.size() + h.size() + 2);
        merged.insert(merged.end(), ring.begin(), ring.begin() + std::ptrdiff_t(best) + 1);
        for (std::size_t i = 0; i <= h.size(); ++i)
            merged.push_back(h[(mi + i) % h.size()]);
        merged.push_back(ring[best]);
        merged.insert(merged.end(), ring.begin() + std::ptrdiff_t(best) + 1, ring.end());
        ring = std::move(merged);
    }
    return ring;
}

// Corner triples cut off a counter-clockwise ring, one ear at a time.
std::vector<int> clipEars(std::vector<int> ring, const Points& points) {
    const auto P = [&](int i) { return at(points, i); };
    const auto inTri = [](const glm::dvec2& p, const glm::dvec2& a, const glm::dvec2& b,
                          const glm::dvec2& c) {
        return cross2(b - a, p - a) >= 0 && cross2(c - b, p - b) >= 0 && cross2(a - c, p - c) >= 0;
    };
    std::vector<int> tris;
    std::size_t guard = 0;
    std::size_t i = 0;
    while (ring.size() > 3 && guard < ring.size() * 4) {
        const std::size_t n = ring.size();
        const int a = ring[(i + n - 1) % n], b = ring[i % n], c = ring[(i + 1) % n];
        bool ear = cross2(P(b) - P(a), P(c) - P(b)) > 0;
        for (std::size_t k = 0; k < n && ear; ++k) {
            const int q = ring[k];
            if (points[q] == points[a] || points[q] == points[b] || points[q] == points[c])
                continue;
            ear = !inTri(P(q), P(a), P(b), P(c));
        }
        if (ear) {
            tris.insert(tris.end(), {a, b, c});
            ring.erase(ring.begin() + std::ptrdiff_t(i % n));
            guard = 0;
            if (i > 0)
                --i;
        } else {
            i = (i + 1) % n;
            ++guard;
        }
    }
    if (ring.size() == 3)
        tris.insert(tris.end(), {ring[0], ring[1], ring[2]});
    else // numerically stuck: fan the rest, better a flaw than a hole
        for (std::size_t k = 1; k + 1 < ring.size(); ++k)
            tris.insert(tris.end(), {ring[0], ring[k], ring[k + 1]});
    return tris;
}

} // namespace

std::vector<int> triangulate(std::span<const glm::vec2> outline, std::span<const Outline> holes,
                             std::vector<glm::vec2>& points) {
    return clipEars(bridgeHoles(outline, holes, points), points);
}

} // namespace models
