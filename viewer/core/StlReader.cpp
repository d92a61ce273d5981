#include "viewer/core/StlReader.h"

#include "platform/scene/ByteStream.h"
#include "platform/scene/FreeForm.h"
#include "platform/scene/MeshFileFormats.h"
#include "viewer/core/StlText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <glm/geometric.hpp>

namespace viewer {

namespace {

using scene::ByteStream;
using scene::MeshObject;

constexpr std::size_t kHeaderSize = 84;
constexpr std::size_t kFormTestBytes = 80;
constexpr std::size_t kRecordSize = 50;
constexpr std::size_t kRecordsPerBlock = 16384; // 800 KB read at a time

static_assert(std::endian::native == std::endian::little, "binary STL is read in place");

// The binary form is the default; a control character (1..31) among the first
// 80 bytes marks text. Fewer than 84 bytes count as zero bytes, hence binary.
bool isAsciiForm(ByteStream& stream) {
    const auto start = stream.position();
    std::array<std::byte, kHeaderSize> head{};
    const std::size_t got = stream.readFully(head);
    stream.seek(start);
    if (got < kHeaderSize)
        return false;
    for (std::size_t i = 0; i < kFormTestBytes; ++i) {
        const auto b = std::to_integer<unsigned>(head[i]);
        if (b >= 1 && b <= 31)
            return true;
    }
    return false;
}

// Stored triangles run counter-clockwise seen from the side the stored normal
// points to; a facet whose vertex order disagrees (or cannot tell) is reversed.
bool keepsVertexOrder(const glm::vec3& n, const glm::vec3& v1, const glm::vec3& v2,
                      const glm::vec3& v3) {
    const glm::vec3 c = glm::cross(v2 - v1, v3 - v1);
    const glm::vec3 p = c / std::sqrt(glm::dot(c, c));
    return glm::dot(p, n) > 0.0f; // false for NaN: zero normal or zero area
}

void storeFacet(glm::vec3* vertices, glm::vec3* normals, const glm::vec3& n, const glm::vec3& v1,
                const glm::vec3& v2, const glm::vec3& v3) {
    if (keepsVertexOrder(n, v1, v2, v3)) {
        vertices[0] = v1, vertices[1] = v2, vertices[2] = v3;
    } else {
        vertices[0] = v3, vertices[1] = v2, vertices[2] = v1;
    }
    normals[0] = normals[1] = normals[2] = n;
}

glm::vec3 vec3At(const std::byte* p) {
    glm::vec3 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Binary form: the count at offset 80, then 50-byte records. The count is trusted
// only as far as the stream really holds complete records. A facet with an
// infinite or NaN vertex coordinate is dropped, the rest kept.
std::unique_ptr<MeshObject> readBinary(ByteStream& stream) {
    auto mesh = std::make_unique<MeshObject>();
    std::array<std::byte, kHeaderSize> header{};
    if (stream.readFully(header) < kHeaderSize)
        return mesh;
    std::int32_t declared = 0;
    std::memcpy(&declared, header.data() + 80, sizeof declared);
    if (declared <= 0)
        return mesh;

    const std::uint64_t held = stream.remaining() / kRecordSize;
    const std::size_t facets = static_cast<std::size_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(declared), held));
    mesh->vertices.resize(facets * 3);
    mesh->normals.resize(facets * 3);

    std::vector<std::byte> block(std::min(facets, kRecordsPerBlock) * kRecordSize);
    std::size_t done = 0; // records read
    std::size_t kept = 0; // facets stored
    while (done < facets) {
        const std::size_t want = std::min(facets - done, kRecordsPerBlock);
        const std::size_t got =
            stream.readFully(std::span(block.data(), want * kRecordSize)) / kRecordSize;
        for (std::size_t k = 0; k < got; ++k) {
            const std::byte* r = block.data() + k * kRecordSize;
            const glm::vec3 v1 = vec3At(r + 12), v2 = vec3At(r + 24), v3 = vec3At(r + 36);
            if (!scene::isFiniteTriangle(v1, v2, v3))
                continue;
            storeFacet(&mesh->vertices[kept * 3], &mesh->normals[kept * 3], vec3At(r), v1, v2, v3);
            ++kept;
        }
        done += got;
        if (got < want)
            break; // the file ended early (it shrank while we read)
    }
    mesh->vertices.resize(kept * 3);
    mesh->normals.resize(kept * 3);
    return mesh;
}

// Delivers the lines of a text stream one at a time (CR, LF or CR LF end a line),
// from a block buffer that grows only for a line longer than itself.
class LineSource {
public:
    // A small file gets a buffer of its own size; growth handles a file that grows.
    explicit LineSource(ByteStream& stream)
        : m_stream(stream), m_buf(static_cast<std::size_t>(
                                std::clamp<std::uint64_t>(stream.remaining() + 1, 64, kBlock))) {}

    // The view stays valid until the next call.
    bool next(std::string_view& line) {
        if (m_skipLf) {
            if (m_begin == m_end)
                fill();
            if (m_begin < m_end && m_buf[m_begin] == '\n')
                ++m_begin;
            m_skipLf = false;
        }
        std::size_t scan = m_begin;
        for (;;) {
            const std::size_t at = findLineBreak(scan);
            if (at < m_end) {
                line = std::string_view(m_buf.data() + m_begin, at - m_begin);
                m_begin = at + 1;
                m_skipLf = m_buf[at] == '\r';
                return true;
            }
            if (m_eof) {
                if (m_begin == m_end)
                    return false;
                line = std::string_view(m_buf.data() + m_begin, m_end - m_begin);
                m_begin = m_end;
                return true;
            }
            const std::size_t scanned = m_end - m_begin;
            fill();
            scan = m_begin + scanned;
        }
    }

private:
    static constexpr std::size_t kBlock = 1 << 20;

