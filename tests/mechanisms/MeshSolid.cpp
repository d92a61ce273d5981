/*
 * Turns a form's triangles into a solid that answers inside and distance queries. The constructor
 * gathers the usable triangles into one tree, floods a coarse grid from outside, then casts a ray
 * from just off each face to pick the outer faces, which get a second tree and yield the surface
 * samples. Point tests ask the grid first and count ray crossings over the first tree only when
 * the grid can't settle it; distances walk the second tree. The order in the constructor matters:
 * the crossing counts read a tree that must already be built.
 */
#include "tests/mechanisms/MeshSolid.h"

#include "tests/mechanisms/ClosestPoint.h"

#include "platform/scene/MeshBvh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace kinematics {

namespace {

constexpr std::uint32_t kLeafSize = 8;

// Far off the axes and each other, so rays neither run along the meshes'
// faces, which mostly lie in the axes' planes, nor along each other.
const std::array<glm::vec3, 5> kRays = {
    glm::normalize(glm::vec3(1, 0.371f, 0.229f)), glm::normalize(glm::vec3(-0.293f, 1, 0.411f)),
    glm::normalize(glm::vec3(0.317f, -0.433f, -1)), glm::normalize(glm::vec3(-1, -0.263f, 0.347f)),
    glm::normalize(glm::vec3(0.389f, -1, 0.281f))};

// Zero for a point in or on the box. On each axis at most one of the two differences is positive:
// with x = 5 and a box from 0 to 2 they are -5 and 3, so x adds 3.
float boxDistance(const glm::vec3& p, const glm::vec3& lo, const glm::vec3& hi) {
    return glm::length(glm::max(glm::max(lo - p, p - hi), glm::vec3(0.0f)));
}

bool rayMeetsBox(const glm::vec3& o, const glm::vec3& inv, const glm::vec3& lo,
                 const glm::vec3& hi) {
    const glm::vec3 t0 = (lo - o) * inv, t1 = (hi - o) * inv;
    const glm::vec3 tmin = glm::min(t0, t1), tmax = glm::max(t0, t1);
    // The 0 drops boxes wholly behind the origin. A flat box has equal near and far values on its
    // thin axis, so the comparison below must let equality through or faces lying in an axis plane
    // would be lost.
    const float enter = std::max({tmin.x, tmin.y, tmin.z, 0.0f});
    const float leave = std::min({tmax.x, tmax.y, tmax.z});
    return enter <= leave;
}

} // namespace

void MeshSolid::Tree::build() {
    nodes.clear();
    // Only an estimate: 36 triangles halve down to 8 leaves of 4 or 5, 15 nodes in all against 11
    // reserved. The vector may therefore move while it grows.
    nodes.reserve(2 * tris.size() / kLeafSize + 2);
    if (!tris.empty())
        split(0, std::uint32_t(tris.size()));
}

std::uint32_t MeshSolid::Tree::split(std::uint32_t first, std::uint32_t count) {
    // Kept as an index, since the recursive calls may move the nodes. The node is added before its
    // children, which puts the left child at `at` + 1; only the right child's index has to be
    // stored.
    const std::uint32_t at = std::uint32_t(nodes.size());
    nodes.push_back({});
    glm::vec3 lo(1e30f), hi(-1e30f), clo(1e30f), chi(-1e30f);
    for (std::uint32_t i = first; i < first + count; ++i) {
        const Tri& t = tris[i];
        lo = glm::min(lo, glm::min(t.a, glm::min(t.b, t.c)));
        hi = glm::max(hi, glm::max(t.a, glm::max(t.b, t.c)));
        const glm::vec3 centre = (t.a + t.b + t.c) / 3.0f;
        clo = glm::min(clo, centre);
        chi = glm::max(chi, centre);
    }
    nodes[at].lo = lo;
    nodes[at].hi = hi;
    if (count <= kLeafSize) {
        nodes[at].first = first;
        nodes[at].count = count;
        return at;
    }
    const glm::vec3 extent = chi - clo;
    const int axis =
        extent.x > extent.y ? (extent.x > extent.z ? 0 : 2) : (extent.y > extent.z ? 1 : 2);
    const std::uint32_t half = count / 2;
    // Halving by count, not by position, ends the recursion even when all centres coincide. The
    // corner sums are three times the centres, so they sort alike. This reorders the triangles, so
    // no index into them outlives a build.
    std::nth_element(tris.begin() + first, tris.begin() + first + half,
                     tris.begin() + first + count, [axis](const Tri& p, const Tri& q) {
                         return (p.a[axis] + p.b[axis] + p.c[axis]) <
                                (q.a[axis] + q.b[axis] + q.c[axis]);
                     });
    split(first, half);
    const std::uint32_t right = split(first + half, count - half);
    nodes[at].first = right;
    nodes[at].count = 0;
    return at;
}

