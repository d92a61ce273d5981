/*
 * Draws a scene tree with OpenGL, either lit for the viewer or in flat id colours for picking.
 * draw() and pick() both turn the tree into a draw list and pass it to drawItems(), which sets the
 * GL state, chooses the programs and sends each item to drawSolid() or drawLines(). Meshes come
 * from the cache, while the sphere and the axes are built once in initialize(), which must succeed
 * before anything is drawn. The GL calls need the context current, and release() undoes
 * initialize() so that it can run again.
 */
#include "platform/render/SceneRenderer.h"

#include "platform/render/ShaderPrograms.h"

#include "platform/scene/Camera.h"
#include "platform/scene/DrawList.h"
#include "platform/scene/DummyCube.h"
#include "platform/scene/FreeForm.h"
#include "platform/scene/LightSource.h"
#include "platform/scene/Lines.h"
#include "platform/scene/Sphere.h"

#include <QOpenGLShaderProgram>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace render {

namespace {

constexpr int kMaxLights = ShaderPrograms::kMaxLights;
constexpr glm::vec3 kGlobalAmbient{0.2f, 0.2f, 0.2f};
// Axes reach this far each way from the dummy cube's origin.
constexpr float kAxisReach = 10000000.0f;
// 16-bit stipple of the axes, least significant bit first along the line.
constexpr int kAxisStipple = 0xCCCC;
// All 16 bits are set, so the line has no gaps.
constexpr int kSolidStipple = 0xFFFF;
// These give 24 * (2 * 16 - 2) = 720 triangles, or 2160 vertices, since the stacks at the two
// poles have one triangle per slice instead of two.
constexpr int kSphereSlices = 24;
constexpr int kSphereStacks = 16;

void setMatrix(QOpenGLShaderProgram& p, const char* name, const glm::mat4& m) {
    // glm stores matrices by column, but QMatrix4x4 reads the array by row. Without the transpose
    // the translation would end up in the bottom row.
    p.setUniformValue(p.uniformLocation(name), QMatrix4x4(glm::value_ptr(m)).transposed());
}

void setVec4(QOpenGLShaderProgram& p, const char* name, const glm::vec4& v) {
    p.setUniformValue(name, v.r, v.g, v.b, v.a);
}

// A unit sphere with smooth normals, counter-clockwise seen from outside, as
// position/normal pairs laid out like a mesh buffer.
void unitSphere(std::vector<float>& positions, std::vector<float>& normals) {
    // Slice 24 comes round to the angle of slice 0, which closes the sphere without a special
    // case.
    auto point = [](int slice, int stack) {
        const double theta = 2.0 * std::numbers::pi * slice / kSphereSlices;
        const double phi = std::numbers::pi * stack / kSphereStacks; // 0 at +Y
        return glm::vec3(static_cast<float>(std::sin(phi) * std::cos(theta)),
                         static_cast<float>(std::cos(phi)),
                         static_cast<float>(-std::sin(phi) * std::sin(theta)));
    };
    // On a unit sphere around the origin a point is its own normal.
    auto add = [&](const glm::vec3& p) {
        positions.insert(positions.end(), {p.x, p.y, p.z});
        normals.insert(normals.end(), {p.x, p.y, p.z});
    };
    for (int stack = 0; stack < kSphereStacks; ++stack) {
        for (int slice = 0; slice < kSphereSlices; ++slice) {
            // Seen from outside, a is the top left corner of the patch, b the bottom left, c the
            // bottom right and d the top right. Both triangles below run counter-clockwise, as the
            // back-face culling in drawItems() requires.
            const glm::vec3 a = point(slice, stack), b = point(slice, stack + 1);
            const glm::vec3 c = point(slice + 1, stack + 1), d = point(slice + 1, stack);
            // In the first stack a and d meet at the +Y pole, so this triangle would have no area.
            if (stack != 0) {
                add(a);
                add(b);
                add(d);
            }
            // In the last stack b and c meet at the -Y pole, which leaves this one without area.
            if (stack != kSphereStacks - 1) {
                add(d);
                add(b);
                add(c);
            }
        }
    }
}

// One interleaved vertex of 28 bytes, with the colour starting at byte 12. The attribute pointers
// set in initialize() follow this layout, so a change here must keep the two in step.
struct LineVertex {
    float x, y, z;
    float r, g, b, a;
};

// Two vertices for each half axis, from the origin outwards: 3 axes * 2 directions * 2 = 12, the
// count drawLines() passes to glDrawArrays. The positive half has the full colour and the negative
// half a darker one, so -X comes out as (0.5, 0, 0).
std::array<LineVertex, 12> axesVertices() {
    std::array<LineVertex, 12> v{};
    std::size_t i = 0;
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign : {1, -1}) {
            glm::vec3 end(0.0f);
            end[axis] = static_cast<float>(sign) * kAxisReach;
            glm::vec4 colour(0.0f, 0.0f, 0.0f, 1.0f);
            colour[axis] = sign > 0 ? 1.0f : 0.5f;
            v[i++] = {0.0f, 0.0f, 0.0f, colour.r, colour.g, colour.b, colour.a};
            v[i++] = {end.x, end.y, end.z, colour.r, colour.g, colour.b, colour.a};
        }
    }
    return v;
}

} // namespace

