/*
 * Marks which cells of a box lie inside a mesh and finds how far an inside point is from the
 * mesh's outer faces. The SolidGrid constructor depends on its order: rays along X fill the cell
 * bits from a running winding, inside() then reads those finished bits to drop buried faces, and
 * the faces left are sorted into buckets. After that inside() answers from the bits and depth()
 * from the buckets, and neither changes the grid. surfacePoints() stands apart and samples a
 * mesh's edges into points.
 */
#include "tests/mechanisms/SolidGrid.h"

#include "tests/mechanisms/ClosestPoint.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace kinematics {

namespace {

// Column rays run along X through the cells' centres, nudged off the exact
// centre lines so they never graze a mesh's edges or corners.
constexpr float kNudgeY = 1.37e-3f, kNudgeZ = 2.91e-3f;
constexpr int kBlock = 16;      // cells a side
constexpr float kBucket = 2.0f; // mm
constexpr int kLookRound = 25;  // buckets: how far a depth is sought

struct Crossing {
    // Packed as k * m_ny + j, so sorting by it groups the crossings of one ray.
    std::uint32_t column;
    float x;
    int winding; // +1 entering (face turned toward -X), -1 leaving
};

bool inBox(const scene::Box& box, const glm::vec3& p) {
    return glm::all(glm::greaterThanEqual(p, box.min)) && glm::all(glm::lessThanEqual(p, box.max));
}

} // namespace

SolidGrid::SolidGrid(std::span<const glm::vec3> vertices, const scene::Box& region, float cell)
    : m_origin(region.min), m_cell(cell) {
    const glm::vec3 size = region.max - region.min;
    // Rounded up so the cells cover the whole region: 10.2 across at cell 0.5 gives 21. An empty
    // or inverted region still gets one cell.
    m_nx = std::max(1, int(std::ceil(size.x / cell)));
    m_ny = std::max(1, int(std::ceil(size.y / cell)));
    m_nz = std::max(1, int(std::ceil(size.z / cell)));
    m_bits.assign((std::size_t(m_nx) * m_ny * m_nz + 63) / 64, 0);
    m_blocks[0] = (m_nx + kBlock - 1) / kBlock;
    m_blocks[1] = (m_ny + kBlock - 1) / kBlock;
    m_blocks[2] = (m_nz + kBlock - 1) / kBlock;
    m_blockInside.assign(std::size_t(m_blocks[0]) * m_blocks[1] * m_blocks[2], false);

    // Every face crossed by a column, wherever along X, sets the winding there.
    std::vector<Crossing> crossings;
    for (std::size_t t = 0; t + 2 < vertices.size(); t += 3) {
        const glm::vec3 &a = vertices[t], &b = vertices[t + 1], &c = vertices[t + 2];
        const glm::vec3 n = glm::cross(b - a, c - a);
        // A face parallel to the rays has no single crossing point, and n.x is the divisor below.
        if (n.x == 0.0f)
            continue;
        const float lo[2] = {std::min({a.y, b.y, c.y}), std::min({a.z, b.z, c.z})};
        const float hi[2] = {std::max({a.y, b.y, c.y}), std::max({a.z, b.z, c.z})};
        // The first and last columns whose nudged centres fall within the face's extent, cut to
        // the grid. With origin 0 and cell 0.5, a face from y = 1.0 to 2.0 gives j0 = 2 and j1 =
        // 3, with centres near 1.25 and 1.75. A face beside the grid gives j0 > j1, and the loops
        // do nothing.
        const int j0 = std::max(0, int(std::ceil((lo[0] - m_origin.y) / cell - 0.5f - kNudgeY)));
        const int j1 =
            std::min(m_ny - 1, int(std::floor((hi[0] - m_origin.y) / cell - 0.5f - kNudgeY)));
        const int k0 = std::max(0, int(std::ceil((lo[1] - m_origin.z) / cell - 0.5f - kNudgeZ)));
        const int k1 =
            std::min(m_nz - 1, int(std::floor((hi[1] - m_origin.z) / cell - 0.5f - kNudgeZ)));
        for (int k = k0; k <= k1; ++k) {
            const double z = m_origin.z + (k + 0.5 + kNudgeZ) * cell;
            for (int j = j0; j <= j1; ++j) {
                const double y = m_origin.y + (j + 0.5 + kNudgeY) * cell;
                // Edge functions in the Y-Z plane: all of one sign inside.
                auto edge = [&](const glm::vec3& p, const glm::vec3& q) {
                    return (double(q.y) - p.y) * (z - p.z) - (double(q.z) - p.z) * (y - p.y);
                };
                const double e0 = edge(a, b), e1 = edge(b, c), e2 = edge(c, a);
                // Both signs are accepted because faces turned toward +X and toward -X wind
                // opposite ways in this plane.
                if (!((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)))
                    continue;
                // Solves the face's plane equation for x at this column's y and z.
                const double x = a.x - (n.y * (y - a.y) + n.z * (z - a.z)) / double(n.x);
                crossings.push_back({std::uint32_t(k * m_ny + j), float(x), n.x < 0.0f ? 1 : -1});
            }
        }
    }
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& p, const Crossing& q) {
        return p.column != q.column ? p.column < q.column : p.x < q.x;
    });
    for (std::size_t s = 0; s < crossings.size();) {
        const std::uint32_t column = crossings[s].column;
        int winding = 0;
        int i = 0;
        for (; s < crossings.size() && crossings[s].column == column; ++s) {
            // The first cell whose centre is at or past the crossing. With origin 0 and cell 0.5,
            // entering at x = 1.3 gives 3 and leaving at 3.1 gives 6, so cells 3, 4 and 5 are set.
            // A crossing before the grid gives zero or less: it fills nothing but still counts in
            // the winding.
            const int until =
                std::min(m_nx, int(std::ceil((crossings[s].x - m_origin.x) / cell - 0.5f)));
            for (; i < until; ++i)
                if (winding > 0) {
                    // The same layout as cellInside() reads, X running fastest; the two have to
                    // change together.
                    const std::size_t bit = std::size_t(column) * m_nx + i;
                    m_bits[bit / 64] |= std::uint64_t(1) << (bit % 64);
                    m_blockInside[blockOf(i, int(column % std::uint32_t(m_ny)),
                                          int(column / std::uint32_t(m_ny)))] = true;
                }
            i = std::max(i, until);
            // Updated after the fill, because the cells before this crossing belong to the old
            // winding. Where two shells overlap it reaches 2, and leaving one of them still leaves
            // 1, so the cells stay inside.
            winding += crossings[s].winding;
        }
    }

    // The outer faces near the region measure how deep a point lies: a face
    // with the part's inside just beyond it is buried in another shell.
    scene::Box near = region;
    near.min -= glm::vec3(10.0f);
    near.max += glm::vec3(10.0f);
    for (std::size_t t = 0; t + 2 < vertices.size(); t += 3) {
        const glm::vec3 &a = vertices[t], &b = vertices[t + 1], &c = vertices[t + 2];
        const glm::vec3 centre = (a + b + c) / 3.0f;
        const glm::vec3 n = glm::cross(b - a, c - a);
        // The zero-length test has to come before normalize. The probe stands 1.5 cells off the
        // face, and a cell's centre is at most 0.87 cells from any point in it, so the centre read
        // lies at least 0.63 cells in front of the face's plane and not behind it. Beyond the grid
        // inside() is false, so faces there are kept.
        if (!inBox(near, centre) || glm::length(n) == 0.0f ||
            inside(centre + glm::normalize(n) * (1.5f * cell)))
            continue;
        m_surface.insert(m_surface.end(), {a, b, c});
    }
    bucketSurface(near);
}

