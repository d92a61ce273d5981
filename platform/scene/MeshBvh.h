#pragma once

#include "platform/scene/Mesh.h"
#include "platform/scene/SceneTypes.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace scene {

// The Möller–Trumbore test on both faces of one triangle: the ray parameter of
// the hit when 0 < t < maxT, nothing otherwise. Triangles whose determinant is
// smaller than 1e-30 in magnitude (degenerate, or seen edge-on) are skipped.
std::optional<double> intersectTriangle(const glm::dvec3& origin, const glm::dvec3& direction,
                                        const glm::vec3& v0, const glm::vec3& v1,
                                        const glm::vec3& v2, double maxT);

// A bounding volume hierarchy over the triangles of one mesh (every three
// consecutive vertices), so that a ray meets only the few triangles near its
// path. It holds triangle numbers, not copies of the vertices: queries take the
// same vertex array the index was built from. Any float values are safe: a
// triangle with an infinite or NaN coordinate is left out (it has no surface),
// and rays may be anything.
class MeshBvh {
public:
    struct Hit {
        double t = 0.0;
        std::uint32_t triangle = 0; // vertices 3*triangle .. 3*triangle+2
    };

    MeshBvh() = default;
    explicit MeshBvh(const Vec3Array& vertices) { build(vertices); }

    void build(const Vec3Array& vertices);
    // The nearest hit with 0 < t < maxT.
    std::optional<Hit> intersect(const Vec3Array& vertices, const Ray& ray,
                                 double maxT = std::numeric_limits<double>::infinity()) const;
    // Every triangle with finite coordinates tested in turn: the reference the
    // index must agree with.
    static std::optional<Hit>
    intersectBruteForce(const Vec3Array& vertices, const Ray& ray,
                        double maxT = std::numeric_limits<double>::infinity());

    Box bounds() const { return m_nodes.empty() ? Box{} : Box{m_nodes[0].lo, m_nodes[0].hi}; }
    std::size_t nodeCount() const { return m_nodes.size(); }
    std::size_t triangleCount() const { return m_triangles.size(); } // those indexed

private:
    // 32 bytes. A leaf has count > 0 and lists m_triangles[first, first+count);
    // an inner node's children are the next node and node `first`.
    struct Node {
        glm::vec3 lo;
        std::uint32_t first;
        glm::vec3 hi;
        std::uint32_t count;
    };
    struct Builder;

    std::vector<Node> m_nodes;
    std::vector<std::uint32_t> m_triangles;
};

} // namespace scene
