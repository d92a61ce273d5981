#include "platform/scene/MeshBvh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace scene {

namespace {

constexpr int kBins = 16;
constexpr std::uint32_t kLeafSize = 4;    // always a leaf at or below this
constexpr std::uint32_t kMaxLeafSize = 16; // a leaf above this is never cheaper
constexpr float kInf = std::numeric_limits<float>::infinity();
// Widens the far side of a box test by a few ulps so rounding in the float slab
// test cannot drop a triangle that the double-precision test would hit.
constexpr float kFarSlack = 1.0f + 4.0f * std::numeric_limits<float>::epsilon();

float halfArea(const Box& b) {
    if (b.empty())
        return 0.0f;
    const glm::vec3 d = b.max - b.min;
    return d.x * d.y + d.y * d.z + d.z * d.x;
}

// Entry parameter of the ray into the box, or +inf when it misses it within
// (0, tMax]. A NaN from 0 * inf (a ray running inside a slab's plane) leaves
// that axis unconstrained, which errs on the side of testing the box.
float enterBox(const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& origin,
               const glm::vec3& invDir, float tMax) {
    float tNear = 0.0f;
    float tFar = tMax;
    for (int a = 0; a < 3; ++a) {
        const float t1 = (lo[a] - origin[a]) * invDir[a];
        const float t2 = (hi[a] - origin[a]) * invDir[a];
        if (std::isnan(t1) || std::isnan(t2))
            continue;
        tNear = std::max(tNear, std::min(t1, t2));
        tFar = std::min(tFar, std::max(t1, t2) * kFarSlack);
    }
    return tNear <= tFar ? tNear : kInf;
}

} // namespace

std::optional<double> intersectTriangle(const glm::dvec3& o, const glm::dvec3& d,
                                        const glm::vec3& v0f, const glm::vec3& v1f,
                                        const glm::vec3& v2f, double maxT) {
    const glm::dvec3 v0(v0f);
    const glm::dvec3 e1 = glm::dvec3(v1f) - v0;
    const glm::dvec3 e2 = glm::dvec3(v2f) - v0;
    const glm::dvec3 p = glm::cross(d, e2);
    const double det = glm::dot(e1, p);
    if (std::abs(det) < 1e-30)
        return std::nullopt;
    const double inv = 1.0 / det;
    const glm::dvec3 s = o - v0;
    const double u = glm::dot(s, p) * inv;
    if (u < 0.0 || u > 1.0)
        return std::nullopt;
    const glm::dvec3 q = glm::cross(s, e1);
    const double v = glm::dot(d, q) * inv;
    if (v < 0.0 || u + v > 1.0)
        return std::nullopt;
    const double t = glm::dot(e2, q) * inv;
    if (!(t > 0.0) || !(t < maxT))
        return std::nullopt;
    return t;
}

// Triangles are partitioned as compact records in one array (box and number),
// so every pass over a range reads memory in order; each range carries its
// bounds and centre bounds, gathered while binning its parent.
struct MeshBvh::Builder {
    struct Ref {
        glm::vec3 lo;
        std::uint32_t tri;
        glm::vec3 hi;
        float pad;
        glm::vec3 centre() const { return (lo + hi) * 0.5f; }
    };
    struct Range {
        std::uint32_t node, begin, end;
        Box bounds, centres;
    };
    struct Bin {
        Box bounds, centres;
        std::uint32_t count = 0;
    };

    std::vector<Node>& nodes;
    std::vector<std::uint32_t>& tris;
    std::vector<Ref, DefaultInitAllocator<Ref>> refs; // every record is written before use

    void run(Range whole) {
        // Leaves hold about three triangles on real meshes.
        nodes.reserve(refs.size() * 3 / 4 + 1);
        nodes.push_back({});
        std::vector<Range> todo{whole};
        while (!todo.empty()) {
            const Range r = todo.back();
            todo.pop_back();
            split(r, todo);
        }
        tris.resize(refs.size());
        for (std::size_t i = 0; i < refs.size(); ++i)
            tris[i] = refs[i].tri;
    }

    void makeLeaf(const Range& r) {
        nodes[r.node] = {r.bounds.min, r.begin, r.bounds.max, r.end - r.begin};
    }

