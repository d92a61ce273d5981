#pragma once

// Fast inside tests against one part's mesh over a region of its own frame,
// for checks that probe the same parts at hundreds of poses: the region is cut
// into cubic cells, each marked inside or outside the part at its centre.

#include "platform/scene/SceneTypes.h"

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace kinematics {

class SolidGrid {
public:
    // `vertices`: the part's triangles (three corners each, outward), a union
    // of closed shells. A point is inside where more shells hold it than not.
    SolidGrid(std::span<const glm::vec3> vertices, const scene::Box& region, float cell);

    // Whether the cell holding this point (in the part's frame) is inside;
    // outside the region, false. A point deeper than 0.87 cells is never
    // missed.
    bool inside(const glm::vec3& local) const;
    // Distance from a point inside to the part's outer surface (faces that
    // are buried in another shell of the part do not count).
    float depth(const glm::vec3& local) const;

    float cell() const { return m_cell; }

private:
    bool cellInside(int i, int j, int k) const;
    std::size_t blockOf(int i, int j, int k) const;

    void bucketSurface(const scene::Box& box);

    glm::vec3 m_origin;
    float m_cell;
    int m_nx = 0, m_ny = 0, m_nz = 0;
    std::vector<std::uint64_t> m_bits;
    // Blocks of kBlock^3 cells, set where any cell is inside: most points
    // probed lie far from the part, and this small map turns them away.
    int m_blocks[3] = {0, 0, 0};
    std::vector<bool> m_blockInside;
    // The outer faces near the region, sorted into cubic buckets (each listing
    // the faces that reach into it) so the nearest is found by looking round.
    std::vector<glm::vec3> m_surface;
    glm::vec3 m_bucketOrigin{0.0f};
    int m_bx = 0, m_by = 0, m_bz = 0;
    std::vector<std::uint32_t> m_bucketStart, m_bucketFaces;
};

// Points on a part's surface within a region of its frame: the corners and
// points along every edge, no further apart than `spacing`.
std::vector<glm::vec3> surfacePoints(std::span<const glm::vec3> vertices, const scene::Box& region,
                                     float spacing);

} // namespace kinematics
