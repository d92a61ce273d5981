#include "platform/render/MeshCache.h"

#include "platform/scene/FreeForm.h"

#include <limits>
#include <utility>

#include <glm/gtc/type_ptr.hpp>

namespace render {

std::optional<GpuMesh> uploadMesh(QOpenGLFunctions_3_3_Core& gl, const float* vertices,
                                  const float* normals, std::size_t vertexCount) {
    // More vertices than one draw call can count, or more bytes than a buffer
    // can be asked for, cannot go to the GPU either.
    constexpr std::size_t kMaxBytes = std::numeric_limits<GLsizeiptr>::max() / 2;
    if (vertexCount > static_cast<std::size_t>(std::numeric_limits<GLsizei>::max()) ||
        vertexCount > kMaxBytes / (3 * sizeof(float)))
        return std::nullopt;
    GpuMesh mesh;
    mesh.vertexCount = static_cast<GLsizei>(vertexCount);
    mesh.hasNormals = normals != nullptr;
    mesh.source = vertices;
    const auto bytes = static_cast<GLsizeiptr>(vertexCount * 3 * sizeof(float));
    while (gl.glGetError() != GL_NO_ERROR) {
        // Earlier errors are not this upload's.
    }
    gl.glGenBuffers(1, &mesh.vbo);
    gl.glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    // Positions then normals, each straight from the mesh's own array. A
    // buffer the driver could not allocate stays empty, and drawing from it
    // would read past its end.
    gl.glBufferData(GL_ARRAY_BUFFER, normals ? 2 * bytes : bytes, nullptr, GL_STATIC_DRAW);
    bool stored = gl.glGetError() == GL_NO_ERROR;
    if (stored) {
        gl.glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices);
        if (normals)
            gl.glBufferSubData(GL_ARRAY_BUFFER, bytes, bytes, normals);
        stored = gl.glGetError() == GL_NO_ERROR;
    }
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (!stored) {
        gl.glDeleteBuffers(1, &mesh.vbo);
        return std::nullopt;
    }
    return mesh;
}

void MeshCache::free(FormBuffers& buffers) {
    for (GpuMesh& m : buffers.meshes)
        m_gl.glDeleteBuffers(1, &m.vbo);
    buffers.meshes.clear();
}

std::unique_ptr<MeshCache::Contents> MeshCache::take() {
    auto taken = std::make_unique<Contents>();
    taken->forms.swap(m_forms);
    return taken;
}

void MeshCache::adopt(std::unique_ptr<Contents> contents) {
    clear();
    if (contents)
        m_forms.swap(contents->forms);
}

void MeshCache::clear() {
    for (auto& [form, buffers] : m_forms)
        free(buffers);
    m_forms.clear();
}

const std::vector<GpuMesh>& MeshCache::meshesOf(const scene::FreeForm& form) {
    FormBuffers& buffers = m_forms[&form];
    const auto& meshes = form.meshObjects();
    // Version first; the array addresses catch another free form that took the
    // address of one that is gone.
    bool current = buffers.version == form.meshVersion();
    std::size_t drawable = 0;
    for (const auto& m : meshes) {
        if (m->vertices.size() < 3)
            continue;
        if (drawable >= buffers.meshes.size() ||
            buffers.meshes[drawable].source != m->vertices.data() ||
            buffers.meshes[drawable].vertexCount !=
                static_cast<GLsizei>(m->vertices.size() / 3 * 3))
            current = false;
        ++drawable;
    }
    if (buffers.refused && buffers.version == form.meshVersion())
        return buffers.meshes; // not drawn, and told once
    if (current && drawable == buffers.meshes.size())
        return buffers.meshes;

    free(buffers);
    buffers.version = form.meshVersion();
    buffers.refused = false;
    for (const auto& m : meshes) {
        const std::size_t count = m->vertices.size() / 3 * 3;
        if (count == 0)
            continue;
        const float* normals =
            m->normals.size() >= count ? glm::value_ptr(m->normals.front()) : nullptr;
        std::optional<GpuMesh> gpu =
            uploadMesh(m_gl, glm::value_ptr(m->vertices.front()), normals, count);
        if (!gpu) {
            // Half a part would mislead: none of it is drawn.
            free(buffers);
            buffers.refused = true;
            std::string name = "\"" + form.name() + "\"";
            if (!form.hint().empty())
                name += " (" + form.hint() + ")";
            m_uploadFailures.push_back("Part " + name +
                                       " is not drawn: its model is too large for the graphics "
                                       "memory.");
            break;
        }
        buffers.meshes.push_back(*gpu);
        ++m_uploads;
    }
    return buffers.meshes;
}

std::vector<std::string> MeshCache::takeUploadFailures() {
    return std::exchange(m_uploadFailures, {});
}

} // namespace render
