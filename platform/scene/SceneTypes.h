#pragma once

#include <limits>

#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace scene {

// A half-line: the points origin + t * direction for t > 0.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, -1.0f};
};

// Where a ray meets an object, in world coordinates. distance is the ray
// parameter t, a true distance when the ray's direction has unit length.
struct RayHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f}; // unit length, as the surface's winding orients it
    float distance = 0.0f;
};

// An axis-aligned box; empty() when nothing was added.
struct Box {
    glm::vec3 min{std::numeric_limits<float>::infinity()};
    glm::vec3 max{-std::numeric_limits<float>::infinity()};

    bool empty() const { return !(min.x <= max.x); }
    void add(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void add(const Box& b) {
        min = glm::min(min, b.min);
        max = glm::max(max, b.max);
    }
    glm::vec3 center() const { return min * 0.5f + max * 0.5f; } // min + max may overflow
};

enum class BlendingMode {
    Opaque,
    Transparency, // source * alpha + destination * (1 - alpha)
};

enum class MaterialColor { Ambient, Diffuse, Emission, Specular };

// The front face material. A part's transparency is the alpha of its diffuse colour.
struct Material {
    glm::vec4 ambient{0.2f, 0.2f, 0.2f, 1.0f};
    glm::vec4 diffuse{0.8f, 0.8f, 0.8f, 1.0f};
    glm::vec4 emission{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 specular{0.0f, 0.0f, 0.0f, 1.0f};
    BlendingMode blending = BlendingMode::Opaque;

    const glm::vec4& color(MaterialColor which) const;
    glm::vec4& color(MaterialColor which);
};

inline const glm::vec4& Material::color(MaterialColor which) const {
    switch (which) {
    case MaterialColor::Ambient:
        return ambient;
    case MaterialColor::Diffuse:
        return diffuse;
    case MaterialColor::Emission:
        return emission;
    case MaterialColor::Specular:
        break;
    }
    return specular;
}

inline glm::vec4& Material::color(MaterialColor which) {
    return const_cast<glm::vec4&>(static_cast<const Material&>(*this).color(which));
}

} // namespace scene