void SolidGrid::bucketSurface(const scene::Box& box) {
    m_bucketOrigin = box.min;
    const glm::ivec3 n =
        glm::max(glm::ivec3(1), glm::ivec3(glm::ceil((box.max - box.min) / kBucket)));
    m_bx = n.x, m_by = n.y, m_bz = n.z;
    // Buckets touched by the face's bounding box. Faces were chosen by their centres, so corners
    // can stick out of the box; clamping lists those in the border buckets.
    auto range = [&](std::size_t t, glm::ivec3& lo, glm::ivec3& hi) {
        const glm::vec3 a = m_surface[t], b = m_surface[t + 1], c = m_surface[t + 2];
        lo = glm::clamp(
            glm::ivec3(glm::floor((glm::min(a, glm::min(b, c)) - m_bucketOrigin) / kBucket)),
            glm::ivec3(0), n - 1);
        hi = glm::clamp(
            glm::ivec3(glm::floor((glm::max(a, glm::max(b, c)) - m_bucketOrigin) / kBucket)),
            glm::ivec3(0), n - 1);
    };
    const std::size_t buckets = std::size_t(m_bx) * m_by * m_bz;
    std::vector<std::uint32_t> count(buckets + 1, 0);
    // Runs twice, first to count and then to place, so both passes have to visit the same pairs.
    auto each = [&](auto visit) {
        for (std::size_t t = 0; t + 2 < m_surface.size(); t += 3) {
            glm::ivec3 lo, hi;
            range(t, lo, hi);
            for (int k = lo.z; k <= hi.z; ++k)
                for (int j = lo.y; j <= hi.y; ++j)
                    for (int i = lo.x; i <= hi.x; ++i)
                        visit((std::size_t(k) * m_by + j) * m_bx + i, std::uint32_t(t));
        }
    };
    each([&](std::size_t bucket, std::uint32_t) { ++count[bucket + 1]; });
    // Turns counts into start offsets: buckets holding 2, 0 and 3 faces give 0, 2, 2, 5. The extra
    // last entry is the total and closes the last bucket.
    for (std::size_t b = 0; b < buckets; ++b)
        count[b + 1] += count[b];
    // Copied before the second pass, which moves each entry of count forward as it places faces.
    m_bucketStart = count;
    m_bucketFaces.resize(count[buckets]);
    each([&](std::size_t bucket, std::uint32_t t) { m_bucketFaces[count[bucket]++] = t; });
}

