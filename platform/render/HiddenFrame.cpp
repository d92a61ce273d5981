/*
 * Draws a viewer's waiting frame in the shared context, on an offscreen surface used by all hidden
 * frames, while each viewer keeps its own renderer and framebuffer. bind() creates that state on
 * first use and draws at most once per pending frame; unbind() follows it. When the viewer has a
 * context of its own, retire() ends the state and may pass its meshes on. OpenGL objects are made
 * and released only with the shared context current, so makeCurrent() comes first on each path.
 */
#include "platform/render/HiddenFrame.h"

#include "platform/render/Errors.h"
#include "platform/render/SharedContext.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

namespace render {

namespace {

// The shared context on a surface of its own, for the frames drawn before a
// viewer has made its context.
class PreparationContext {
public:
    // Null until the application object exists, since the surface needs the window system.
    static PreparationContext* instance() {
        if (!s_made && QCoreApplication::instance()) {
            s_made = new PreparationContext;
            // Freed while the window system is still there, after every viewer.
            qAddPostRoutine([] {
                delete s_made;
                s_made = nullptr;
            });
        }
        return s_made;
    }

    bool makeCurrent() {
        QOpenGLContext* shared = sharedContext();
        if (!shared)
            return false;
        // The surface takes the shared context's format, as a context can only be made current on
        // a compatible surface. Later calls reuse it.
        if (!m_surface.isValid()) {
            m_surface.setFormat(shared->format());
            m_surface.create();
        }
        return m_surface.isValid() && shared->makeCurrent(&m_surface);
    }
    void doneCurrent() {
        if (QOpenGLContext* shared = sharedContext())
            shared->doneCurrent();
    }

private:
    static inline PreparationContext* s_made = nullptr;
    QOffscreenSurface m_surface;
};

} // namespace

// A viewer's state in the preparation context.
struct HiddenFrame::State {
    SceneRenderer renderer;
    std::unique_ptr<QOpenGLFramebufferObject> framebuffer;

    bool makeCurrent() {
        PreparationContext* preparation = PreparationContext::instance();
        if (!preparation || !preparation->makeCurrent())
            return false;
        // Other viewers draw in the same context and leave their own framebuffer bound, so it is
        // bound anew each time.
        if (framebuffer)
            framebuffer->bind();
        return true;
    }
    void doneCurrent() {
        if (PreparationContext* preparation = PreparationContext::instance())
            preparation->doneCurrent();
    }
    // Needs the shared context current.
    void release() {
        renderer.release();
        framebuffer.reset();
    }
};

HiddenFrame::HiddenFrame() = default;

HiddenFrame::~HiddenFrame() {
    release();
}

SceneRenderer* HiddenFrame::bind(QSize size, const std::function<void(SceneRenderer&)>& draw) {
    if (!m_state) {
        auto state = std::make_unique<State>();
        // The state is not stored yet, so a later bind() tries again, and the frame is still
        // pending.
        if (!state->makeCurrent())
            return nullptr;
        // An exception is reported and the state kept, so initialize() runs once per state.
        runGuarded([&] { state->renderer.initialize(); });
        m_state = std::move(state);
    } else if (!m_state->makeCurrent()) {
        return nullptr;
    }
    if (takePending()) {
        // The framebuffer is replaced only when the size differs from the last frame drawn.
        if (!m_state->framebuffer || m_state->framebuffer->size() != size) {
            m_state->framebuffer = std::make_unique<QOpenGLFramebufferObject>(
                size, QOpenGLFramebufferObject::CombinedDepthStencil);
        }
        m_state->framebuffer->bind();
        draw(m_state->renderer);
    }
    return &m_state->renderer;
}

void HiddenFrame::unbind() {
    if (m_state)
        m_state->doneCurrent();
}

std::unique_ptr<SceneRenderer::MeshBuffers> HiddenFrame::retire(QOpenGLContext* viewerContext,
                                                                bool keepMeshes) {
    // Moved out first, so isPrepared() is false however this ends and a second call returns null.
    std::unique_ptr<State> state = std::move(m_state);
    if (!state)
        return nullptr;
    // Added before the renderer goes: after 5 uploads meshUploads() gives 0 + 5 now and 5 + 0
    // later.
    m_retiredUploads += state->renderer.meshUploads();
    const bool sharing = QOpenGLContext::areSharing(sharedContext(), viewerContext);
    if (!state->makeCurrent())
        return nullptr;
    std::unique_ptr<SceneRenderer::MeshBuffers> meshes;
    // Taken before release(), which would free them. Buffer names mean nothing in a context that
    // does not share.
    if (sharing && keepMeshes)
        meshes = state->renderer.takeMeshes();
    state->release();
    return meshes;
}

void HiddenFrame::release() {
    if (m_state && m_state->makeCurrent()) {
        m_state->release();
        m_state->doneCurrent();
    }
    // Dropped even when the context could not be made current; a later bind() starts afresh.
    m_state.reset();
}

std::uint64_t HiddenFrame::meshUploads() const {
    return m_retiredUploads + (m_state ? m_state->renderer.meshUploads() : 0);
}

} // namespace render