// The lights of one frame, positions in eye space. The first `count` entries of each array are in
// use. Separate arrays, rather than one array of structures, let setLights() send each with a
// single call.
struct SceneRenderer::Lights {
    int count = 0;
    std::array<glm::vec4, kMaxLights> position{};
    std::array<glm::vec3, kMaxLights> ambient{};
    std::array<glm::vec3, kMaxLights> diffuse{};
    std::array<glm::vec3, kMaxLights> specular{};
    std::array<glm::vec3, kMaxLights> attenuation{};
};

// The renderer is itself the set of GL functions that the cache and the pick pass call. Their
// constructors just keep the reference, so it does no harm that the functions are resolved later,
// in initialize().
SceneRenderer::SceneRenderer() : m_meshes(*this), m_pickPass(*this) {}

SceneRenderer::~SceneRenderer() = default;

// Needs a current context; does nothing once it has succeeded. A failure throws before
// m_initialized is set, so draw() and pick() then show and find nothing.
void SceneRenderer::initialize() {
    if (m_initialized)
        return;
    if (!initializeOpenGLFunctions())
        throw std::runtime_error("OpenGL 3.3 core functions are not available");
    m_shaders = ShaderPrograms::forCurrentGroup();
    m_shaders->lit(1); // the windows' one light: fail early if it cannot be built

    // One vertex array serves all meshes. Positions are enabled here for good; drawMesh() sets the
    // pointers and switches the normals on or off for each mesh.
    glGenVertexArrays(1, &m_meshVao);
    glBindVertexArray(m_meshVao);
    glEnableVertexAttribArray(0);
    glBindVertexArray(0);
    std::vector<float> positions, normals;
    unitSphere(positions, normals);
    const std::optional<GpuMesh> sphere =
        uploadMesh(*this, positions.data(), normals.data(), positions.size() / 3);
    if (!sphere)
        throw std::runtime_error("Cannot store the sphere's mesh in the graphics memory");
    m_unitSphere = *sphere;

    const auto axes = axesVertices();
    // glVertexAttribPointer records the buffer bound at the time of the call, so the buffer is
    // bound first. It is still bound on return, which is how the glBufferData after the first call
    // reaches the axes' buffer. The second buffer gets its data in drawLines().
    auto lineLayout = [this](GLuint& vao, GLuint& vbo) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), nullptr);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                              reinterpret_cast<const void*>(offsetof(LineVertex, r)));
    };
    lineLayout(m_axesVao, m_axesVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(axes), axes.data(), GL_STATIC_DRAW);
    lineLayout(m_lineVao, m_lineVbo);
    // The vertex array is unbound so that later attribute calls do not alter the line layout.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_initialized = true;
}

// Call with the context current; a second call does nothing. Names are set to 0 along with the
// deletions.
void SceneRenderer::release() {
    if (!m_initialized)
        return;
    dropMeshes();
    glDeleteBuffers(1, &m_unitSphere.vbo);
    m_unitSphere = {};
    glDeleteVertexArrays(1, &m_meshVao);
    m_meshVao = 0;
    const GLuint vaos[] = {m_axesVao, m_lineVao};
    const GLuint vbos[] = {m_axesVbo, m_lineVbo};
    glDeleteVertexArrays(2, vaos);
    glDeleteBuffers(2, vbos);
    m_axesVao = m_axesVbo = m_lineVao = m_lineVbo = 0;
    m_pickPass.release();
    // m_solid points to a program obtained from m_shaders, so it is cleared before the programs
    // are let go.
    m_solid = {};
    m_shaders.reset();
    m_initialized = false;
}

