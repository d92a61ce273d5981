/*
 * Draws the free-form meshes of a scene with direct OpenGL calls. The constructor builds the draw
 * list once, links one lighting program, sets the uniforms that stay the same between frames and
 * copies the meshes into buffers; frame() then clears, sets the uniforms of each part and draws
 * it. Lights, projection and vertices are thus taken at construction, and later changes to them in
 * the scene do not show. The constructor, frame() and the destructor all need the OpenGL context
 * to be current.
 */
#include "bench/BareDraw.h"

#include "platform/render/ShaderSources.h"
#include "platform/scene/Camera.h"
#include "platform/scene/DrawList.h"
#include "platform/scene/FreeForm.h"
#include "platform/scene/LightSource.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace bench {

BareDraw::BareDraw(const scene::SceneObject& root, const scene::Camera& camera, QSize size,
                   QColor background)
    : m_size(size), m_background(background) {
    // Must come before the first gl call, as it looks the functions up in the current context.
    initializeOpenGLFunctions();
    const scene::DrawList list = scene::buildDrawList(root, glm::vec3(camera.absolutePosition()));
    // At most eight lights count: with 10 in the list, both shaders are generated for 8 and the
    // last two are ignored.
    const int lights = static_cast<int>(std::min<std::size_t>(list.lights.size(), 8));
    m_program.addShaderFromSourceCode(QOpenGLShader::Vertex,
                                      render::litVertexSource(lights).c_str());
    m_program.addShaderFromSourceCode(QOpenGLShader::Fragment,
                                      render::litFragmentSource(lights).c_str());
    if (!m_program.link())
        throw std::runtime_error("bare draw: " + m_program.log().toStdString());
    m_view = camera.viewMatrix();
    const glm::mat4 projection = camera.projection(size.width(), size.height()).matrix;
    m_program.bind();
    m_program.setUniformValue("uGlobalAmbient", 0.2f, 0.2f, 0.2f);
    for (int i = 0; i < lights; ++i) {
        const scene::LightSource& light = *list.lights[static_cast<std::size_t>(i)];
        // Column 3 of the light's matrix is its position; the view matrix takes it to eye space,
        // where uModelView also puts the vertices.
        const glm::vec4 position = m_view * light.absoluteMatrix()[3];
        const glm::vec3 attenuation(light.constAttenuation(), light.linearAttenuation(),
                                    light.quadraticAttenuation());
        const std::string at = "[" + std::to_string(i) + "]";
        glUniform4fv(m_program.uniformLocation(("uLightPosition" + at).c_str()), 1,
                     glm::value_ptr(position));
        glUniform3fv(m_program.uniformLocation(("uLightAmbient" + at).c_str()), 1,
                     glm::value_ptr(glm::vec3(light.ambient())));
        glUniform3fv(m_program.uniformLocation(("uLightDiffuse" + at).c_str()), 1,
                     glm::value_ptr(glm::vec3(light.diffuse())));
        glUniform3fv(m_program.uniformLocation(("uLightSpecular" + at).c_str()), 1,
                     glm::value_ptr(glm::vec3(light.specular())));
        glUniform3fv(m_program.uniformLocation(("uLightAttenuation" + at).c_str()), 1,
                     glm::value_ptr(attenuation));
    }
    glUniformMatrix4fv(m_program.uniformLocation("uProjection"), 1, GL_FALSE,
                       glm::value_ptr(projection));
    // frame() picks these locations by index, from 0 for uModelView to 5 for uSpecular, so a
    // change of order here must be made there too.
    for (const char* name :
         {"uModelView", "uNormalMatrix", "uAmbient", "uDiffuse", "uEmission", "uSpecular"})
        m_locations.push_back(m_program.uniformLocation(name));
    for (const scene::DrawItem& item : list.items) {
        if (item.object->kind() != scene::ObjectKind::FreeForm)
            continue;
        Part part{item.matrix, item.object->material(), {}};
        // Meshes with fewer than three vertices, or with fewer normals than vertices, are left
        // out: upload() reads one normal per vertex and would run past the end of a shorter array.
        for (const auto& mesh : static_cast<const scene::FreeForm*>(item.object)->meshObjects())
            if (mesh->vertices.size() >= 3 && mesh->normals.size() >= mesh->vertices.size())
                part.meshes.push_back(upload(*mesh));
        m_parts.push_back(std::move(part));
    }
}

BareDraw::~BareDraw() {
    for (const Part& part : m_parts)
        for (const Mesh& mesh : part.meshes) {
            glDeleteVertexArrays(1, &mesh.vao);
            glDeleteBuffers(1, &mesh.vbo);
        }
}

void BareDraw::frame() {
    glViewport(0, 0, m_size.width(), m_size.height());
    glClearColor(static_cast<float>(m_background.redF()), static_cast<float>(m_background.greenF()),
                 static_cast<float>(m_background.blueF()), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(m_program.programId());
    for (const Part& part : m_parts) {
        const glm::mat4 modelView = m_view * part.matrix;
        // The inverse transpose keeps normals perpendicular to their surface when the scaling is
        // uneven: a scale of 2 along x becomes 0.5 for the normals.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(modelView)));
        glUniformMatrix4fv(m_locations[0], 1, GL_FALSE, glm::value_ptr(modelView));
        glUniformMatrix3fv(m_locations[1], 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4fv(m_locations[2], 1, glm::value_ptr(part.material.ambient));
        glUniform4fv(m_locations[3], 1, glm::value_ptr(part.material.diffuse));
        glUniform4fv(m_locations[4], 1, glm::value_ptr(part.material.emission));
        glUniform4fv(m_locations[5], 1, glm::value_ptr(part.material.specular));
        for (const Mesh& mesh : part.meshes) {
            glBindVertexArray(mesh.vao);
            glDrawArrays(GL_TRIANGLES, 0, mesh.vertexCount);
        }
    }
    // The vertex array is unbound, but the program, depth test and face culling stay set for
    // whatever draws next in this context.
    glBindVertexArray(0);
}

// Positions then normals, as the viewer lays a mesh out.
BareDraw::Mesh BareDraw::upload(const scene::MeshObject& source) {
    Mesh mesh;
    // Integer division drops an incomplete last triangle: 8 vertices give 8 / 3 * 3 = 6.
    const std::size_t count = source.vertices.size() / 3 * 3;
    mesh.vertexCount = static_cast<GLsizei>(count);
    const auto bytes = static_cast<GLsizeiptr>(count * sizeof(glm::vec3));
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    // Reserves room for both arrays at once. For 6 vertices of 12 bytes each, positions fill bytes
    // 0 to 71 and normals start at 72.
    glBufferData(GL_ARRAY_BUFFER, 2 * bytes, nullptr, GL_STATIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, source.vertices.data());
    glBufferSubData(GL_ARRAY_BUFFER, bytes, bytes, source.normals.data());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(1);
    // While a buffer is bound, the last argument is a byte offset into it, so attribute 1 starts
    // right behind the positions.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<const void*>(bytes));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return mesh;
}

} // namespace bench
