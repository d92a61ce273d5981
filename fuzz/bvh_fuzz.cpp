// Feeds arbitrary triangles and rays to the ray index and checks it against
// testing every triangle in turn.
//
// The first byte chooses how coordinates are read from the rest:
//  - even: a code byte per coordinate picks a special value (zeros, infinities,
//    NaN, subnormals, the extremes of float, or the value read before, so that
//    vertices repeat), a small whole number, or the next four bytes as a float;
//  - odd: one byte per coordinate, a whole number from -128 to 127. With such
//    coordinates every decision of the triangle test is exact, so the index
//    must find exactly the nearest hit that testing every triangle finds.
// The second byte gives the number of rays (1 to 4); their origins and
// directions come next, then triangles until the data runs out.
#include "platform/scene/MeshBvh.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

namespace {

using Limits = std::numeric_limits<float>;

class Reader {
public:
    Reader(std::span<const std::uint8_t> data, bool wholeNumbers)
        : m_data(data), m_wholeNumbers(wholeNumbers) {}

    bool empty() const { return m_pos >= m_data.size(); }
    std::uint8_t byte() { return empty() ? 0 : m_data[m_pos++]; }

    float coordinate() {
        const float v =
            m_wholeNumbers ? static_cast<float>(static_cast<std::int8_t>(byte())) : special(byte());
        m_previous = v;
        return v;
    }
    glm::vec3 vec3() {
        const float x = coordinate(), y = coordinate();
        return {x, y, coordinate()};
    }

private:
    float special(std::uint8_t code) {
        constexpr std::array<float, 15> kValues = {0.0f,
                                                   -0.0f,
                                                   1.0f,
                                                   -1.0f,
                                                   Limits::infinity(),
                                                   -Limits::infinity(),
                                                   Limits::quiet_NaN(),
                                                   Limits::denorm_min(),
                                                   -Limits::denorm_min(),
                                                   Limits::min(),
                                                   Limits::max(),
                                                   -Limits::max(),
                                                   1e30f,
                                                   -1e-30f,
                                                   0.5f};
        if (code < kValues.size())
            return kValues[code];
        if (code == kValues.size())
            return m_previous;
        if (code < 64)
            return static_cast<float>(code) - 40.0f;
        std::array<std::uint8_t, 4> bytes{};
        for (std::uint8_t& b : bytes)
            b = byte();
        float v;
        std::memcpy(&v, bytes.data(), sizeof v);
        return v;
    }

    std::span<const std::uint8_t> m_data;
    std::size_t m_pos = 0;
    bool m_wholeNumbers;
    float m_previous = 0.0f;
};

void check(bool ok) {
    if (!ok)
        std::abort();
}

bool inside(const scene::Box& box, const glm::vec3& p) {
    return box.min.x <= p.x && p.x <= box.max.x && box.min.y <= p.y && p.y <= box.max.y &&
           box.min.z <= p.z && p.z <= box.max.z;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const bool wholeNumbers = (data[0] & 1) != 0;
    Reader in(std::span(data + 1, size - 1), wholeNumbers);
    std::vector<scene::Ray> rays(in.byte() % 4 + 1);
    for (scene::Ray& ray : rays) {
        ray.origin = in.vec3();
        ray.direction = in.vec3();
    }
    scene::Vec3Array vertices;
    std::size_t finite = 0;
    while (!in.empty()) {
        for (int k = 0; k < 3; ++k)
            vertices.push_back(in.vec3());
        const glm::vec3* t = &vertices[vertices.size() - 3];
        finite += scene::isFiniteTriangle(t[0], t[1], t[2]);
    }

    const scene::MeshBvh bvh(vertices);
    check(bvh.triangleCount() == finite);
    const scene::Box bounds = bvh.bounds();
    for (std::size_t i = 0; i < vertices.size(); i += 3)
        if (scene::isFiniteTriangle(vertices[i], vertices[i + 1], vertices[i + 2]))
            for (int k = 0; k < 3; ++k)
                check(inside(bounds, vertices[i + k]));

    for (const scene::Ray& ray : rays) {
        const auto fast = bvh.intersect(vertices, ray);
        const auto slow = scene::MeshBvh::intersectBruteForce(vertices, ray);
        if (fast) {
            // A real hit on a triangle that has a surface...
            const std::size_t tri = fast->triangle;
            check(tri < vertices.size() / 3);
            const glm::vec3* v = &vertices[3 * tri];
            check(scene::isFiniteTriangle(v[0], v[1], v[2]));
            const auto again =
                scene::intersectTriangle(glm::dvec3(ray.origin), glm::dvec3(ray.direction), v[0],
                                         v[1], v[2], std::numeric_limits<double>::infinity());
            check(again && *again == fast->t);
            // ...and never nearer than the nearest.
            check(slow && slow->t <= fast->t);
        }
        if (wholeNumbers) {
            check(fast.has_value() == slow.has_value());
            check(!fast || fast->t == slow->t);
        }
    }
    return 0;
}