// Points the shared vertex array at this mesh's buffer and draws it as plain triangles. The
// pointers must be set again for each mesh, because they remember the buffer and not just the
// layout.
void SceneRenderer::drawMesh(const GpuMesh& mesh) {
    glBindVertexArray(m_meshVao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    if (mesh.hasNormals) {
        glEnableVertexAttribArray(1);
        // Normals follow all the positions: for the 2160 vertices of the sphere they begin at byte
        // 2160 * 12 = 25920.
        const auto offset = static_cast<std::uintptr_t>(mesh.vertexCount) * 3 * sizeof(float);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<const void*>(offset));
    } else {
        // A zero normal: the shader lights it as if it faced the viewer.
        glDisableVertexAttribArray(1);
    }
    // The vertex array keeps its own reference to the buffer, so unbinding here does not affect
    // the draw.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDrawArrays(GL_TRIANGLES, 0, mesh.vertexCount);
}

// Skips the bind when the program is already in use. This holds only while programs are bound
// through here, which is why drawItems() resets m_usedProgram at both ends of a pass.
void SceneRenderer::use(QOpenGLShaderProgram& program) {
    if (m_usedProgram == program.programId())
        return;
    program.bind();
    m_usedProgram = program.programId();
}

void SceneRenderer::setLights(QOpenGLShaderProgram& p, const Lights& lights) {
    // glUniform calls act on the bound program, so the bind comes first.
    use(p);
    p.setUniformValue("uGlobalAmbient", kGlobalAmbient.r, kGlobalAmbient.g, kGlobalAmbient.b);
    // With no lights the global ambient is all there is to set.
    if (lights.count == 0)
        return;
    // The entries lie one after another in memory, so the address of the first is enough to send
    // `count` of them.
    glUniform4fv(p.uniformLocation("uLightPosition"), lights.count,
                 glm::value_ptr(lights.position.front()));
    glUniform3fv(p.uniformLocation("uLightAmbient"), lights.count,
                 glm::value_ptr(lights.ambient.front()));
    glUniform3fv(p.uniformLocation("uLightDiffuse"), lights.count,
                 glm::value_ptr(lights.diffuse.front()));
    glUniform3fv(p.uniformLocation("uLightSpecular"), lights.count,
                 glm::value_ptr(lights.specular.front()));
    glUniform3fv(p.uniformLocation("uLightAttenuation"), lights.count,
                 glm::value_ptr(lights.attenuation.front()));
}

// Clears the view and draws the tree into the framebuffer bound by the caller. The clear comes
// before the checks, so a missing root or camera still leaves a plain background instead of the
// last frame.
void SceneRenderer::draw(const scene::SceneObject* root, const scene::Camera* camera, int width,
                         int height, const glm::vec4& background) {
    glViewport(0, 0, width, height);
    // glClear obeys the scissor box and the write masks; state left by other code would otherwise
    // leave parts of the old frame standing.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (!root || !camera || width <= 0 || height <= 0 || !m_initialized)
        return;

    const glm::mat4 projection = camera->projection(width, height).matrix;
    const glm::mat4 view = camera->viewMatrix();
    const scene::DrawList list = buildDrawList(*root, glm::vec3(camera->absolutePosition()));

    Lights lights;
    for (const scene::LightSource* light : list.lights) {
        // Lights past the limit are ignored, in the order of the list.
        if (lights.count == kMaxLights)
            break;
        const auto i = static_cast<std::size_t>(lights.count++);
        // Column 3 of the light's matrix is its place in the world. The view matrix takes it to
        // eye space, where uModelView puts the vertices: with an unrotated camera at (0, 0, 10), a
        // light at (0, 5, 0) becomes (0, 5, -10).
        lights.position[i] = view * light->absoluteMatrix()[3];
        lights.ambient[i] = glm::vec3(light->ambient());
        lights.diffuse[i] = glm::vec3(light->diffuse());
        lights.specular[i] = glm::vec3(light->specular());
        lights.attenuation[i] = glm::vec3(light->constAttenuation(), light->linearAttenuation(),
                                          light->quadraticAttenuation());
    }

    drawItems(list.items, view, projection, width, height, &lights, Pass::Colour);
}

