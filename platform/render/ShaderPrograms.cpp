/*
 * Compiles and links the renderer's shader programs on demand and caches them per OpenGL share
 * group. forCurrentGroup() finds or makes the group's set, and lit(), id() and line() each fill an
 * empty slot through buildProgram() and hand out a reference that the set still owns. A context of
 * the group has to be current for these calls.
 */
#include "platform/render/ShaderPrograms.h"

#include "platform/render/ShaderSources.h"

#include <QOpenGLContext>
#include <QOpenGLShaderProgram>

#include <stdexcept>
#include <string>
#include <unordered_map>

namespace render {

namespace {

struct Sources {
    std::string vertex;
    std::string geometry; // empty: none
    std::string fragment;
};

std::unique_ptr<QOpenGLShaderProgram> buildProgram(const Sources& sources, const char* name) {
    auto program = std::make_unique<QOpenGLShaderProgram>();
    bool ok = program->addShaderFromSourceCode(QOpenGLShader::Vertex, sources.vertex.c_str());
    if (ok && !sources.geometry.empty())
        ok = program->addShaderFromSourceCode(QOpenGLShader::Geometry, sources.geometry.c_str());
    ok = ok && program->addShaderFromSourceCode(QOpenGLShader::Fragment, sources.fragment.c_str());
    ok = ok && program->link();
    // The chain stops at the first failing step, so log() still holds that step's message.
    if (!ok)
        throw std::runtime_error(std::string("Cannot build the ") + name +
                                 " shader: " + program->log().toStdString());
    return program;
}

} // namespace

std::shared_ptr<ShaderPrograms> ShaderPrograms::forCurrentGroup() {
    static std::unordered_map<const QOpenGLContextGroup*, std::weak_ptr<ShaderPrograms>> byGroup;
    // Weak entries do not keep a set alive: once the last holder lets go, lock() yields null and a
    // fresh set replaces the expired one.
    std::weak_ptr<ShaderPrograms>& cached = byGroup[QOpenGLContextGroup::currentContextGroup()];
    if (auto programs = cached.lock())
        return programs;
    auto programs = std::make_shared<ShaderPrograms>();
    cached = programs;
    return programs;
}

// One slot per count from 0 to kMaxLights, hence nine slots for eight lights.
ShaderPrograms::ShaderPrograms() : m_lit(kMaxLights + 1) {}

ShaderPrograms::~ShaderPrograms() = default;

QOpenGLShaderProgram& ShaderPrograms::lit(int lightCount) {
    // at() throws std::out_of_range for 9, and for -1, which the cast turns into a huge index.
    auto& program = m_lit.at(static_cast<std::size_t>(lightCount));
    if (!program)
        program = buildProgram({litVertexSource(lightCount), {}, litFragmentSource(lightCount)},
                               "lighting");
    return *program;
}

QOpenGLShaderProgram& ShaderPrograms::id() {
    // A throw in buildProgram() leaves the slot null, so the next call tries again.
    if (!m_id)
        m_id = buildProgram({shaderSource("id.vert"), {}, shaderSource("id.frag")}, "picking");
    return *m_id;
}

QOpenGLShaderProgram& ShaderPrograms::line() {
    if (!m_line)
        m_line = buildProgram(
            {shaderSource("line.vert"), shaderSource("line.geom"), shaderSource("line.frag")},
            "line");
    return *m_line;
}

} // namespace render