MeshSolid::MeshSolid(const scene::FreeForm& form, float spacing) {
    for (const auto& mesh : form.meshObjects()) {
        const auto& v = mesh->vertices;
        for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
            if (!scene::isFiniteTriangle(v[i], v[i + 1], v[i + 2]))
                continue;
            // The normal follows the corner order, and the signs in `winding` rest on it. Its
            // length is twice the area, so slivers are dropped below before the division.
            const glm::vec3 n = glm::cross(v[i + 1] - v[i], v[i + 2] - v[i]);
            const float len = glm::length(n);
            if (len < 1e-12f)
                continue;
            m_all.tris.push_back({v[i], v[i + 1], v[i + 2], n / len});
            for (const glm::vec3& p : {v[i], v[i + 1], v[i + 2]})
                m_bounds.add(p);
        }
    }
    m_all.build();
    floodOutside();

    // A face is on the outer surface when a point just outside it is outside
    // the part; one buried in another shell of the part is not. A large face
    // may be buried only in part: its corners are looked at too.
    for (const Tri& t : m_all.tris) {
        const glm::vec3 centre = (t.a + t.b + t.c) / 3.0f;
        bool outer = false;
        for (const glm::vec3& p : {centre, 0.1f * centre + 0.9f * t.a, 0.1f * centre + 0.9f * t.b,
                                   0.1f * centre + 0.9f * t.c}) {
            // One probe outside is enough to keep the whole face. If the probe lies in another
            // shell, that shell's exit gives 1 and the face counts as buried there.
            outer = winding(p + t.n * 0.01f, kRays[0]) <= 0;
            if (outer)
                break;
        }
        if (outer)
            m_outer.tris.push_back(t);
    }
    m_outer.build();

    // Surface samples: corners and points along the edges of the outer faces.
    for (const Tri& t : m_outer.tris) {
        const glm::vec3 c[3] = {t.a, t.b, t.c};
        for (int e = 0; e < 3; ++e) {
            const glm::vec3 a = c[e], b = c[(e + 1) % 3];
            // An edge of 10 at a spacing of 4 gives 3 steps of 3.33. The end corner is left out
            // because the next edge starts with it.
            const int n = std::max(1, int(std::ceil(glm::distance(a, b) / spacing)));
            for (int i = 0; i < n; ++i)
                m_samples.push_back(a + (b - a) * (float(i) / float(n)));
        }
    }
    // Neighbouring faces repeat their shared corners, and `unique` drops only adjacent equals, so
    // the points are sorted first.
    std::sort(m_samples.begin(), m_samples.end(), [](const glm::vec3& p, const glm::vec3& q) {
        return p.x != q.x ? p.x < q.x : p.y != q.y ? p.y < q.y : p.z < q.z;
    });
    m_samples.erase(std::unique(m_samples.begin(), m_samples.end()), m_samples.end());
}

void MeshSolid::floodOutside() {
    const glm::vec3 extent = m_bounds.max - m_bounds.min;
    // Caps the grid at about 164 cells an axis: an extent of 320 gives cells of 2, while anything
    // up to 120 keeps 0.75.
    m_cell = std::max(0.75f, std::max({extent.x, extent.y, extent.z}) / 160.0f);
    // Two layers of empty cells all round: the flood starts in a corner no
    // face comes near.
    m_cellOrigin = m_bounds.min - glm::vec3(2.0f * m_cell);
    m_cells = glm::ivec3(glm::ceil(extent / m_cell)) + 4;
    const auto index = [this](const glm::ivec3& c) {
        return (std::size_t(c.z) * m_cells.y + c.y) * m_cells.x + c.x;
    };
    std::vector<std::uint8_t> near(std::size_t(m_cells.x) * m_cells.y * m_cells.z, 0);
    const float eps = 1e-3f * m_cell;
    for (const Tri& t : m_all.tris) {
        // Marks every cell the triangle's box touches, more than the face itself crosses. That
        // errs towards casting rays, never towards calling a cell outside.
        const glm::vec3 lo = glm::min(t.a, glm::min(t.b, t.c)) - eps,
                        hi = glm::max(t.a, glm::max(t.b, t.c)) + eps;
        const glm::ivec3 c0 = glm::clamp(glm::ivec3(glm::floor((lo - m_cellOrigin) / m_cell)),
                                         glm::ivec3(0), m_cells - 1);
        const glm::ivec3 c1 = glm::clamp(glm::ivec3(glm::floor((hi - m_cellOrigin) / m_cell)),
                                         glm::ivec3(0), m_cells - 1);
        for (int z = c0.z; z <= c1.z; ++z)
            for (int y = c0.y; y <= c1.y; ++y)
                for (int x = c0.x; x <= c1.x; ++x)
                    near[index({x, y, z})] = 1;
    }
    m_outside.assign(near.size(), 0);
    std::vector<glm::ivec3> queue{glm::ivec3(0)};
    m_outside[0] = 1;
    const glm::ivec3 steps[] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    while (!queue.empty()) {
        const glm::ivec3 c = queue.back();
        queue.pop_back();
        for (const glm::ivec3& d : steps) {
            const glm::ivec3 n = c + d;
            if (glm::any(glm::lessThan(n, glm::ivec3(0))) ||
                glm::any(glm::greaterThanEqual(n, m_cells)))
                continue;
            const std::size_t i = index(n);
            // Marked when queued, so a cell enters the queue once. Steps cross cell sides only, so
            // the flood can't slip diagonally between two marked cells.
            if (!near[i] && !m_outside[i]) {
                m_outside[i] = 1;
                queue.push_back(n);
            }
        }
    }
}

