#include "platform/render/SceneRenderer.h"

#include "platform/scene/Camera.h"
#include "platform/scene/DrawList.h"
#include "platform/scene/DummyCube.h"
#include "platform/scene/FreeForm.h"
#include "platform/scene/LightSource.h"
#include "platform/scene/Lines.h"
#include "platform/scene/Sphere.h"

#include <QOpenGLContext>
#include <QOpenGLShaderProgram>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace render {

namespace {

constexpr int kMaxLights = 8;
constexpr glm::vec3 kGlobalAmbient{0.2f, 0.2f, 0.2f};
// Axes reach this far each way from the dummy cube's origin.
constexpr float kAxisReach = 10000000.0f;
// 16-bit stipple of the axes, least significant bit first along the line.
constexpr int kAxisStipple = 0xCCCC;
constexpr int kSolidStipple = 0xFFFF;
constexpr int kSphereSlices = 24;
constexpr int kSphereStacks = 16;

// The fixed-function lighting formula (eye-space point lights, global ambient,
// front material, colour clamped), evaluated per fragment: Mesa's software
// renderer runs vertex shaders on one thread but fragments on all, and a large
// part has several vertices per covered pixel. The light count is compiled in
// (LIGHTS), so the loop unrolls.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModelView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
out vec3 vEye;
out vec3 vNormal;
void main() {
    vec4 eye = uModelView * vec4(aPosition, 1.0);
    vEye = eye.xyz;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uProjection * eye;
}
)";

const char* const kLitFragment = R"(
in vec3 vEye;
in vec3 vNormal;
uniform vec4 uAmbient;
uniform vec4 uDiffuse;
uniform vec4 uEmission;
uniform vec4 uSpecular;
uniform vec3 uGlobalAmbient;
#if LIGHTS > 0
uniform vec4 uLightPosition[LIGHTS];
uniform vec3 uLightAmbient[LIGHTS];
uniform vec3 uLightDiffuse[LIGHTS];
uniform vec3 uLightSpecular[LIGHTS];
uniform vec3 uLightAttenuation[LIGHTS];
#endif
out vec4 fragColour;
void main() {
    float nl = length(vNormal);
    vec3 n = nl > 0.0 ? vNormal / nl : vec3(0.0, 0.0, 1.0);
    vec3 c = uEmission.rgb + uGlobalAmbient * uAmbient.rgb;
#if LIGHTS > 0
    for (int i = 0; i < LIGHTS; ++i) {
        vec3 toLight = uLightPosition[i].xyz - vEye * uLightPosition[i].w;
        float dist = length(toLight);
        vec3 l = dist > 0.0 ? toLight / dist : vec3(0.0, 0.0, 1.0);
        float attenuation = 1.0;
        if (uLightPosition[i].w != 0.0)
            attenuation = 1.0 / max(dot(uLightAttenuation[i], vec3(1.0, dist, dist * dist)), 1e-20);
        float diffuse = max(dot(n, l), 0.0);
        vec3 term = uLightAmbient[i] * uAmbient.rgb + diffuse * uLightDiffuse[i] * uDiffuse.rgb;
        if (diffuse > 0.0)
            term += uLightSpecular[i] * uSpecular.rgb; // shininess 0: the full specular colour
        c += attenuation * term;
    }
#endif
    fragColour = vec4(clamp(c, 0.0, 1.0), uDiffuse.a);
}
)";

const char* const kIdVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPosition, 1.0); }
)";

const char* const kIdFragment = R"(#version 330 core
uniform vec4 uId;
out vec4 fragColour;
void main() { fragColour = uId; }
)";

const char* const kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColour;
uniform mat4 uMvp;
uniform bool uUseIdColour;
uniform vec4 uIdColour;
out vec4 gColour;
void main() {
    gl_Position = uMvp * vec4(aPosition, 1.0);
    gColour = uUseIdColour ? uIdColour : aColour;
}
)";

