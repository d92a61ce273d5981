#pragma once

// A triangle soup for building parts: every triangle runs counter-clockwise
// seen from outside, so the winding alone gives the outward normal.

#include <cstddef>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace models {

struct Triangle {
    glm::vec3 a, b, c;
};

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    bool empty = true;

    void add(const glm::vec3& p);
    glm::vec3 size() const { return empty ? glm::vec3(0.0f) : max - min; }
    glm::vec3 center() const { return (min + max) * 0.5f; }
};

class Mesh {
public:
    // Triangles with two equal corners are dropped: they have no face and
    // their edges cancel each other.
    void add(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    // Two triangles a-b-c and a-c-d.
    void addQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
    Mesh& append(const Mesh& other);

    // Applies m to every corner; a mirroring matrix also reverses the winding
    // so the faces stay outward.
    Mesh& transform(const glm::mat4& m);
    Mesh transformed(const glm::mat4& m) const;
    // Turns every face inside out.
    Mesh& flip();

    std::span<const Triangle> triangles() const { return m_triangles; }
    std::size_t triangleCount() const { return m_triangles.size(); }
    bool empty() const { return m_triangles.empty(); }
    void reserve(std::size_t n) { m_triangles.reserve(n); }

    // Positive for a closed outward-facing mesh; the enclosed volume then.
    double signedVolume() const;
    Bounds bounds() const;

private:
    std::vector<Triangle> m_triangles;
};

// Merges any number of meshes.
Mesh merge(std::initializer_list<const Mesh*> parts);

} // namespace models
