#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>

#include <memory>
#include <sys/mman.h>
#include <vector>

#include <glm/vec3.hpp>

namespace scene {

namespace detail {
// Large mesh arrays come straight from the system on huge pages where it offers
// them: filling a big mesh then costs a few hundred page faults instead of tens
// of thousands.
constexpr std::size_t kHugePage = std::size_t(2) << 20;

inline void* allocateLarge(std::size_t bytes) {
    const std::size_t length = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* raw = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    auto* base = static_cast<char*>(raw);
    const auto addr = reinterpret_cast<std::uintptr_t>(base);
    const std::size_t lead = (kHugePage - addr % kHugePage) % kHugePage;
    if (lead > 0)
        ::munmap(base, lead);
    if (kHugePage - lead > 0)
        ::munmap(base + lead + length, kHugePage - lead);
    ::madvise(base + lead, length, MADV_HUGEPAGE);
    return base + lead;
}

inline void freeLarge(void* p, std::size_t bytes) {
    const std::size_t length = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    ::munmap(p, length);
}
} // namespace detail

// Allocator that leaves new elements default-initialised, so a mesh array can be
// sized to its final length and filled in place without first being zeroed.
template <typename T> struct DefaultInitAllocator : std::allocator<T> {
    template <typename U> struct rebind { using other = DefaultInitAllocator<U>; };
    using std::allocator<T>::allocator;
    T* allocate(std::size_t n) {
        if (n * sizeof(T) >= detail::kHugePage)
            return static_cast<T*>(detail::allocateLarge(n * sizeof(T)));
        return std::allocator<T>::allocate(n);
    }
    void deallocate(T* p, std::size_t n) {
        if (n * sizeof(T) >= detail::kHugePage)
            detail::freeLarge(p, n * sizeof(T));
        else
            std::allocator<T>::deallocate(p, n);
    }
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

// A triangle with an infinite or NaN coordinate has no surface: it can be
// neither drawn, bounded nor hit, so readers drop it and the ray index and the
// bounds pass over it.
inline bool isFiniteTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    for (const glm::vec3* v : {&a, &b, &c})
        if (!std::isfinite(v->x) || !std::isfinite(v->y) || !std::isfinite(v->z))
            return false;
    return true;
}

} // namespace scene