// Core profile only promises 1-pixel lines, so every segment becomes a quad of
// the wanted width in screen space. The segment is cut at the near plane first:
// the axes reach far behind the camera. fAlong is the pixel distance from the
// segment's (visible) start, which the stipple pattern is laid along.
const char* const kLineGeometry = R"(#version 330 core
layout(lines) in;
layout(triangle_strip, max_vertices = 4) out;
in vec4 gColour[];
uniform vec2 uViewport;
uniform float uWidth;
out vec4 fColour;
noperspective out float fAlong;
void main() {
    vec4 a = gl_in[0].gl_Position;
    vec4 b = gl_in[1].gl_Position;
    float da = a.z + a.w;
    float db = b.z + b.w;
    if (da < 0.0 && db < 0.0)
        return;
    if (da < 0.0)
        a = mix(a, b, da / (da - db));
    else if (db < 0.0)
        b = mix(a, b, da / (da - db));
    vec2 halfViewport = 0.5 * uViewport;
    vec2 sa = a.xy / a.w * halfViewport;
    vec2 sb = b.xy / b.w * halfViewport;
    vec2 d = sb - sa;
    float len = length(d);
    vec2 dir = len > 1e-6 ? d / len : vec2(1.0, 0.0);
    vec2 side = vec2(-dir.y, dir.x) * (0.5 * uWidth) / halfViewport;
    fColour = gColour[0];
    fAlong = 0.0;
    gl_Position = vec4(a.xy - side * a.w, a.z, a.w);
    EmitVertex();
    fColour = gColour[0];
    fAlong = 0.0;
    gl_Position = vec4(a.xy + side * a.w, a.z, a.w);
    EmitVertex();
    fColour = gColour[1];
    fAlong = len;
    gl_Position = vec4(b.xy - side * b.w, b.z, b.w);
    EmitVertex();
    fColour = gColour[1];
    fAlong = len;
    gl_Position = vec4(b.xy + side * b.w, b.z, b.w);
    EmitVertex();
    EndPrimitive();
}
)";

const char* const kLineFragment = R"(#version 330 core
in vec4 fColour;
noperspective in float fAlong;
uniform int uStipple;
out vec4 fragColour;
void main() {
    int bit = int(floor(fAlong)) & 15;
    if (((uStipple >> bit) & 1) == 0)
        discard;
    fragColour = fColour;
}
)";

std::string litHeader(int lightCount) {
    return "#version 330 core\n#define LIGHTS " + std::to_string(lightCount) + "\n";
}

std::unique_ptr<QOpenGLShaderProgram> buildProgram(const char* vertex, const char* geometry,
                                                   const char* fragment, const char* name) {
    auto program = std::make_unique<QOpenGLShaderProgram>();
    bool ok = program->addShaderFromSourceCode(QOpenGLShader::Vertex, vertex);
    if (ok && geometry)
        ok = program->addShaderFromSourceCode(QOpenGLShader::Geometry, geometry);
    ok = ok && program->addShaderFromSourceCode(QOpenGLShader::Fragment, fragment);
    ok = ok && program->link();
    if (!ok)
        throw std::runtime_error(std::string("Cannot build the ") + name +
                                 " shader: " + program->log().toStdString());
    return program;
}

void setMatrix(QOpenGLShaderProgram& p, const char* name, const glm::mat4& m) {
    p.setUniformValue(p.uniformLocation(name), QMatrix4x4(glm::value_ptr(m)).transposed());
}

void setVec4(QOpenGLShaderProgram& p, const char* name, const glm::vec4& v) {
    p.setUniformValue(name, v.r, v.g, v.b, v.a);
}

// An object id as an RGB colour; 0 is "nothing".
glm::vec4 idColour(std::size_t id) {
    return glm::vec4(static_cast<float>(id & 0xFF) / 255.0f,
                     static_cast<float>((id >> 8) & 0xFF) / 255.0f,
                     static_cast<float>((id >> 16) & 0xFF) / 255.0f, 1.0f);
}