// False means undecided, not inside: cells near a face and closed hollows also give false. The
// index formula must match the one in `floodOutside`.
bool MeshSolid::plainlyOutside(const glm::vec3& local) const {
    const glm::ivec3 c(glm::floor((local - m_cellOrigin) / m_cell));
    if (glm::any(glm::lessThan(c, glm::ivec3(0))) || glm::any(glm::greaterThanEqual(c, m_cells)))
        return true;
    return m_outside[(std::size_t(c.z) * m_cells.y + c.y) * m_cells.x + c.x] != 0;
}

int MeshSolid::winding(const glm::vec3& origin, const glm::vec3& dir) const {
    if (m_all.nodes.empty())
        return 0;
    const glm::vec3 inv = 1.0f / dir;
    int w = 0;
    // Each inner node swaps one entry for two, so the stack grows by one a level; halving 32-bit
    // counts down to 8 stays well under 64 levels.
    std::uint32_t stack[64];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const auto& node = m_all.nodes[stack[--top]];
        if (!rayMeetsBox(origin, inv, node.lo, node.hi))
            continue;
        if (node.count == 0) {
            stack[top++] = node.first;
            stack[top++] = std::uint32_t(&node - m_all.nodes.data()) + 1;
            continue;
        }
        for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
            const Tri& t = m_all.tris[i];
            // From inside two overlapping shells the ray leaves both and gives 2; from outside,
            // passing through one, it gives -1 + 1 = 0.
            if (scene::intersectTriangle(origin, dir, t.a, t.b, t.c, 1e30))
                w += glm::dot(t.n, dir) > 0.0f ? 1 : -1;
        }
    }
    return w;
}

bool MeshSolid::inside(const glm::vec3& local) const {
    if (plainlyOutside(local))
        return false;
    // Five votes with two outcomes always bring one side to 3, so a ray or two that miscounts is
    // outvoted.
    int in = 0, out = 0;
    for (const glm::vec3& ray : kRays) {
        (winding(local, ray) > 0 ? in : out) += 1;
        if (in == 3 || out == 3)
            break;
    }
    return in >= 3;
}

float MeshSolid::distanceToSurface(const glm::vec3& local, float limit) const {
    // Starting from `limit` prunes far boxes at once; a result equal to `limit` means nothing
    // nearer was found. The distance has no sign, so a point inside gets a positive one too.
    float best = limit;
    if (m_outer.nodes.empty())
        return best;
    std::uint32_t stack[64];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const auto& node = m_outer.nodes[stack[--top]];
        if (boxDistance(local, node.lo, node.hi) >= best)
            continue;
        if (node.count == 0) {
            const std::uint32_t left = std::uint32_t(&node - m_outer.nodes.data()) + 1,
                                right = node.first;
            const auto& l = m_outer.nodes[left];
            const auto& r = m_outer.nodes[right];
            // The nearer child last, so it is looked at first.
            if (boxDistance(local, l.lo, l.hi) < boxDistance(local, r.lo, r.hi)) {
                stack[top++] = right;
                stack[top++] = left;
            } else {
                stack[top++] = left;
                stack[top++] = right;
            }
            continue;
        }
        for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
            const Tri& t = m_outer.tris[i];
            best = std::min(best, glm::distance(local, closestOnTriangle(local, t.a, t.b, t.c)));
        }
    }
    return best;
}

} // namespace kinematics
