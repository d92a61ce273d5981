#pragma once

#include "platform/render/MeshCache.h"
#include "platform/render/PickPass.h"

#include <QOpenGLFunctions_3_3_Core>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

class QOpenGLShaderProgram;

namespace scene {
class Camera;
class SceneObject;
struct DrawItem;
} // namespace scene

namespace render {

class ShaderPrograms;

// Draws a scene tree with OpenGL 3.3 core into whatever framebuffer is bound,
// re-creating the fixed-function look the models were designed for: per-vertex
// lighting with a global ambient of 0.2, point lights from the tree, front
// material colours, back faces culled, opaque parts first and transparent ones
// blended far to near. Every GL call needs the context initialize() ran in.
class SceneRenderer : protected QOpenGLFunctions_3_3_Core {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Takes the shaders of the current context's share group (compiled by the
    // first renderer of the group, then shared by all) and builds the shapes.
    // Throws std::runtime_error when the context cannot run them.
    void initialize();
    bool isInitialized() const { return m_initialized; }
    // Frees every GL object; call with the same context current, before it goes.
    void release();

    // Clears the bound framebuffer to `background` and draws the tree below
    // `root` as `camera` sees it in a width x height pixel viewport. Without a
    // root or camera only the clear happens.
    void draw(const scene::SceneObject* root, const scene::Camera* camera, int width, int height,
              const glm::vec4& background);

    // The nearest object drawn within the 2 x 2 pixel square centred on the
    // window point (x, y), y counted from the bottom. Renders object ids into a
    // private framebuffer, so the bound one keeps the last frame.
    std::optional<PickHit> pick(const scene::SceneObject& root, const scene::Camera& camera,
                                int width, int height, int x, int y);

    // Frees the GPU copies of all meshes (when the viewer gets another scene).
    void dropMeshes() { m_meshes.clear(); }

    // The GPU copies of the meshes, to hand over to a renderer in a context of
    // the same share group (buffers are shared between such contexts).
    using MeshBuffers = MeshCache::Contents;
    std::unique_ptr<MeshBuffers> takeMeshes() { return m_meshes.take(); }
    void adoptMeshes(std::unique_ptr<MeshBuffers> meshes) { m_meshes.adopt(std::move(meshes)); }
    // How many meshes went to the GPU over this renderer's life, across contexts:
    // a mesh is uploaded once per FreeForm::meshVersion() and shared by the
    // proxies that copy it.
    std::uint64_t meshUploads() const { return m_meshes.uploads(); }

    // What could not go to the GPU since the last call, one message for each
    // mesh version refused (the graphics memory cannot hold it). Such a free
    // form is not drawn until its mesh changes.
    std::vector<std::string> takeUploadFailures() { return m_meshes.takeUploadFailures(); }

private:
    struct Lights;
    enum class Pass { Colour, Ids };

    void drawMesh(const GpuMesh& mesh);

    void drawItems(const std::vector<scene::DrawItem>& items, const glm::mat4& view,
                   const glm::mat4& projection, int width, int height, const Lights* lights,
                   Pass pass);
    void drawSolid(const scene::DrawItem& item, const glm::mat4& modelView,
                   const glm::mat4& projection, Pass pass, const glm::vec4& idColour);
    void drawLines(const scene::DrawItem& item, const glm::mat4& mvp, int width, int height,
                   Pass pass, const glm::vec4& idColour);
    void setLights(QOpenGLShaderProgram& program, const Lights& lights);
    // Makes `program` current unless it is: parts follow one another with the
    // same program, and each switch costs the driver a validation.
    void use(QOpenGLShaderProgram& program);

    // Where the solid parts' program of this pass keeps its uniforms, looked up
    // once a pass, not once a part (each lookup parses the name).
    struct SolidUniforms {
        QOpenGLShaderProgram* program = nullptr;
        GLint modelView = -1, normalMatrix = -1;
        GLint ambient = -1, diffuse = -1, emission = -1, specular = -1;
        GLint mvp = -1, id = -1; // the pick pass's
    };

    bool m_initialized = false;
    std::shared_ptr<ShaderPrograms> m_shaders;
    SolidUniforms m_solid; // this pass's
    GLuint m_usedProgram = 0;

    GpuMesh m_unitSphere;
    // Buffers are shared between contexts, vertex arrays are not: one vertex
    // array serves every mesh, pointed at its buffer before the draw.
    GLuint m_meshVao = 0;
    GLuint m_axesVao = 0;
    GLuint m_axesVbo = 0;
    GLuint m_lineVao = 0; // polylines, streamed every frame
    GLuint m_lineVbo = 0;

    MeshCache m_meshes;
    PickPass m_pickPass;
};

} // namespace render