// A unit sphere with smooth normals, counter-clockwise seen from outside, as
// position/normal pairs laid out like a mesh buffer.
void unitSphere(std::vector<float>& positions, std::vector<float>& normals) {
    auto point = [](int slice, int stack) {
        const double theta = 2.0 * std::numbers::pi * slice / kSphereSlices;
        const double phi = std::numbers::pi * stack / kSphereStacks; // 0 at +Y
        return glm::vec3(static_cast<float>(std::sin(phi) * std::cos(theta)),
                         static_cast<float>(std::cos(phi)),
                         static_cast<float>(-std::sin(phi) * std::sin(theta)));
    };
    auto add = [&](const glm::vec3& p) {
        positions.insert(positions.end(), {p.x, p.y, p.z});
        normals.insert(normals.end(), {p.x, p.y, p.z});
    };
    for (int stack = 0; stack < kSphereStacks; ++stack) {
        for (int slice = 0; slice < kSphereSlices; ++slice) {
            const glm::vec3 a = point(slice, stack), b = point(slice, stack + 1);
            const glm::vec3 c = point(slice + 1, stack + 1), d = point(slice + 1, stack);
            if (stack != 0) {
                add(a);
                add(b);
                add(d);
            }
            if (stack != kSphereStacks - 1) {
                add(d);
                add(b);
                add(c);
            }
        }
    }
}

struct LineVertex {
    float x, y, z;
    float r, g, b, a;
};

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

std::string litVertexSource(int lightCount) { return litHeader(lightCount) + kLitVertex; }
std::string litFragmentSource(int lightCount) { return litHeader(lightCount) + kLitFragment; }

struct SceneRenderer::Shaders {
    std::vector<std::unique_ptr<QOpenGLShaderProgram>> lit{kMaxLights + 1}; // by light count
    std::unique_ptr<QOpenGLShaderProgram> id;
    std::unique_ptr<QOpenGLShaderProgram> line;
};

namespace {

// The shader set of the current context's share group; each program is built
// when first used.
// Held by the renderers, so the last one released frees the programs with a
// context of the group current.
std::shared_ptr<SceneRenderer::Shaders> groupShaders() {
    static std::unordered_map<const QOpenGLContextGroup*, std::weak_ptr<SceneRenderer::Shaders>>
        byGroup;
    std::weak_ptr<SceneRenderer::Shaders>& cached = byGroup[QOpenGLContextGroup::currentContextGroup()];
    if (auto shaders = cached.lock())
        return shaders;
    auto shaders = std::make_shared<SceneRenderer::Shaders>();
    cached = shaders;
    return shaders;
}

} // namespace

struct SceneRenderer::Lights {
    int count = 0;
    std::array<glm::vec4, kMaxLights> position{};
    std::array<glm::vec3, kMaxLights> ambient{};
    std::array<glm::vec3, kMaxLights> diffuse{};
    std::array<glm::vec3, kMaxLights> specular{};
    std::array<glm::vec3, kMaxLights> attenuation{};
};

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::initialize() {
    if (m_initialized)
        return;
    if (!initializeOpenGLFunctions())
        throw std::runtime_error("OpenGL 3.3 core functions are not available");
    m_shaders = groupShaders();
    litProgram(1); // the windows' one light: fail early if it cannot be built

    glGenVertexArrays(1, &m_meshVao);
    glBindVertexArray(m_meshVao);
    glEnableVertexAttribArray(0);
    glBindVertexArray(0);
    std::vector<float> positions, normals;
    unitSphere(positions, normals);
    const std::optional<GpuMesh> sphere =
        upload(positions.data(), normals.data(), positions.size() / 3);
    if (!sphere)
        throw std::runtime_error("Cannot store the sphere's mesh in the graphics memory");
    m_unitSphere = *sphere;

    const auto axes = axesVertices();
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
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_initialized = true;
}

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
    if (m_pickFbo) {
        glDeleteFramebuffers(1, &m_pickFbo);
        const GLuint renderbuffers[] = {m_pickColour, m_pickDepth};
        glDeleteRenderbuffers(2, renderbuffers);
        m_pickFbo = m_pickColour = m_pickDepth = 0;
    }
    m_lit = nullptr;
    m_shaders.reset();
    m_initialized = false;
}