std::size_t SolidGrid::blockOf(int i, int j, int k) const {
    return (std::size_t(k / kBlock) * m_blocks[1] + j / kBlock) * m_blocks[0] + i / kBlock;
}

bool SolidGrid::cellInside(int i, int j, int k) const {
    const std::size_t bit = (std::size_t(k) * m_ny + j) * m_nx + i;
    return (m_bits[bit / 64] >> (bit % 64)) & 1u;
}

bool SolidGrid::inside(const glm::vec3& local) const {
    const glm::vec3 q = (local - m_origin) / m_cell;
    // Tested before the conversion to int, which rounds toward zero and would put -0.3 in cell 0.
    if (q.x < 0.0f || q.y < 0.0f || q.z < 0.0f)
        return false;
    const int i = int(q.x), j = int(q.y), k = int(q.z);
    // The range tests come first because blockOf() and cellInside() do no checking of their own.
    if (i >= m_nx || j >= m_ny || k >= m_nz || !m_blockInside[blockOf(i, j, k)])
        return false;
    return cellInside(i, j, k);
}

// The distance has no sign, so inside() has to be asked first. Infinity comes back when no face
// turns up within the shells searched.
float SolidGrid::depth(const glm::vec3& local) const {
    // Shells of buckets round the point's, nearest first, until no face in a
    // farther shell can be nearer than the best found.
    const glm::ivec3 at = glm::ivec3(glm::floor((local - m_bucketOrigin) / kBucket));
    float best = std::numeric_limits<float>::infinity();
    for (int ring = 0; ring <= kLookRound; ++ring) {
        // A bucket in shell `ring` is at least ring - 1 bucket widths away. With best = 3 mm,
        // shell 2 is still searched (2 mm) and shell 3 is not (4 mm).
        if (best <= float(ring - 1) * kBucket)
            break;
        for (int k = at.z - ring; k <= at.z + ring; ++k)
            for (int j = at.y - ring; j <= at.y + ring; ++j)
                for (int i = at.x - ring; i <= at.x + ring; ++i) {
                    // Just the shell itself: buckets nearer in were visited on earlier rounds, and
                    // those off the bucket grid have no entry.
                    if (std::max({std::abs(i - at.x), std::abs(j - at.y), std::abs(k - at.z)}) !=
                            ring ||
                        i < 0 || j < 0 || k < 0 || i >= m_bx || j >= m_by || k >= m_bz)
                        continue;
                    const std::size_t bucket = (std::size_t(k) * m_by + j) * m_bx + i;
                    for (std::uint32_t f = m_bucketStart[bucket]; f < m_bucketStart[bucket + 1];
                         ++f) {
                        const std::uint32_t t = m_bucketFaces[f];
                        best = std::min(best,
                                        glm::distance(local, closestOnTriangle(local, m_surface[t],
                                                                               m_surface[t + 1],
                                                                               m_surface[t + 2])));
                    }
                }
    }
    return best;
}

std::vector<glm::vec3> surfacePoints(std::span<const glm::vec3> vertices, const scene::Box& region,
                                     float spacing) {
    // Edges shared by two faces give their points twice: kept once.
    struct Key {
        glm::ivec3 at;
        bool operator<(const Key& o) const {
            return std::tie(at.x, at.y, at.z) < std::tie(o.at.x, o.at.y, o.at.z);
        }
        bool operator==(const Key& o) const { return at == o.at; }
    };
    std::vector<std::pair<Key, glm::vec3>> keyed;
    for (std::size_t t = 0; t + 2 < vertices.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            const glm::vec3 a = vertices[t + e], b = vertices[t + (e + 1) % 3];
            // An edge 1.2 long at spacing 0.5 gets 3 steps, with points at 0, 0.4 and 0.8; its end
            // is left to the next edge, which starts there. At least one step keeps a zero-length
            // edge from dividing by zero.
            const int n = std::max(1, int(std::ceil(glm::distance(a, b) / spacing)));
            for (int i = 0; i < n; ++i) {
                const glm::vec3 p = a + (b - a) * (float(i) / float(n));
                // Two faces walk a shared edge in opposite directions, so their points may differ
                // by rounding. Keys in hundredths absorb that: 1.2341 and 1.2338 both become 123.
                if (inBox(region, p))
                    keyed.push_back({{glm::ivec3(glm::round(p * 100.0f))}, p});
            }
        }
    // unique() removes neighbours only, so equal keys have to be brought together first.
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    keyed.erase(std::unique(keyed.begin(), keyed.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                keyed.end());
    std::vector<glm::vec3> points;
    points.reserve(keyed.size());
    for (const auto& [key, p] : keyed)
        points.push_back(p);
    return points;
}

} // namespace kinematics