    void split(const Range& r, std::vector<Range>& todo) {
        const std::uint32_t count = r.end - r.begin;
        if (count <= kLeafSize)
            return makeLeaf(r);
        const glm::vec3 extent = r.centres.max - r.centres.min;
        const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0
                         : extent.y >= extent.z                       ? 1
                                                                      : 2;
        if (!(extent[axis] > 0.0f))
            return makeLeaf(r); // all centres coincide: nothing separates them

        const float lo = r.centres.min[axis];
        const float scale = kBins / extent[axis];
        auto binOf = [&](const Ref& ref) {
            const int b = static_cast<int>((ref.centre()[axis] - lo) * scale);
            return std::clamp(b, 0, kBins - 1);
        };
        std::array<Bin, kBins> bins{};
        for (std::uint32_t i = r.begin; i < r.end; ++i) {
            const Ref& ref = refs[i];
            Bin& bin = bins[binOf(ref)];
            bin.bounds.add(Box{ref.lo, ref.hi});
            bin.centres.add(ref.centre());
            ++bin.count;
        }
        // Surface area heuristic over the kBins - 1 planes between bins.
        std::array<Bin, kBins> rightOf{}; // rightOf[b] = bins b .. kBins-1
        Bin acc;
        for (int b = kBins - 1; b > 0; --b) {
            acc.bounds.add(bins[b].bounds);
            acc.centres.add(bins[b].centres);
            acc.count += bins[b].count;
            rightOf[b] = acc;
        }
        acc = Bin{};
        int bestPlane = 1;
        float bestCost = kInf;
        Bin bestLeft;
        for (int b = 1; b < kBins; ++b) {
            acc.bounds.add(bins[b - 1].bounds);
            acc.centres.add(bins[b - 1].centres);
            acc.count += bins[b - 1].count;
            const float cost = halfArea(acc.bounds) * static_cast<float>(acc.count) +
                               halfArea(rightOf[b].bounds) * static_cast<float>(rightOf[b].count);
            if (cost < bestCost) {
                bestCost = cost;
                bestPlane = b;
                bestLeft = acc;
            }
        }
        const float leafCost = halfArea(r.bounds) * static_cast<float>(count);
        if (count <= kMaxLeafSize && leafCost <= bestCost)
            return makeLeaf(r);

        const auto mid = static_cast<std::uint32_t>(
            std::partition(refs.begin() + r.begin, refs.begin() + r.end,
                           [&](const Ref& ref) { return binOf(ref) < bestPlane; }) -
            refs.begin());
        // The first and last bins are never empty, so both sides hold triangles.
        const auto left = static_cast<std::uint32_t>(nodes.size());
        nodes.push_back({});
        nodes.push_back({});
        nodes[r.node] = {r.bounds.min, left, r.bounds.max, 0};
        const Bin& right = rightOf[bestPlane];
        todo.push_back({left + 1, mid, r.end, right.bounds, right.centres});
        todo.push_back({left, r.begin, mid, bestLeft.bounds, bestLeft.centres});
    }
};

void MeshBvh::build(const Vec3Array& vertices) {
    m_nodes.clear();
    m_triangles.clear();
    const std::size_t n = vertices.size() / 3;
    if (n == 0)
        return;
    Builder b{m_nodes, m_triangles, {}};
    b.refs.resize(n);
    Builder::Range whole{0, 0, static_cast<std::uint32_t>(n), {}, {}};
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3& v0 = vertices[3 * i];
        const glm::vec3& v1 = vertices[3 * i + 1];
        const glm::vec3& v2 = vertices[3 * i + 2];
        Builder::Ref& ref = b.refs[i];
        ref.lo = glm::min(v0, glm::min(v1, v2));
        ref.hi = glm::max(v0, glm::max(v1, v2));
        ref.tri = static_cast<std::uint32_t>(i);
        ref.pad = 0.0f;
        whole.bounds.add(Box{ref.lo, ref.hi});
        whole.centres.add(ref.centre());
    }
    b.run(whole);
}

std::optional<MeshBvh::Hit> MeshBvh::intersect(const Vec3Array& vertices, const Ray& ray,
                                               double maxT) const {
    if (m_nodes.empty())
        return std::nullopt;
    const glm::dvec3 o(ray.origin);
    const glm::dvec3 d(ray.direction);
    const glm::vec3 invDir = 1.0f / ray.direction;
    std::optional<Hit> best;
    double bestT = maxT;
    auto limit = [&] {
        return bestT < static_cast<double>(kInf) ? static_cast<float>(bestT) * kFarSlack : kInf;
    };

    std::array<std::uint32_t, 64> fixedStack;
    std::vector<std::uint32_t> bigStack; // only for trees deeper than the fixed stack
    std::uint32_t* stack = fixedStack.data();
    std::size_t capacity = fixedStack.size();
    std::size_t top = 0;
    auto push = [&](std::uint32_t node) {
        if (top == capacity) {
            std::vector<std::uint32_t> grown(capacity * 2);
            std::copy(stack, stack + top, grown.begin());
            bigStack = std::move(grown);
            stack = bigStack.data();
            capacity = bigStack.size();
        }
        stack[top++] = node;
    };

    if (enterBox(m_nodes[0].lo, m_nodes[0].hi, ray.origin, invDir, limit()) == kInf)
        return std::nullopt;
    push(0);
    while (top > 0) {
        const Node& node = m_nodes[stack[--top]];
        if (node.count > 0) {
            for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
                const std::uint32_t tri = m_triangles[i];
                const auto t = intersectTriangle(o, d, vertices[3 * tri], vertices[3 * tri + 1],
                                                 vertices[3 * tri + 2], bestT);
                if (t) {
                    bestT = *t;
                    best = Hit{*t, tri};
                }
            }
            continue;
        }
        const Node& a = m_nodes[node.first];
        const Node& b = m_nodes[node.first + 1];
        const float lim = limit();
        const float ta = enterBox(a.lo, a.hi, ray.origin, invDir, lim);
        const float tb = enterBox(b.lo, b.hi, ray.origin, invDir, lim);
        // Nearer child on top, so its hits can prune the farther one.
        const bool aFirst = ta <= tb;
        const float tNear = aFirst ? ta : tb;
        const float tFar = aFirst ? tb : ta;
        if (tFar != kInf)
            push(aFirst ? node.first + 1 : node.first);
        if (tNear != kInf)
            push(aFirst ? node.first : node.first + 1);
    }
    return best;
}

std::optional<MeshBvh::Hit> MeshBvh::intersectBruteForce(const Vec3Array& vertices,
                                                         const Ray& ray, double maxT) {
    const glm::dvec3 o(ray.origin);
    const glm::dvec3 d(ray.direction);
    std::optional<Hit> best;
    const std::size_t n = vertices.size() / 3;
    for (std::size_t tri = 0; tri < n; ++tri) {
        const auto t = intersectTriangle(o, d, vertices[3 * tri], vertices[3 * tri + 1],
                                         vertices[3 * tri + 2], maxT);
        if (t) {
            maxT = *t;
            best = Hit{*t, static_cast<std::uint32_t>(tri)};
        }
    }
    return best;
}

} // namespace scene
