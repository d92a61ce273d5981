#include "platform/scene/MeshBvh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace scene {

namespace {

constexpr int kBins = 16;
constexpr std::uint32_t kLeafSize = 4;     // always a leaf at or below this
constexpr std::uint32_t kMaxLeafSize = 16; // a leaf above this is never cheaper
constexpr float kInf = std::numeric_limits<float>::infinity();
// Widens the far side of a box test so rounding in the float slab test cannot
// drop a triangle that the double-precision test would hit: a relative margin
// for the rounding of normal numbers (the reciprocal of a huge direction is
// subnormal and loses a few more bits), and an absolute one for subnormal ones.
constexpr float kFarSlack = 1.0f + 16.0f * std::numeric_limits<float>::epsilon();
constexpr float kTinySlack = 4.0f * std::numeric_limits<float>::denorm_min();

float widen(float t) {
    return t * kFarSlack + kTinySlack;
}

// Half the surface area, in double: the sides of a float box may be up to twice
// FLT_MAX long, and their products must still compare.
double halfArea(const Box& b) {
    if (b.empty())
        return 0.0;
    const glm::dvec3 d = glm::dvec3(b.max) - glm::dvec3(b.min);
    return d.x * d.y + d.y * d.z + d.z * d.x;
}

// Whether the ray meets the box within (0, tMax], and the parameter where it
// enters. An entry beyond float's range is +inf and still counts: the double
// test decides. A NaN from 0 * inf (a ray running inside a slab's plane) leaves
// that axis unconstrained, which errs on the side of testing the box.
bool enterBox(const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& origin,
              const glm::vec3& invDir, float tMax, float& tEnter) {
    float tNear = 0.0f;
    float tFar = tMax;
    for (int a = 0; a < 3; ++a) {
        const float t1 = (lo[a] - origin[a]) * invDir[a];
        const float t2 = (hi[a] - origin[a]) * invDir[a];
        if (std::isnan(t1) || std::isnan(t2))
            continue;
        tNear = std::max(tNear, std::min(t1, t2));
        tFar = std::min(tFar, widen(std::max(t1, t2)));
    }
    tEnter = tNear;
    return tNear <= tFar;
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
        // Halved first: lo + hi may overflow.
        glm::vec3 centre() const { return lo * 0.5f + hi * 0.5f; }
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
        // In double: centres up to FLT_MAX apart have an extent float cannot hold.
        const glm::dvec3 extent = glm::dvec3(r.centres.max) - glm::dvec3(r.centres.min);
        const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0
                         : extent.y >= extent.z                       ? 1
                                                                      : 2;
        if (!(extent[axis] > 0.0))
            return makeLeaf(r); // all centres coincide: nothing separates them

        const double lo = r.centres.min[axis];
        const double scale = kBins / extent[axis];
        // The lowest centre falls in the first bin and the highest in the last.
        auto binOf = [&](const Ref& ref) {
            const double x = (static_cast<double>(ref.centre()[axis]) - lo) * scale;
            return x < kBins - 1 ? static_cast<int>(std::max(x, 0.0)) : kBins - 1;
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
        double bestCost = std::numeric_limits<double>::infinity();
        Bin bestLeft;
        for (int b = 1; b < kBins; ++b) {
            acc.bounds.add(bins[b - 1].bounds);
            acc.centres.add(bins[b - 1].centres);
            acc.count += bins[b - 1].count;
            const double cost =
                halfArea(acc.bounds) * acc.count + halfArea(rightOf[b].bounds) * rightOf[b].count;
            if (cost < bestCost) {
                bestCost = cost;
                bestPlane = b;
                bestLeft = acc;
            }
        }
        const double leafCost = halfArea(r.bounds) * count;
        if (count <= kMaxLeafSize && leafCost <= bestCost)
            return makeLeaf(r);

        const auto mid = static_cast<std::uint32_t>(
            std::partition(refs.begin() + r.begin, refs.begin() + r.end,
                           [&](const Ref& ref) { return binOf(ref) < bestPlane; }) -
            refs.begin());
        // The first and last bins are never empty, so both sides hold triangles;
        // an empty side would make an inner node of a leaf.
        if (mid == r.begin || mid == r.end)
            return makeLeaf(r);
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
    Builder::Range whole{0, 0, 0, {}, {}};
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3& v0 = vertices[3 * i];
        const glm::vec3& v1 = vertices[3 * i + 1];
        const glm::vec3& v2 = vertices[3 * i + 2];
        if (!isFiniteTriangle(v0, v1, v2))
            continue;
        Builder::Ref& ref = b.refs[whole.end++];
        ref.lo = glm::min(v0, glm::min(v1, v2));
        ref.hi = glm::max(v0, glm::max(v1, v2));
        ref.tri = static_cast<std::uint32_t>(i);
        ref.pad = 0.0f;
        whole.bounds.add(Box{ref.lo, ref.hi});
        whole.centres.add(ref.centre());
    }
    if (whole.end == 0)
        return;
    b.refs.resize(whole.end);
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
        return bestT <= std::numeric_limits<float>::max() ? widen(static_cast<float>(bestT)) : kInf;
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

    float tRoot;
    if (!enterBox(m_nodes[0].lo, m_nodes[0].hi, ray.origin, invDir, limit(), tRoot))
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
        float ta, tb;
        const bool inA = enterBox(a.lo, a.hi, ray.origin, invDir, lim, ta);
        const bool inB = enterBox(b.lo, b.hi, ray.origin, invDir, lim, tb);
        // Nearer child on top, so its hits can prune the farther one.
        const bool aFirst = inA && (!inB || ta <= tb);
        if (inA && inB)
            push(aFirst ? node.first + 1 : node.first);
        if (inA || inB)
            push(aFirst ? node.first : node.first + 1);
    }
    return best;
}

std::optional<MeshBvh::Hit> MeshBvh::intersectBruteForce(const Vec3Array& vertices, const Ray& ray,
                                                         double maxT) {
    const glm::dvec3 o(ray.origin);
    const glm::dvec3 d(ray.direction);
    std::optional<Hit> best;
    const std::size_t n = vertices.size() / 3;
    for (std::size_t tri = 0; tri < n; ++tri) {
        if (!isFiniteTriangle(vertices[3 * tri], vertices[3 * tri + 1], vertices[3 * tri + 2]))
            continue;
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
