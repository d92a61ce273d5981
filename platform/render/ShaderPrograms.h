#pragma once

#include <memory>
#include <vector>

class QOpenGLShaderProgram;

namespace render {

// The renderer's shader programs for the current context's share group, each
// built on first use (a window may never need picking or lines). Programs are
// shared between the contexts of a group, so every viewer uses one compiled
// set: software drivers take long to compile. The building throws
// std::runtime_error when a source cannot be read or the context cannot run it.
class ShaderPrograms {
public:
    static constexpr int kMaxLights = 8;

    // Held by the renderers, so the last one released frees the programs with
    // a context of the group current.
    static std::shared_ptr<ShaderPrograms> forCurrentGroup();

    ShaderPrograms();
    ~ShaderPrograms();
    ShaderPrograms(const ShaderPrograms&) = delete;
    ShaderPrograms& operator=(const ShaderPrograms&) = delete;

    // Lighting for 0 .. kMaxLights lights.
    QOpenGLShaderProgram& lit(int lightCount);
    // Objects drawn flat in their pick id's colour.
    QOpenGLShaderProgram& id();
    // Wide, stippled lines.
    QOpenGLShaderProgram& line();

private:
    std::vector<std::unique_ptr<QOpenGLShaderProgram>> m_lit; // by light count
    std::unique_ptr<QOpenGLShaderProgram> m_id;
    std::unique_ptr<QOpenGLShaderProgram> m_line;
};

} // namespace render
