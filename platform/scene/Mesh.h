#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

namespace scene {

// Allocator that leaves new elements default-initialised, so a mesh array can be
// sized to its final length and filled in place without first being zeroed.
template <typename T> struct DefaultInitAllocator : std::allocator<T> {
    template <typename U> struct rebind {
        using other = DefaultInitAllocator<U>;
    };
    using std::allocator<T>::allocator;
    template <typename U> void construct(U* p) { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using Vec3Array = std::vector<glm::vec3, DefaultInitAllocator<glm::vec3>>;

enum class MeshMode { Triangles };

// One mesh of a free form: every three consecutive vertices form a triangle,
// and each vertex carries its own normal.
struct MeshObject {
    MeshMode mode = MeshMode::Triangles;
    Vec3Array vertices;
    Vec3Array normals;

    std::size_t triangleCount() const { return vertices.size() / 3; }
};

using MeshObjectList = std::vector<std::unique_ptr<MeshObject>>;

} // namespace scene
