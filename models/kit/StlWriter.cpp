/*
 * Builds the whole file in memory and only then opens and writes it, so an existing file is not
 * truncated until all bytes are ready. Numbers go out low byte first whatever the host's byte
 * order.
 */
#include "models/kit/StlWriter.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <glm/geometric.hpp>

namespace models {

namespace {

void putFloat(std::vector<char>& out, float v) {
    std::uint32_t bits;
    // Copies the bit pattern; a cast would convert the value instead.
    std::memcpy(&bits, &v, 4);
    for (int i = 0; i < 4; ++i)
        out.push_back(char((bits >> (8 * i)) & 0xFF));
}

void putVec(std::vector<char>& out, const glm::vec3& v) {
    putFloat(out, v.x);
    putFloat(out, v.y);
    putFloat(out, v.z);
}

} // namespace

void writeBinaryStl(const std::string& path, const Mesh& mesh) {
    std::vector<char> out;
    // 84 is the 80-byte header plus the 4-byte count; 50 is twelve 4-byte floats plus the 2-byte
    // attribute.
    out.reserve(84 + 50 * mesh.triangleCount());
    // The header holds no control bytes, so readers take the file for binary.
    std::string header = "binary STL, millimetres, written by model_generator";
    header.resize(80, ' ');
    out.insert(out.end(), header.begin(), header.end());
    const auto count = std::uint32_t(mesh.triangleCount());
    for (int i = 0; i < 4; ++i)
        out.push_back(char((count >> (8 * i)) & 0xFF));
    for (const Triangle& t : mesh.triangles()) {
        // Worked in doubles to limit rounding on tiny triangles. A zero-area one has no direction
        // and gets a zero normal, not a division by zero.
        const glm::dvec3 n =
            glm::cross(glm::dvec3(t.b) - glm::dvec3(t.a), glm::dvec3(t.c) - glm::dvec3(t.a));
        const double len = glm::length(n);
        putVec(out, len > 0.0 ? glm::vec3(n / len) : glm::vec3(0.0f));
        putVec(out, t.a);
        putVec(out, t.b);
        putVec(out, t.c);
        out.push_back(0);
        out.push_back(0);
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f)
        throw std::runtime_error("cannot write " + path);
    f.write(out.data(), std::streamsize(out.size()));
    if (!f)
        throw std::runtime_error("cannot write " + path);
}

} // namespace models
