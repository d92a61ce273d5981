/*
 * Stores a shape as loose triangles and measures or moves it. Geometry enters through Mesh::add(),
 * which addQuad() also uses, or whole through append(); no corner is shared, so later steps simply
 * loop over all the triangles.
 */
#include "models/kit/Mesh.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace models {

void Bounds::add(const glm::vec3& p) {
    if (empty) {
        // The first point replaces the default zeros; otherwise the box would always reach to the
        // origin.
        min = max = p;
        empty = false;
        return;
    }
    min = glm::min(min, p);
    max = glm::max(max, p);
}

void Mesh::add(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    if (a == b || b == c || c == a)
        return;
    m_triangles.push_back({a, b, c});
}

void Mesh::addQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
    add(a, b, c);
    add(a, c, d);
}

Mesh& Mesh::append(const Mesh& other) {
    m_triangles.insert(m_triangles.end(), other.m_triangles.begin(), other.m_triangles.end());
    return *this;
}

Mesh& Mesh::transform(const glm::mat4& m) {
    // A negative determinant of the 3x3 part means that m mirrors, as scaling by (-1, 1, 1) does.
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
    for (Triangle& t : m_triangles) {
        t.a = glm::vec3(m * glm::vec4(t.a, 1.0f));
        t.b = glm::vec3(m * glm::vec4(t.b, 1.0f));
        t.c = glm::vec3(m * glm::vec4(t.c, 1.0f));
        if (mirrored)
            std::swap(t.b, t.c);
    }
    return *this;
}

Mesh Mesh::transformed(const glm::mat4& m) const {
    Mesh copy = *this;
    copy.transform(m);
    return copy;
}

Mesh& Mesh::flip() {
    for (Triangle& t : m_triangles)
        std::swap(t.b, t.c);
    return *this;
}

double Mesh::signedVolume() const {
    double v = 0.0;
    for (const Triangle& t : m_triangles) {
        const glm::dvec3 a(t.a), b(t.b), c(t.c);
        // Six times the signed volume of the tetrahedron from the origin to this triangle; in a
        // closed mesh the parts outside the solid cancel.
        v += glm::dot(a, glm::cross(b, c));
    }
    return v / 6.0;
}

Bounds Mesh::bounds() const {
    Bounds b;
    for (const Triangle& t : m_triangles) {
        b.add(t.a);
        b.add(t.b);
        b.add(t.c);
    }
    return b;
}

Mesh merge(std::initializer_list<const Mesh*> parts) {
    Mesh out;
    for (const Mesh* p : parts)
        out.append(*p);
    return out;
}

} // namespace models