    static constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);

    // The first CR or LF at or after `from`, or m_end. The next LF is remembered
    // across calls, so a file whose lines end in CR alone is not rescanned for
    // an LF at every line.
    std::size_t findLineBreak(std::size_t from) {
        if (m_nextLf == kUnknown || m_nextLf < from) {
            const void* lf = std::memchr(m_buf.data() + from, '\n', m_end - from);
            m_nextLf =
                lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - m_buf.data()) : m_end;
        }
        const void* cr = std::memchr(m_buf.data() + from, '\r', m_nextLf - from);
        return cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - m_buf.data())
                  : m_nextLf;
    }

    // Moves the unread rest to the front and reads more after it.
    void fill() {
        m_nextLf = kUnknown;
        if (m_begin > 0) {
            std::memmove(m_buf.data(), m_buf.data() + m_begin, m_end - m_begin);
            m_end -= m_begin;
            m_begin = 0;
        }
        if (m_end == m_buf.size())
            m_buf.resize(m_buf.size() * 2);
        const std::size_t got = m_stream.read(
            std::as_writable_bytes(std::span(m_buf.data() + m_end, m_buf.size() - m_end)));
        if (got == 0)
            m_eof = true;
        m_end += got;
    }

    ByteStream& m_stream;
    std::vector<char> m_buf;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    bool m_eof = false;
    bool m_skipLf = false;
    std::size_t m_nextLf = kUnknown;
};

// The seven-line facet walk. Any break of the structure, including running out of
// lines, discards the whole mesh. A number too large for single precision makes
// its facet's vertex infinite, and that facet is dropped, the rest kept.
class AsciiReader {
public:
    explicit AsciiReader(ByteStream& stream) : m_lines(stream), m_size(stream.remaining()) {}

    // Returns null when the text is malformed.
    std::unique_ptr<MeshObject> read() {
        auto mesh = std::make_unique<MeshObject>();
        std::string_view line;
        if (!m_lines.next(line) || !stltext::beginsWithKeyword(stltext::trim(line), "SOLID"))
            return mesh;
        // Room for the facets the file can hold at the shortest usual seven lines;
        // untouched capacity costs no memory.
        const std::size_t facets = static_cast<std::size_t>(m_size / kShortestFacetBytes);
        mesh->vertices.reserve(facets * 3);
        mesh->normals.reserve(facets * 3);

        if (!m_lines.next(line))
            return mesh; // nothing after the first line
        for (;;) {
            line = stltext::trim(line);
            if (stltext::beginsWithKeyword(line, "FACET NORMAL ")) {
                glm::vec3 normal;
                if (!readNumbers(line, 5, nullptr, normal))
                    return nullptr;
                if (!nextLine(line))
                    return nullptr;
                if (stltext::beginsWithKeyword(line, "OUTER LOOP")) {
                    for (glm::vec3& v : m_vertex)
                        if (!nextLine(line) || !readNumbers(line, 4, "VERTEX", v))
                            return nullptr;
                }
                if (!nextLine(line) || !stltext::beginsWithKeyword(line, "ENDLOOP"))
                    return nullptr;
                appendFacet(*mesh, normal);
            }
            if (!nextLine(line) || !stltext::beginsWithKeyword(line, "ENDFACET"))
                return nullptr;
            if (!nextLine(line))
                return nullptr; // the text ended without "ENDSOLID"
            if (stltext::beginsWithKeyword(line, "ENDSOLID"))
                return mesh;
        }
    }

private:
    static constexpr std::uint64_t kShortestFacetBytes = 86;

    bool nextLine(std::string_view& line) {
        if (!m_lines.next(line))
            return false;
        line = stltext::trim(line);
        return true;
    }

    // Exactly `count` tokens; the last three are x, y, z. With a keyword, the first
    // token must equal it.
    static bool readNumbers(std::string_view line, std::size_t count, const char* keyword,
                            glm::vec3& out) {
        std::array<stltext::Token, 5> tokens;
        if (stltext::splitCommaText(line, tokens.data(), tokens.size()) != count)
            return false;
        if (keyword && !stltext::equalsKeyword(tokens[0].text, keyword))
            return false;
        for (int k = 0; k < 3; ++k)
            out[k] = stltext::parseNumber(tokens[count - 3 + k]);
        return true;
    }

    void appendFacet(MeshObject& mesh, const glm::vec3& normal) {
        if (!scene::isFiniteTriangle(m_vertex[0], m_vertex[1], m_vertex[2]))
            return;
        const std::size_t at = mesh.vertices.size();
        mesh.vertices.resize(at + 3);
        mesh.normals.resize(at + 3);
        storeFacet(&mesh.vertices[at], &mesh.normals[at], normal, m_vertex[0], m_vertex[1],
                   m_vertex[2]);
    }

    LineSource m_lines;
    std::uint64_t m_size;
    // A facet without an "OUTER LOOP" keeps the vertices of the one before.
    std::array<glm::vec3, 3> m_vertex{glm::vec3(0), glm::vec3(0), glm::vec3(0)};
};

} // namespace

void readStl(scene::FreeForm& freeForm, ByteStream& stream) {
    auto& meshes = freeForm.meshObjects();
    meshes.clear();
    std::unique_ptr<MeshObject> mesh =
        isAsciiForm(stream) ? AsciiReader(stream).read() : readBinary(stream);
    if (mesh)
        meshes.push_back(std::move(mesh));
}

void registerStlFormat() {
    scene::MeshFileFormats::instance().add("stl", "Stereolithography files", readStl);
}

} // namespace viewer