// Draws the whole list for either pass: solid parts first, then the rest, then the faded parts.
// `lights` must be set for Pass::Colour and is not read for Pass::Ids. Blending, depth writes, the
// vertex array and the program are put back to plain values at the end.
void SceneRenderer::drawItems(const std::vector<scene::DrawItem>& items, const glm::mat4& view,
                              const glm::mat4& projection, int width, int height,
                              const Lights* lights, Pass pass) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    m_usedProgram = 0; // whatever ran before this pass left its own bound
    if (pass == Pass::Colour) {
        QOpenGLShaderProgram& lit = m_shaders->lit(lights->count);
        setLights(lit, *lights);
        // Uniform locations are looked up by name once per pass and kept for drawSolid(), which
        // would otherwise repeat the search for each item.
        m_solid = {&lit,
                   lit.uniformLocation("uModelView"),
                   lit.uniformLocation("uNormalMatrix"),
                   lit.uniformLocation("uAmbient"),
                   lit.uniformLocation("uDiffuse"),
                   lit.uniformLocation("uEmission"),
                   lit.uniformLocation("uSpecular")};
        setMatrix(lit, "uProjection", projection);
    } else {
        QOpenGLShaderProgram& id = m_shaders->id();
        m_solid = {&id};
        m_solid.mvp = id.uniformLocation("uMvp");
        m_solid.id = id.uniformLocation("uId");
    }

    auto drawItem = [&](std::size_t i) {
        const scene::DrawItem& item = items[i];
        // The id comes from the place in the list and not from the order of drawing, so the
        // reordering below does not disturb what PickPass reads back.
        const glm::vec4 id = PickPass::idColour(i);
        const glm::mat4 modelView = view * item.matrix;
        switch (item.object->kind()) {
        case scene::ObjectKind::FreeForm:
        case scene::ObjectKind::Sphere:
            drawSolid(item, modelView, projection, pass, id);
            break;
        case scene::ObjectKind::Lines:
        case scene::ObjectKind::DummyCube:
            // The quads of a line face either way, as its direction on screen goes.
            glDisable(GL_CULL_FACE);
            drawLines(item, projection * modelView, width, height, pass, id);
            glEnable(GL_CULL_FACE);
            break;
        default:
            break;
        }
    };
    // A part set to blend but with alpha 1 covers what is behind it exactly like
    // an opaque one, so it is drawn with them and writes depth. Only the parts
    // really faded wait for the blended pass, and then show whatever lies
    // inside them.
    auto faded = [&](const scene::DrawItem& item) {
        // In the id pass nothing counts as faded: blending would mix two ids into the number of a
        // third item. A part with alpha 0.5 is thus drawn solid there and can be picked.
        return pass == Pass::Colour && item.transparent && item.object->material().diffuse.a < 1.0f;
    };
    // Solid parts near to far where the list knows their distance (parts set to
    // blend come far to near, so backwards), then the rest in tree order: the
    // near ones fill the depth buffer first and hide the far ones' fragments
    // before they are shaded. Software renderers feel the difference.
    for (std::size_t i = items.size(); i-- > 0;)
        if (items[i].transparent && !faded(items[i]))
            drawItem(i);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!items[i].transparent)
            drawItem(i);
    // Faded parts far to near (the list's order). They test depth against the
    // rest but write none, so a faded part never hides what lies behind it, not
    // even another faded part drawn after it.
    glEnable(GL_BLEND);
    // Colour is mixed by the part's alpha: red 1.0 at alpha 0.25 over red 0.2 gives 0.25 + 0.15 =
    // 0.4. The framebuffer's own alpha is kept, so it stays at the 1 that draw() cleared it to.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (faded(items[i]))
            drawItem(i);
    glDisable(GL_BLEND);
    // glClear skips the depth buffer while depth writes are off, so they are switched on again
    // here.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
    m_usedProgram = 0;
}

