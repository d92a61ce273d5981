#pragma once

#include <QOpenGLFunctions_3_3_Core>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

class QOpenGLShaderProgram;

namespace scene {
class Camera;
class FreeForm;
class ProxyObject;
class SceneObject;
struct DrawItem;
} // namespace scene

namespace render {

// What lies under a viewer pixel: the nearest drawn object there.
struct PickHit {
    const scene::SceneObject* object = nullptr;
    const scene::ProxyObject* proxy = nullptr; // set when a proxy's copy was hit
    glm::mat4 matrix{1.0f};                    // where the hit copy was drawn
    float depth = 1.0f;                        // window depth 0 (near) .. 1 (far)
};

// The lighting program's sources for a number of lights (what the renderer
// draws solids with; the render benchmark's bare loop uses them too).
std::string litVertexSource(int lightCount);
std::string litFragmentSource(int lightCount);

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
    void dropMeshes();

    // The GPU copies of the meshes, to hand over to a renderer in a context of
    // the same share group (buffers are shared between such contexts).
    struct MeshBuffers;
    std::unique_ptr<MeshBuffers> takeMeshes();
    void adoptMeshes(std::unique_ptr<MeshBuffers> meshes);
    // How many meshes went to the GPU over this renderer's life, across contexts:
    // a mesh is uploaded once per FreeForm::meshVersion() and shared by the
    // proxies that copy it.
    std::uint64_t meshUploads() const { return m_meshUploads; }

    // What could not go to the GPU since the last call, one message for each
    // mesh version refused (the graphics memory cannot hold it). Such a free
    // form is not drawn until its mesh changes.
    std::vector<std::string> takeUploadFailures();

private:
    struct GpuMesh {
        GLuint vbo = 0; // positions, then normals when hasNormals
        GLsizei vertexCount = 0;
        bool hasNormals = false;
        const void* source = nullptr; // the vertex array it was made from
    };
    struct FreeFormBuffers {
        std::uint64_t version = 0;
        std::vector<GpuMesh> meshes;
        bool refused = false; // this version could not be uploaded
    };

public:
    struct MeshBuffers {
        std::unordered_map<const scene::FreeForm*, FreeFormBuffers> meshes;
    };
    struct Shaders; // the compiled programs of a share group

private:
    struct Lights;
    enum class Pass { Colour, Ids };

    const FreeFormBuffers& buffersFor(const scene::FreeForm& form);
    void freeBuffers(FreeFormBuffers& buffers);
    // A buffer holding the vertices (then the normals); none when the driver
    // cannot store them.
    std::optional<GpuMesh> upload(const float* vertices, const float* normals,
                                  std::size_t vertexCount);
    void drawMesh(const GpuMesh& mesh);

    void drawItems(const std::vector<scene::DrawItem>& items, const glm::mat4& view,
                   const glm::mat4& projection, int width, int height, const Lights* lights,
                   Pass pass);
    void drawSolid(const scene::DrawItem& item, const glm::mat4& modelView,
                   const glm::mat4& projection, Pass pass, const glm::vec4& idColour);
    void drawLines(const scene::DrawItem& item, const glm::mat4& mvp, int width, int height,
                   Pass pass, const glm::vec4& idColour);
    // The lighting program for a number of lights, built on first use.
    QOpenGLShaderProgram& litProgram(int lightCount);
    // Picking and lines, built on first use: a window may never need them.
    QOpenGLShaderProgram& idProgram();
    QOpenGLShaderProgram& lineProgram();
    void setLights(QOpenGLShaderProgram& program, const Lights& lights);

    bool m_initialized = false;
    // Programs are shared between the contexts of a group, so every viewer
    // uses one compiled set (software drivers take long to compile).
    std::shared_ptr<Shaders> m_shaders;
    QOpenGLShaderProgram* m_lit = nullptr; // this frame's

    GpuMesh m_unitSphere;
    // Buffers are shared between contexts, vertex arrays are not: one vertex
    // array serves every mesh, pointed at its buffer before the draw.
    GLuint m_meshVao = 0;
    GLuint m_axesVao = 0;
    GLuint m_axesVbo = 0;
    GLuint m_lineVao = 0; // polylines, streamed every frame
    GLuint m_lineVbo = 0;

    GLuint m_pickFbo = 0;
    GLuint m_pickColour = 0;
    GLuint m_pickDepth = 0;

    std::unordered_map<const scene::FreeForm*, FreeFormBuffers> m_meshes;
    std::uint64_t m_meshUploads = 0;
    std::vector<std::string> m_uploadFailures;
};

} // namespace render