std::optional<SceneRenderer::GpuMesh> SceneRenderer::upload(const float* vertices,
                                                            const float* normals,
                                                            std::size_t vertexCount) {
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
    while (glGetError() != GL_NO_ERROR) {
        // Earlier errors are not this upload's.
    }
    glGenBuffers(1, &mesh.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    // Positions then normals, each straight from the mesh's own array. A
    // buffer the driver could not allocate stays empty, and drawing from it
    // would read past its end.
    glBufferData(GL_ARRAY_BUFFER, normals ? 2 * bytes : bytes, nullptr, GL_STATIC_DRAW);
    bool stored = glGetError() == GL_NO_ERROR;
    if (stored) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices);
        if (normals)
            glBufferSubData(GL_ARRAY_BUFFER, bytes, bytes, normals);
        stored = glGetError() == GL_NO_ERROR;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (!stored) {
        glDeleteBuffers(1, &mesh.vbo);
        return std::nullopt;
    }
    return mesh;
}

void SceneRenderer::drawMesh(const GpuMesh& mesh) {
    glBindVertexArray(m_meshVao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    if (mesh.hasNormals) {
        glEnableVertexAttribArray(1);
        const auto offset = static_cast<std::uintptr_t>(mesh.vertexCount) * 3 * sizeof(float);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<const void*>(offset));
    } else {
        // A zero normal: the shader lights it as if it faced the viewer.
        glDisableVertexAttribArray(1);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDrawArrays(GL_TRIANGLES, 0, mesh.vertexCount);
}

void SceneRenderer::freeBuffers(FreeFormBuffers& buffers) {
    for (GpuMesh& m : buffers.meshes)
        glDeleteBuffers(1, &m.vbo);
    buffers.meshes.clear();
}

std::unique_ptr<SceneRenderer::MeshBuffers> SceneRenderer::takeMeshes() {
    auto taken = std::make_unique<MeshBuffers>();
    taken->meshes.swap(m_meshes);
    return taken;
}

void SceneRenderer::adoptMeshes(std::unique_ptr<MeshBuffers> meshes) {
    dropMeshes();
    if (meshes)
        m_meshes.swap(meshes->meshes);
}

void SceneRenderer::dropMeshes() {
    for (auto& [form, buffers] : m_meshes)
        freeBuffers(buffers);
    m_meshes.clear();
}

const SceneRenderer::FreeFormBuffers& SceneRenderer::buffersFor(const scene::FreeForm& form) {
    FreeFormBuffers& buffers = m_meshes[&form];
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
            buffers.meshes[drawable].vertexCount != static_cast<GLsizei>(m->vertices.size() / 3 * 3))
            current = false;
        ++drawable;
    }
    if (buffers.refused && buffers.version == form.meshVersion())
        return buffers; // not drawn, and told once
    if (current && drawable == buffers.meshes.size())
        return buffers;

    freeBuffers(buffers);
    buffers.version = form.meshVersion();
    buffers.refused = false;
    for (const auto& m : meshes) {
        const std::size_t count = m->vertices.size() / 3 * 3;
        if (count == 0)
            continue;
        const float* normals =
            m->normals.size() >= count ? glm::value_ptr(m->normals.front()) : nullptr;
        std::optional<GpuMesh> gpu = upload(glm::value_ptr(m->vertices.front()), normals, count);
        if (!gpu) {
            // Half a part would mislead: none of it is drawn.
            freeBuffers(buffers);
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
        ++m_meshUploads;
    }
    return buffers;
}

