#pragma once

// The floor the viewer is measured against: a scene's solid parts drawn the
// plainest way. The lighting program bound once, lights and projection set
// once, then per part its matrices and material and one draw call a mesh, each
// mesh with a vertex array of its own set up beforehand. No draw list, sorting
// or blending passes; lines and spheres (axes, the camera's target) are left
// out. The parts stay where they were when it was made.

#include "platform/scene/SceneTypes.h"

#include <QColor>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLShaderProgram>
#include <QSize>

#include <vector>

#include <glm/mat4x4.hpp>

namespace scene {
class Camera;
class MeshObject;
class SceneObject;
} // namespace scene

namespace bench {

class BareDraw : protected QOpenGLFunctions_3_3_Core {
public:
    // Builds the program and uploads the meshes in the current context.
    // Throws std::runtime_error when the program does not link.
    BareDraw(const scene::SceneObject& root, const scene::Camera& camera, QSize size,
             QColor background);
    // Frees the buffers; the context it was made in must be current.
    ~BareDraw();
    BareDraw(const BareDraw&) = delete;
    BareDraw& operator=(const BareDraw&) = delete;

    // One frame into the bound framebuffer, in the context it was made in.
    void frame();

private:
    struct Mesh {
        GLuint vao = 0, vbo = 0;
        GLsizei vertexCount = 0;
    };
    struct Part {
        glm::mat4 matrix;
        scene::Material material;
        std::vector<Mesh> meshes;
    };
    Mesh upload(const scene::MeshObject& source);

    QSize m_size;
    QColor m_background;
    QOpenGLShaderProgram m_program;
    glm::mat4 m_view{1.0f};
    std::vector<GLint> m_locations;
    std::vector<Part> m_parts;
};

} // namespace bench
