/*
 * Keeps a list of meshes and answers bounds and ray queries from data derived on demand. Loading
 * picks a reader by file extension, lets it fill the list, then calls meshChanged(), which drops
 * the derived data and notifies. localBounds() and rayCastLocal() both start at cache(), which
 * compares its records with the current meshes and starts afresh on any mismatch. Vertices edited
 * in place at the same size go unnoticed there, so such edits need meshChanged().
 */
#include "platform/scene/FreeForm.h"

#include "platform/scene/ByteStream.h"
#include "platform/scene/MeshBvh.h"
#include "platform/scene/MeshFileFormats.h"
#include "platform/scene/SceneError.h"

#include <new>
#include <vector>

#include <glm/geometric.hpp>

namespace scene {

// What is derived from the meshes and rebuilt on demand. Each entry remembers
// which mesh storage it was made from, so a mesh replaced without a call to
// meshChanged() (a reader filling meshObjects() directly) is still noticed.
struct FreeForm::Cache {
    struct Entry {
        const MeshObject* mesh = nullptr;
        const glm::vec3* data = nullptr;
        std::size_t size = 0;
        bool built = false;
        MeshBvh bvh;

        bool matches(const MeshObject& m) const {
            return mesh == &m && data == m.vertices.data() && size == m.vertices.size();
        }
    };
    // Differs from the initial m_meshVersion of 0, so a new cache counts as stale and gets its
    // entries on first use.
    std::uint64_t version = ~std::uint64_t{0};
    std::vector<Entry> entries;
    bool boundsValid = false;
    Box bounds;
};

FreeForm::FreeForm(std::string name) : SceneObject(std::move(name)) {}

// The meshes sit behind unique_ptr, so their addresses survive the move and the cache taken along
// still matches. Defaulted here because unique_ptr needs Cache to be complete.
FreeForm::FreeForm(FreeForm&& other) noexcept = default;

FreeForm::~FreeForm() = default;

void FreeForm::loadFromFile(const std::string& path) {
    FileStream stream(path);
    loadFromStream(path, stream);
}

void FreeForm::loadFromStream(const std::string& fileName, ByteStream& stream) {
    const auto* format = MeshFileFormats::instance().findByFileName(fileName);
    if (!format)
        throw SceneError("Unknown file extension in \"" + fileName + "\"");
    // Whatever the reader kept before failing is shown.
    struct Changed {
        // The destructor runs on success and on any exception from the reader, so meshChanged() is
        // called either way. An unknown extension throws earlier and changes nothing.
        FreeForm& self;
        ~Changed() { self.meshChanged(); }
    } changed{*this};
    try {
        format->reader(*this, stream);
    } catch (const std::bad_alloc&) {
        throw outOfMemoryReading(fileName);
    }
}

std::size_t FreeForm::triangleCount() const {
    std::size_t n = 0;
    for (const auto& m : m_meshObjects)
        n += m->triangleCount();
    return n;
}

void FreeForm::meshChanged() {
    ++m_meshVersion;
    m_cache.reset();
    notifyChange();
}

FreeForm::Cache& FreeForm::cache() const {
    if (!m_cache)
        m_cache = std::make_unique<Cache>();
    Cache& c = *m_cache;
    bool stale = c.version != m_meshVersion || c.entries.size() != m_meshObjects.size();
    // Entry i belongs to mesh i; the size comparison above keeps the index in range.
    for (std::size_t i = 0; !stale && i < m_meshObjects.size(); ++i)
        stale = !c.entries[i].matches(*m_meshObjects[i]);
    if (stale) {
        c.version = m_meshVersion;
        c.boundsValid = false;
        c.entries.clear();
        c.entries.resize(m_meshObjects.size());
        for (std::size_t i = 0; i < m_meshObjects.size(); ++i) {
            const MeshObject& m = *m_meshObjects[i];
            c.entries[i].mesh = &m;
            c.entries[i].data = m.vertices.data();
            c.entries[i].size = m.vertices.size();
        }
    }
    return c;
}

Box FreeForm::localBounds() const {
    Cache& c = cache();
    if (!c.boundsValid) {
        c.bounds = Box{};
        for (const auto& m : m_meshObjects) {
            const glm::vec3* v = m->vertices.data();
            // Only whole triangles count: 7 vertices give 2, and the last vertex is ignored.
            for (std::size_t t = 0; t < m->triangleCount(); ++t, v += 3)
                if (isFiniteTriangle(v[0], v[1], v[2]))
                    c.bounds.add(Box{glm::min(v[0], glm::min(v[1], v[2])),
                                     glm::max(v[0], glm::max(v[1], v[2]))});
        }
        c.boundsValid = true;
    }
    return c.bounds;
}

std::optional<RayHit> FreeForm::rayCastLocal(const Ray& localRay) const {
    Cache& c = cache();
    std::optional<MeshBvh::Hit> best;
    const MeshObject* bestMesh = nullptr;
    double limit = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < m_meshObjects.size(); ++i) {
        Cache::Entry& e = c.entries[i];
        const MeshObject& m = *m_meshObjects[i];
        if (!e.built) {
            e.bvh.build(m.vertices);
            e.built = true;
        }
        // Passing the best t so far prunes later meshes: after a hit at 5, the next mesh reports
        // only t below 5, so any hit returned here is nearer.
        if (auto hit = e.bvh.intersect(m.vertices, localRay, limit)) {
            limit = hit->t;
            best = hit;
            bestMesh = &m;
        }
    }
    if (!best)
        return std::nullopt;
    // Triangle 4, for example, starts at vertex 12.
    const glm::vec3* v = &bestMesh->vertices[3 * static_cast<std::size_t>(best->triangle)];
    const glm::dvec3 e1 = glm::dvec3(v[1]) - glm::dvec3(v[0]);
    const glm::dvec3 e2 = glm::dvec3(v[2]) - glm::dvec3(v[0]);
    RayHit hit;
    // t is measured in lengths of the direction vector, so it equals the distance only for a unit
    // direction.
    hit.distance = static_cast<float>(best->t);
    hit.point = glm::vec3(glm::dvec3(localRay.origin) + best->t * glm::dvec3(localRay.direction));
    // The normal follows the vertex order and is not turned toward the ray.
    hit.normal = glm::vec3(glm::normalize(glm::cross(e1, e2)));
    return hit;
}

} // namespace scene