std::vector<std::string> SceneRenderer::takeUploadFailures() {
    return std::exchange(m_uploadFailures, {});
}

QOpenGLShaderProgram& SceneRenderer::litProgram(int lightCount) {
    auto& program = m_shaders->lit.at(static_cast<std::size_t>(lightCount));
    if (!program)
        program = buildProgram(litVertexSource(lightCount).c_str(), nullptr,
                               litFragmentSource(lightCount).c_str(), "lighting");
    return *program;
}

QOpenGLShaderProgram& SceneRenderer::idProgram() {
    if (!m_shaders->id)
        m_shaders->id = buildProgram(kIdVertex, nullptr, kIdFragment, "picking");
    return *m_shaders->id;
}

QOpenGLShaderProgram& SceneRenderer::lineProgram() {
    if (!m_shaders->line)
        m_shaders->line = buildProgram(kLineVertex, kLineGeometry, kLineFragment, "line");
    return *m_shaders->line;
}

void SceneRenderer::setLights(QOpenGLShaderProgram& p, const Lights& lights) {
    p.bind();
    p.setUniformValue("uGlobalAmbient", kGlobalAmbient.r, kGlobalAmbient.g, kGlobalAmbient.b);
    if (lights.count == 0)
        return;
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

void SceneRenderer::draw(const scene::SceneObject* root, const scene::Camera* camera, int width,
                         int height, const glm::vec4& background) {
    glViewport(0, 0, width, height);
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
        if (lights.count == kMaxLights)
            break;
        const auto i = static_cast<std::size_t>(lights.count++);
        lights.position[i] = view * light->absoluteMatrix()[3];
        lights.ambient[i] = glm::vec3(light->ambient());
        lights.diffuse[i] = glm::vec3(light->diffuse());
        lights.specular[i] = glm::vec3(light->specular());
        lights.attenuation[i] = glm::vec3(light->constAttenuation(), light->linearAttenuation(),
                                          light->quadraticAttenuation());
    }

    drawItems(list.items, view, projection, width, height, &lights, Pass::Colour);
}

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
    if (pass == Pass::Colour) {
        m_lit = &litProgram(lights->count);
        setLights(*m_lit, *lights);
    }

    auto drawItem = [&](std::size_t i) {
        const scene::DrawItem& item = items[i];
        const glm::vec4 id = idColour(i + 1);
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
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (faded(items[i]))
            drawItem(i);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
}

void SceneRenderer::drawSolid(const scene::DrawItem& item, const glm::mat4& modelView,
                              const glm::mat4& projection, Pass pass, const glm::vec4& idColour) {
    const GpuMesh* single = nullptr;
    const std::vector<GpuMesh>* meshes = nullptr;
    glm::mat4 mv = modelView;
    if (item.object->kind() == scene::ObjectKind::Sphere) {
        const float r = static_cast<const scene::Sphere*>(item.object)->radius();
        mv = glm::scale(modelView, glm::vec3(r));
        single = &m_unitSphere;
    } else {
        meshes = &buffersFor(*static_cast<const scene::FreeForm*>(item.object)).meshes;
        if (meshes->empty())
            return;
    }

    if (pass == Pass::Colour) {
        QOpenGLShaderProgram& p = *m_lit;
        p.bind();
        const scene::Material& m = item.object->material();
        setMatrix(p, "uModelView", mv);
        setMatrix(p, "uProjection", projection);
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(mv)));
        glUniformMatrix3fv(p.uniformLocation("uNormalMatrix"), 1, GL_FALSE,
                           glm::value_ptr(normalMatrix));
        setVec4(p, "uAmbient", m.ambient);
        setVec4(p, "uDiffuse", m.diffuse);
        setVec4(p, "uEmission", m.emission);
        setVec4(p, "uSpecular", m.specular);
    } else {
        QOpenGLShaderProgram& p = idProgram();
        p.bind();
        setMatrix(p, "uMvp", projection * mv);
        setVec4(p, "uId", idColour);
    }

    if (single)
        drawMesh(*single);
    else
        for (const GpuMesh& mesh : *meshes)
            drawMesh(mesh);
}

