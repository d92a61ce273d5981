#pragma once

#include "platform/render/SceneRenderer.h"

#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

class QOpenGLContext;

namespace render {

// The frame a viewer renders before it makes its own context on first show
// (the windows render once at start-up, hidden). The frame is counted at once
// but drawn only when it is read, in the shared context, with which every
// viewer's context shares: a hidden window costs no OpenGL work, and the
// meshes sent to the GPU for it are handed on to the viewer's renderer.
class HiddenFrame {
public:
    HiddenFrame();
    ~HiddenFrame();
    HiddenFrame(const HiddenFrame&) = delete;
    HiddenFrame& operator=(const HiddenFrame&) = delete;

    // A frame was rendered and waits to be drawn until it is read.
    void setPending() { m_pending = true; }
    // Whether a frame was waiting; it no longer does.
    bool takePending() { return std::exchange(m_pending, false); }

    // Makes the shared context current, with the hidden frame's framebuffer
    // bound, and returns the renderer that draws there; a frame waiting is
    // drawn first, `size` pixels large, by `draw`. Null when the shared context
    // cannot be made current.
    SceneRenderer* bind(QSize size, const std::function<void(SceneRenderer&)>& draw);
    // Lets go of the shared context, if bind() took it.
    void unbind();

    // Whether bind() has made the state in the shared context.
    bool isPrepared() const { return m_state != nullptr; }
    // Frees the state in the shared context. The meshes are handed back when
    // `viewerContext` shares buffers with it and `keepMeshes` is set, else
    // freed with it. Leaves the shared context current.
    std::unique_ptr<SceneRenderer::MeshBuffers> retire(QOpenGLContext* viewerContext,
                                                       bool keepMeshes);
    // Frees the state in the shared context, meshes and all.
    void release();

    // Meshes uploaded for hidden frames, those handed on included.
    std::uint64_t meshUploads() const;

private:
    struct State;

    std::unique_ptr<State> m_state;
    std::uint64_t m_retiredUploads = 0;
    bool m_pending = false;
};

} // namespace render
