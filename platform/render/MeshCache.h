#pragma once

#include <QOpenGLFunctions_3_3_Core>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace scene {
class FreeForm;
} // namespace scene

namespace render {

// Vertices in a GL buffer: positions, then normals when it has them.
struct GpuMesh {
    GLuint vbo = 0;
    GLsizei vertexCount = 0;
    bool hasNormals = false;
    const void* source = nullptr; // the vertex array it was made from
};

// A buffer holding vertexCount vertices (then as many normals, when given);
// none when the driver cannot store them. Needs the GL functions' context current.
std::optional<GpuMesh> uploadMesh(QOpenGLFunctions_3_3_Core& gl, const float* vertices,
                                  const float* normals, std::size_t vertexCount);

// The GPU copies of the free forms' meshes: a mesh is uploaded once per
// FreeForm::meshVersion() and shared by the proxies that copy it. Every call
// needs a context of the share group the buffers belong to.
class MeshCache {
    struct FormBuffers {
        std::uint64_t version = 0;
        std::vector<GpuMesh> meshes;
        bool refused = false; // this version could not be uploaded
    };

public:
    // What one cache hands to another in a context of the same share group
    // (buffers are shared between such contexts).
    struct Contents {
        std::unordered_map<const scene::FreeForm*, FormBuffers> forms;
    };

    // `gl` must outlive the cache.
    explicit MeshCache(QOpenGLFunctions_3_3_Core& gl) : m_gl(gl) {}
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The form's meshes on the GPU, uploaded again when they changed; empty
    // when the form has none or they were refused.
    const std::vector<GpuMesh>& meshesOf(const scene::FreeForm& form);
    // Frees every buffer.
    void clear();
    std::unique_ptr<Contents> take();
    // Frees what the cache held and takes `contents` (may be null) instead.
    void adopt(std::unique_ptr<Contents> contents);

    // Meshes uploaded over the cache's life.
    std::uint64_t uploads() const { return m_uploads; }
    // What could not go to the GPU since the last call, one message for each
    // mesh version refused (the graphics memory cannot hold it). Such a free
    // form is not drawn until its mesh changes.
    std::vector<std::string> takeUploadFailures();

private:
    void free(FormBuffers& buffers);

    QOpenGLFunctions_3_3_Core& m_gl;
    std::unordered_map<const scene::FreeForm*, FormBuffers> m_forms;
    std::uint64_t m_uploads = 0;
    std::vector<std::string> m_uploadFailures;
};

} // namespace render