void SceneRenderer::drawLines(const scene::DrawItem& item, const glm::mat4& mvp, int width,
                              int height, Pass pass, const glm::vec4& idColour) {
    QOpenGLShaderProgram& p = lineProgram();
    p.bind();
    setMatrix(p, "uMvp", mvp);
    p.setUniformValue("uViewport", static_cast<float>(width), static_cast<float>(height));
    p.setUniformValue("uUseIdColour", pass == Pass::Ids);
    setVec4(p, "uIdColour", idColour);

    if (item.object->kind() == scene::ObjectKind::DummyCube) {
        p.setUniformValue("uWidth", 1.0f);
        p.setUniformValue("uStipple", pass == Pass::Ids ? kSolidStipple : kAxisStipple);
        glBindVertexArray(m_axesVao);
        glDrawArrays(GL_LINES, 0, 12);
    } else {
        const auto& lines = *static_cast<const scene::Lines*>(item.object);
        const auto& nodes = lines.nodes();
        if (nodes.size() < 2)
            return;
        const glm::vec4 c = lines.lineColor();
        std::vector<LineVertex> vertices;
        vertices.reserve(2 * (nodes.size() - 1));
        for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
            for (const glm::vec4& n : {nodes[i], nodes[i + 1]})
                vertices.push_back({n.x, n.y, n.z, c.r, c.g, c.b, 1.0f});
        p.setUniformValue("uWidth", std::max(lines.lineWidth(), 1.0f));
        p.setUniformValue("uStipple", kSolidStipple);
        glBindVertexArray(m_lineVao);
        glBindBuffer(GL_ARRAY_BUFFER, m_lineVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(LineVertex)),
                     vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size()));
    }
}

std::optional<PickHit> SceneRenderer::pick(const scene::SceneObject& root,
                                           const scene::Camera& camera, int width, int height,
                                           int x, int y) {
    if (!m_initialized || width <= 0 || height <= 0)
        return std::nullopt;
    GLint previousFbo = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousFbo);
    GLint previousViewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, previousViewport);

    if (!m_pickFbo) {
        glGenFramebuffers(1, &m_pickFbo);
        glGenRenderbuffers(1, &m_pickColour);
        glGenRenderbuffers(1, &m_pickDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_pickColour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 2, 2);
        glBindRenderbuffer(GL_RENDERBUFFER, m_pickDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 2, 2);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, m_pickFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  m_pickColour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  m_pickDepth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_pickFbo);
    // The whole view shifted so that the 2 x 2 square around (x, y) covers the
    // little framebuffer: pixels x-1, x and y-1, y.
    glViewport(1 - x, 1 - y, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const glm::mat4 projection = camera.projection(width, height).matrix;
    const glm::mat4 view = camera.viewMatrix();
    const scene::DrawList list = buildDrawList(root, glm::vec3(camera.absolutePosition()));
    drawItems(list.items, view, projection, width, height, nullptr, Pass::Ids);

    std::array<unsigned char, 16> ids{};
    std::array<float, 4> depths{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, ids.data());
    glReadPixels(0, 0, 2, 2, GL_DEPTH_COMPONENT, GL_FLOAT, depths.data());

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFbo));
    glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);

    std::optional<PickHit> best;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t id = ids[4 * i] | (std::size_t(ids[4 * i + 1]) << 8) |
                               (std::size_t(ids[4 * i + 2]) << 16);
        if (id == 0 || id > list.items.size())
            continue;
        if (best && depths[i] >= best->depth)
            continue;
        const scene::DrawItem& item = list.items[id - 1];
        best = PickHit{item.object, item.proxy, item.matrix, depths[i]};
    }
    return best;
}

} // namespace render
