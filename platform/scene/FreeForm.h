#pragma once

#include "platform/scene/Mesh.h"
#include "platform/scene/SceneObject.h"

#include <cstdint>
#include <memory>
#include <string>

namespace scene {

class ByteStream;

// A scene object that draws meshes read from files.
class FreeForm : public SceneObject {
public:
    explicit FreeForm(std::string name = {});
    FreeForm(FreeForm&& other) noexcept;
    ~FreeForm() override;

    ObjectKind kind() const override { return ObjectKind::FreeForm; }

    const MeshObjectList& meshObjects() const { return m_meshObjects; }
    // Code that edits the meshes through this calls meshChanged() afterwards.
    MeshObjectList& meshObjects() { return m_meshObjects; }

    // Replaces the meshes with the content of the file. The file is opened first
    // (SceneError "Cannot open file ..." when that fails), then read by the reader
    // registered for its extension (SceneError when there is none; SceneError
    // "Cannot read file ... Out of memory" when its meshes do not fit in memory).
    void loadFromFile(const std::string& path);
    // Same, from an already opened stream; fileName chooses the reader and
    // names the file in errors.
    void loadFromStream(const std::string& fileName, ByteStream& stream);

    std::size_t triangleCount() const;

    // Declares the meshes changed: drops the ray-test index and the bounds,
    // advances meshVersion() (a renderer re-uploads its buffers when it moves)
    // and asks for a repaint. Loading calls it.
    void meshChanged();
    std::uint64_t meshVersion() const { return m_meshVersion; }

    // Bounds of all triangles in the object's own frame; empty without triangles.
    // Triangles with an infinite or NaN coordinate are left out.
    Box localBounds() const;

protected:
    // Every triangle of every mesh, both faces; the nearest hit. The per-mesh
    // index is built on the first ray after a change.
    std::optional<RayHit> rayCastLocal(const Ray& localRay) const override;

private:
    struct Cache;
    Cache& cache() const;

    MeshObjectList m_meshObjects;
    std::uint64_t m_meshVersion = 0;
    mutable std::unique_ptr<Cache> m_cache;
};

} // namespace scene