// Draws a sphere or a free form with the program chosen in drawItems(). Exactly one of `single`
// and `meshes` is set by the time of drawing.
void SceneRenderer::drawSolid(const scene::DrawItem& item, const glm::mat4& modelView,
                              const glm::mat4& projection, Pass pass, const glm::vec4& idColour) {
    const GpuMesh* single = nullptr;
    const std::vector<GpuMesh>* meshes = nullptr;
    glm::mat4 mv = modelView;
    if (item.object->kind() == scene::ObjectKind::Sphere) {
        const float r = static_cast<const scene::Sphere*>(item.object)->radius();
        // The shared unit sphere is scaled to the radius, so no sphere needs a mesh of its own.
        mv = glm::scale(modelView, glm::vec3(r));
        single = &m_unitSphere;
    } else {
        // The cache uploads here, in the middle of the pass, when the form's mesh has changed. A
        // form without meshes is neither drawn nor found by picking.
        meshes = &m_meshes.meshesOf(*static_cast<const scene::FreeForm*>(item.object));
        if (meshes->empty())
            return;
    }

    use(*m_solid.program);
    if (pass == Pass::Colour) {
        const scene::Material& m = item.object->material();
        glUniformMatrix4fv(m_solid.modelView, 1, GL_FALSE, glm::value_ptr(mv));
        // The inverse transpose keeps normals at right angles to the surface under uneven scaling:
        // with scale (2, 1, 1), the normal (1, 1, 0) becomes (0.5, 1, 0). It does not keep their
        // length.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(mv)));
        glUniformMatrix3fv(m_solid.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4fv(m_solid.ambient, 1, glm::value_ptr(m.ambient));
        glUniform4fv(m_solid.diffuse, 1, glm::value_ptr(m.diffuse));
        glUniform4fv(m_solid.emission, 1, glm::value_ptr(m.emission));
        glUniform4fv(m_solid.specular, 1, glm::value_ptr(m.specular));
    } else {
        glUniformMatrix4fv(m_solid.mvp, 1, GL_FALSE, glm::value_ptr(projection * mv));
        glUniform4fv(m_solid.id, 1, glm::value_ptr(idColour));
    }

    if (single)
        drawMesh(*single);
    else
        for (const GpuMesh& mesh : *meshes)
            drawMesh(mesh);
}

// Draws the axes of a dummy cube from the fixed buffer, or a chain of nodes from a buffer refilled
// on each call.
void SceneRenderer::drawLines(const scene::DrawItem& item, const glm::mat4& mvp, int width,
                              int height, Pass pass, const glm::vec4& idColour) {
    QOpenGLShaderProgram& p = m_shaders->line();
    use(p);
    setMatrix(p, "uMvp", mvp);
    p.setUniformValue("uViewport", static_cast<float>(width), static_cast<float>(height));
    p.setUniformValue("uUseIdColour", pass == Pass::Ids);
    setVec4(p, "uIdColour", idColour);

    if (item.object->kind() == scene::ObjectKind::DummyCube) {
        p.setUniformValue("uWidth", 1.0f);
        // While picking, the axes are drawn without gaps, so a click between two dashes still hits
        // them.
        p.setUniformValue("uStipple", pass == Pass::Ids ? kSolidStipple : kAxisStipple);
        glBindVertexArray(m_axesVao);
        glDrawArrays(GL_LINES, 0, 12);
    } else {
        const auto& lines = *static_cast<const scene::Lines*>(item.object);
        const auto& nodes = lines.nodes();
        // A single node makes no segment, and with none at all the size minus one below would wrap
        // round to a huge number.
        if (nodes.size() < 2)
            return;
        const glm::vec4 c = lines.lineColor();
        // Each segment gets its own two vertices, so inner nodes appear twice: 4 nodes make 3
        // segments and 6 vertices.
        std::vector<LineVertex> vertices;
        vertices.reserve(2 * (nodes.size() - 1));
        for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
            for (const glm::vec4& n : {nodes[i], nodes[i + 1]})
                vertices.push_back({n.x, n.y, n.z, c.r, c.g, c.b, 1.0f});
        // Widths below 1 are raised to 1.
        p.setUniformValue("uWidth", std::max(lines.lineWidth(), 1.0f));
        p.setUniformValue("uStipple", kSolidStipple);
        glBindVertexArray(m_lineVao);
        glBindBuffer(GL_ARRAY_BUFFER, m_lineVbo);
        // The whole store is replaced for each item, so one buffer can serve all the lines of a
        // frame whatever their length.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(LineVertex)),
                     vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size()));
    }
}

// Uses the same matrices and list as draw(), so for an unchanged scene, camera and size, (x, y)
// means the pixel that draw() filled. Empty when nothing is there, the size is not positive or
// initialize() has not succeeded.
std::optional<PickHit> SceneRenderer::pick(const scene::SceneObject& root,
                                           const scene::Camera& camera, int width, int height,
                                           int x, int y) {
    if (!m_initialized || width <= 0 || height <= 0)
        return std::nullopt;
    const glm::mat4 projection = camera.projection(width, height).matrix;
    const glm::mat4 view = camera.viewMatrix();
    const scene::DrawList list = buildDrawList(root, glm::vec3(camera.absolutePosition()));
    // The callback numbers the very list handed to pick(), so an id read back leads to the right
    // item. It runs before pick() returns, so capturing the locals by reference is sound.
    return m_pickPass.pick(list.items, width, height, x, y, [&] {
        drawItems(list.items, view, projection, width, height, nullptr, Pass::Ids);
    });
}

} // namespace render
