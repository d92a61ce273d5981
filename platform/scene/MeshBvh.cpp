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

struct MeshBvh::Builder {
    std::vector<Node>& nodes;
    std::vector<std::uint32_t>& tris;
    std::vector<glm::vec3> centroid;
    std::vector<Box> box;

    struct Range {
        std::uint32_t node, begin, end;
    };

    void run() {
        const auto n = static_cast<std::uint32_t>(tris.size());
        nodes.reserve(2 * (n / kLeafSize) + 1);
        nodes.push_back({});
        std::vector<Range> todo{{0, 0, n}};
        while (!todo.empty()) {
            const Range r = todo.back();
            todo.pop_back();
            split(r, todo);
        }
    }

    void makeLeaf(const Range& r, const Box& bounds) {
        nodes[r.node] = {bounds.min, r.begin, bounds.max, r.end - r.begin};
    }

    void split(const Range& r, std::vector<Range>& todo) {
        Box bounds, centres;
        for (std::uint32_t i = r.begin; i < r.end; ++i) {
            bounds.add(box[tris[i]]);
            centres.add(centroid[tris[i]]);
        }
        const std::uint32_t count = r.end - r.begin;
        if (count <= kLeafSize)
            return makeLeaf(r, bounds);
        const glm::vec3 extent = centres.max - centres.min;
        const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0
                         : extent.y >= extent.z                       ? 1
                                                                      : 2;
        if (!(extent[axis] > 0.0f))
            return makeLeaf(r, bounds); // all centres coincide: nothing separates them

        const float lo = centres.min[axis];
        const float scale = kBins / extent[axis];
        auto binOf = [&](std::uint32_t tri) {
            const int b = static_cast<int>((centroid[tri][axis] - lo) * scale);
            return std::clamp(b, 0, kBins - 1);
        };
        std::array<Box, kBins> binBox{};
        std::array<std::uint32_t, kBins> binCount{};
        for (std::uint32_t i = r.begin; i < r.end; ++i) {
            const int b = binOf(tris[i]);
            binBox[b].add(box[tris[i]]);
            ++binCount[b];
        }
        // Surface area heuristic over the kBins - 1 planes between bins.
        std::array<float, kBins> rightCost{};
        Box acc;
        std::uint32_t accCount = 0;
        for (int b = kBins - 1; b > 0; --b) {
            acc.add(binBox[b]);
            accCount += binCount[b];
            rightCost[b] = halfArea(acc) * static_cast<float>(accCount);
        }
        acc = Box{};
        accCount = 0;
        int bestPlane = 1;
        float bestCost = kInf;
        for (int b = 1; b < kBins; ++b) {
            acc.add(binBox[b - 1]);
            accCount += binCount[b - 1];
            const float cost = halfArea(acc) * static_cast<float>(accCount) + rightCost[b];
            if (cost < bestCost) {
                bestCost = cost;
                bestPlane = b;
            }
        }
        const float leafCost = halfArea(bounds) * static_cast<float>(count);
        if (count <= kMaxLeafSize && leafCost <= bestCost)
            return makeLeaf(r, bounds);

        const auto mid = static_cast<std::uint32_t>(
            std::partition(tris.begin() + r.begin, tris.begin() + r.end,
                           [&](std::uint32_t t) { return binOf(t) < bestPlane; }) -
            tris.begin());
        // The first and last bins are never empty, so both sides hold triangles.
        const auto left = static_cast<std::uint32_t>(nodes.size());
        nodes.push_back({});
        nodes.push_back({});
        nodes[r.node] = {bounds.min, left, bounds.max, 0};
        todo.push_back({left + 1, mid, r.end});
        todo.push_back({left, r.begin, mid});
    }
};

void MeshBvh::build(const Vec3Array& vertices) {
    m_nodes.clear();
    m_triangles.clear();
    const std::size_t n = vertices.size() / 3;
    if (n == 0)
        return;
    m_triangles.resize(n);
    Builder b{m_nodes, m_triangles, {}, {}};
    b.centroid.resize(n);
    b.box.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        m_triangles[i] = static_cast<std::uint32_t>(i);
        Box bx;
        bx.add(vertices[3 * i]);
        bx.add(vertices[3 * i + 1]);
        bx.add(vertices[3 * i + 2]);
        b.box[i] = bx;
        b.centroid[i] = bx.center();
    }
    b.run();
    m_nodes.shrink_to_fit();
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
