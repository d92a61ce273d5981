#pragma once

// One part's mesh as a solid, in the part's own frame, for checks of parts
// against each other mesh by mesh: whether a point lies inside it (its closed
// shells counted along rays), how far a point is from its outer surface, and
// points sampled over its surface to test against other parts.

#include "platform/scene/FreeForm.h"
#include "platform/scene/SceneTypes.h"

#include <cstdint>
#include <vector>

#include <glm/ext/vector_int3.hpp>
#include <glm/vec3.hpp>

namespace kinematics {

class MeshSolid {
public:
    // `spacing`: the most the surface samples lie apart along an edge.
    MeshSolid(const scene::FreeForm& form, float spacing);

    // Whether more of the part's shells hold the point than not (three of five
    // rays agreeing), so overlapping shells of one part count as one solid.
    bool inside(const glm::vec3& local) const;
    // Distance to the nearest face of the outer surface (faces buried inside
    // another shell of the part do not count); the search stops at `limit`.
    float distanceToSurface(const glm::vec3& local, float limit = 1e30f) const;

    const scene::Box& bounds() const { return m_bounds; }
    const std::vector<glm::vec3>& samples() const { return m_samples; }
    std::size_t triangleCount() const { return m_all.tris.size(); }

private:
    struct Tri {
        glm::vec3 a, b, c, n; // corners and unit outward normal
    };
    // A bounding volume tree over triangles: a leaf lists tris [first,
    // first+count); an inner node (count 0) has its children next and at `first`.
    struct Tree {
        struct Node {
            glm::vec3 lo, hi;
            std::uint32_t first, count;
        };
        std::vector<Tri> tris;
        std::vector<Node> nodes;
        void build();
        std::uint32_t split(std::uint32_t first, std::uint32_t count);
    };
    // Signed crossings of a ray with every face: exits minus entries.
    int winding(const glm::vec3& origin, const glm::vec3& dir) const;

    // Cells of the bounds no face comes near and that reach the border
    // through cells like them: a point in one is outside, no rays needed.
    void floodOutside();
    bool plainlyOutside(const glm::vec3& local) const;

    Tree m_all;
    glm::vec3 m_cellOrigin{0.0f};
    float m_cell = 1.0f;
    glm::ivec3 m_cells{0};
    std::vector<std::uint8_t> m_outside;
    Tree m_outer; // faces not buried in another shell of the part
    scene::Box m_bounds;
    std::vector<glm::vec3> m_samples;
};

} // namespace kinematics
