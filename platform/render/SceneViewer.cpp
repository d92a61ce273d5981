#include "platform/render/SceneViewer.h"

#include "platform/render/Errors.h"
#include "platform/render/SharedContext.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QResizeEvent>
#include <QSurfaceFormat>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace render {

void installDefaultSurfaceFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setSamples(0); // no anti-aliasing
    QSurfaceFormat::setDefaultFormat(format);
    // Contexts share through render::sharedContext(), made when first needed,
    // not by Qt::AA_ShareOpenGLContexts, which would make one inside the
    // QApplication's constructor, before anything else.
}

namespace {

QOpenGLFunctions* gl()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? context->functions() : nullptr;
}

glm::vec4 toVec4(const QColor& c)
{
    return {static_cast<float>(c.redF()), static_cast<float>(c.greenF()),
            static_cast<float>(c.blueF()), 1.0f};
}

} // namespace

// Frames read before Qt has made a viewer's own context (on first show) are
// drawn in the shared context, with which every context Qt makes for a viewer
// shares: the meshes sent to the GPU then stay there. Qt makes the widget's
// context itself, sharing with the window's so the frame can be composed; one
// forced into existence earlier would never show.
class PreparationContext {
public:
    static PreparationContext* instance()
    {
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

    bool makeCurrent()
    {
        QOpenGLContext* shared = sharedContext();
        if (!shared)
            return false;
        if (!m_surface.isValid()) {
            m_surface.setFormat(shared->format());
            m_surface.create();
        }
        return m_surface.isValid() && shared->makeCurrent(&m_surface);
    }
    void doneCurrent()
    {
        if (QOpenGLContext* shared = sharedContext())
            shared->doneCurrent();
    }

private:
    static inline PreparationContext* s_made = nullptr;
    QOffscreenSurface m_surface;
};

// A viewer's state in the preparation context, made when a frame rendered
// before the first show is read.
struct SceneViewer::Offscreen {
    SceneRenderer renderer;
    std::unique_ptr<QOpenGLFramebufferObject> framebuffer;

    bool makeCurrent()
    {
        PreparationContext* preparation = PreparationContext::instance();
        if (!preparation || !preparation->makeCurrent())
            return false;
        if (framebuffer)
            framebuffer->bind();
        return true;
    }
    void doneCurrent()
    {
        if (PreparationContext* preparation = PreparationContext::instance())
            preparation->doneCurrent();
    }
    QOpenGLContext* context() { return sharedContext(); }
};

SceneViewer::SceneViewer(QWidget* parent) : QOpenGLWidget(parent)
{
    // Mouse moves are reported with no button held too: the windows keep the
    // last position for the click.
    setMouseTracking(true);
    // Each frame is cleared before it is drawn; keeping the last one in the
    // framebuffer until then lets recording read it back as late as that.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
}

SceneViewer::~SceneViewer()
{
    // The scene is left alone: its owner may already have destroyed it. Its
    // change handler only holds a guarded pointer to this viewer.
    if (m_offscreen && m_offscreen->makeCurrent()) {
        m_offscreen->renderer.release();
        m_offscreen->framebuffer.reset();
        m_offscreen->doneCurrent();
    }
    m_offscreen.reset();
    releaseGl();
    // QOpenGLWidget destroys its context after this object is gone.
    if (context())
        disconnect(context(), nullptr, this, nullptr);
}

void SceneViewer::setScene(scene::Scene* scene)
{
    if (scene == m_scene)
        return;
    if (m_scene)
        m_scene->setChangeHandler({});
    m_scene = scene;
    m_dropMeshes = true;
    if (m_scene) {
        m_scene->setChangeHandler([viewer = QPointer<SceneViewer>(this)] {
            if (viewer)
                viewer->update();
        });
    }
    update();
}

void SceneViewer::setCamera(scene::Camera* camera)
{
    m_camera = camera;
    update();
}

void SceneViewer::setBackgroundColor(const QColor& colour)
{
    m_background = colour;
    update();
}

std::uint64_t SceneViewer::meshUploads() const
{
    return m_retiredUploads + m_renderer.meshUploads() +
           (m_offscreen ? m_offscreen->renderer.meshUploads() : 0);
}

QSize SceneViewer::framebufferSize() const
{
    const qreal ratio = devicePixelRatioF();
    return {static_cast<int>(std::lround(width() * ratio)),
            static_cast<int>(std::lround(height() * ratio))};
}

void SceneViewer::initializeGL()
{
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &SceneViewer::releaseGl,
            Qt::UniqueConnection);
    runGuarded([this] { m_renderer.initialize(); });
    if (m_offscreen)
        retireOffscreen();
}

void SceneViewer::retireOffscreen()
{
    std::unique_ptr<Offscreen> offscreen = std::move(m_offscreen);
    m_retiredUploads += offscreen->renderer.meshUploads();
    const bool sharing = QOpenGLContext::areSharing(offscreen->context(), context());
    if (offscreen->makeCurrent()) {
        if (sharing && m_renderer.isInitialized() && !m_dropMeshes) {
            auto meshes = offscreen->renderer.takeMeshes();
            offscreen->renderer.release();
            offscreen->framebuffer.reset();
            makeCurrent();
            m_renderer.adoptMeshes(std::move(meshes));
        } else {
            offscreen->renderer.release();
            offscreen->framebuffer.reset();
        }
    }
    makeCurrent();
}

void SceneViewer::releaseGl()
{
    if (!m_renderer.isInitialized() || !context())
        return;
    makeCurrent();
    if (m_readback.context() == context()) {
        m_readback.beforeNextFrame(); // a software copy outlives the context
        m_readback.release();
    }
    m_renderer.release();
    doneCurrent();
}

void SceneViewer::resizeGL(int, int)
{
    m_framebufferSize = framebufferSize();
}

void SceneViewer::paintGL()
{
    if (m_drawing)
        return;
    drawFrame(&m_renderer);
}

void SceneViewer::drawFrame(SceneRenderer* renderer)
{
    m_drawing = true;
    m_active = renderer;
    // Only a frame really drawn counts: one put off costs nothing yet, and
    // counted it would give the caption a rate of a million frames a second.
    if (renderer)
        m_counter.frameStarted();
    m_lastFrameSize = framebufferSize();
    if (renderer) {
        m_readback.beforeNextFrame();
        drawScene(*renderer);
    } else {
        m_hiddenFramePending = true;
    }
    if (onPostRender)
        runGuarded(onPostRender);
    if (renderer)
        m_counter.frameFinished();
    ++m_framesDrawn;
    m_active = nullptr;
    m_drawing = false;
}

void SceneViewer::drawScene(SceneRenderer& renderer)
{
    runGuarded([&] {
        if (m_dropMeshes) {
            renderer.dropMeshes();
            m_dropMeshes = false;
        }
        renderer.draw(m_scene, m_camera, m_lastFrameSize.width(), m_lastFrameSize.height(),
                      toVec4(m_background));
    });
    reportUploadFailures(renderer);
}

void SceneViewer::reportUploadFailures(SceneRenderer& renderer) {
    for (const std::string& message : renderer.takeUploadFailures()) {
        // The box opens once the frame is done, not from inside the drawing.
        QTimer::singleShot(0, this, [error = std::runtime_error(message)] { reportError(error); });
    }
}

bool SceneViewer::bindOffscreen()
{
    if (!m_offscreen) {
        auto offscreen = std::make_unique<Offscreen>();
        if (!offscreen->makeCurrent())
            return false;
        runGuarded([&] { offscreen->renderer.initialize(); });
        m_offscreen = std::move(offscreen);
        return true;
    }
    return m_offscreen->makeCurrent();
}

void SceneViewer::drawHiddenFrame()
{
    if (!m_hiddenFramePending)
        return;
    m_hiddenFramePending = false;
    if (!m_offscreen->framebuffer || m_offscreen->framebuffer->size() != m_lastFrameSize) {
        m_offscreen->framebuffer = std::make_unique<QOpenGLFramebufferObject>(
            m_lastFrameSize, QOpenGLFramebufferObject::CombinedDepthStencil);
    }
    m_offscreen->framebuffer->bind();
    m_counter.frameStarted();
    drawScene(m_offscreen->renderer);
    m_counter.frameFinished();
}

void SceneViewer::renderOnce()
{
    if (m_drawing || size().isEmpty())
        return;
    if (isValid()) {
        // Resized while hidden: Qt remakes the framebuffer on a resize event,
        // which a hidden widget only gets when shown. Handing it one makes the
        // framebuffer fit now, and Qt paints the frame through paintGL.
        if (m_framebufferSize != framebufferSize()) {
            const std::uint64_t before = m_framesDrawn;
            QResizeEvent resize(size(), size());
            QCoreApplication::sendEvent(this, &resize);
            if (m_framesDrawn != before)
                return;
        }
        makeCurrent();
        drawFrame(&m_renderer);
        doneCurrent();
        // Qt composes the widget only from a paint event, which draws again;
        // on screen the windows redraw continuously anyway.
        if (isVisible())
            update();
        return;
    }
    drawFrame(nullptr);
}

SceneRenderer* SceneViewer::bindLastFrame()
{
    if (m_drawing && m_active)
        return m_active; // inside a frame: its target is bound
    if (isValid()) {
        makeCurrent();
        return &m_renderer;
    }
    // A frame rendered before the first show: drawn now, off screen, once.
    if (m_lastFrameSize.isEmpty() || !bindOffscreen())
        return nullptr;
    drawHiddenFrame();
    return &m_offscreen->renderer;
}

void SceneViewer::unbindLastFrame()
{
    if (m_drawing && m_active)
        return;
    if (isValid())
        doneCurrent();
    else if (m_offscreen)
        m_offscreen->doneCurrent();
}

QImage SceneViewer::grabFrame()
{
    if (m_lastFrameSize.isEmpty() || !bindLastFrame())
        return {};
    QImage image;
    if (QOpenGLFunctions* f = gl()) {
        QImage bottomUp(m_lastFrameSize, QImage::Format_RGB888);
        // QImage rows are padded to 4 bytes, as GL packs them with alignment 4.
        f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
        f->glReadPixels(0, 0, m_lastFrameSize.width(), m_lastFrameSize.height(), GL_RGB,
                        GL_UNSIGNED_BYTE, bottomUp.bits());
        image = bottomUp.mirrored(false, true);
    }
    unbindLastFrame();
    return image;
}

bool SceneViewer::readBack(int width, int height, const PixelReadback::Sink& deliver,
                           std::uint8_t* into)
{
    if (m_lastFrameSize.isEmpty() || width <= 0 || height <= 0 || !bindLastFrame())
        return false;
    // The top-left corner of the view, in GL's bottom-up rows.
    const int w = std::min(width, m_lastFrameSize.width());
    const int h = std::min(height, m_lastFrameSize.height());
    struct Unbind {
        SceneViewer* viewer;
        ~Unbind() { viewer->unbindLastFrame(); }
    } unbind{this};
    // The widget's framebuffer keeps the frame until the next one is drawn.
    m_readback.start(0, m_lastFrameSize.height() - h, w, h, deliver, isValid(), into);
    return true;
}

void SceneViewer::finishReadBack(const PixelReadback::Sink& deliver)
{
    if (!bindLastFrame())
        return;
    struct Unbind {
        SceneViewer* viewer;
        ~Unbind() { viewer->unbindLastFrame(); }
    } unbind{this};
    m_readback.finish(deliver);
}

QImage SceneViewer::renderToImage(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    SceneRenderer* renderer = bindLastFrame();
    QOpenGLFunctions* f = renderer ? gl() : nullptr;
    if (!f)
        return {};
    // Puts back the frame's framebuffer and viewport, and lets go of the
    // context: inside onPostRender the frame is still to be presented.
    struct Restore {
        SceneViewer* viewer;
        QOpenGLFunctions* f;
        GLint framebuffer = 0;
        GLint viewport[4] = {};
        ~Restore() {
            f->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
            f->glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
            viewer->unbindLastFrame();
        }
    } restore{this, f};
    f->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &restore.framebuffer);
    f->glGetIntegerv(GL_VIEWPORT, restore.viewport);
    QOpenGLFramebufferObject target(width, height, QOpenGLFramebufferObject::CombinedDepthStencil);
    target.bind();
    renderer->draw(m_scene, m_camera, width, height, toVec4(m_background));
    reportUploadFailures(*renderer);
    return target.toImage(true).convertToFormat(QImage::Format_RGB32);
}

std::optional<float> SceneViewer::depthAt(int x, int y)
{
    const qreal ratio = devicePixelRatioF();
    const int fx = static_cast<int>(std::floor(x * ratio));
    const int fy = m_lastFrameSize.height() - 1 - static_cast<int>(std::floor(y * ratio));
    if (fx < 0 || fy < 0 || fx >= m_lastFrameSize.width() || fy >= m_lastFrameSize.height() ||
        !bindLastFrame())
        return std::nullopt;
    std::optional<float> depth;
    if (QOpenGLFunctions* f = gl()) {
        float value = 1.0f;
        f->glPixelStorei(GL_PACK_ALIGNMENT, 1);
        f->glReadPixels(fx, fy, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &value);
        depth = value;
    }
    unbindLastFrame();
    return depth;
}

std::optional<PickHit> SceneViewer::pick(int x, int y)
{
    if (!m_scene || !m_camera || size().isEmpty())
        return std::nullopt;
    SceneRenderer* renderer = bindLastFrame();
    if (!renderer)
        return std::nullopt;
    std::optional<PickHit> hit;
    runGuarded([&] {
        const QSize size = framebufferSize();
        const qreal ratio = devicePixelRatioF();
        hit = renderer->pick(*m_scene, *m_camera, size.width(), size.height(),
                             static_cast<int>(std::lround(x * ratio)),
                             size.height() - static_cast<int>(std::lround(y * ratio)));
    });
    reportUploadFailures(*renderer);
    unbindLastFrame();
    return hit;
}

void SceneViewer::setVisible(bool visible)
{
    // A viewer shown as a window of its own: Qt makes the window's context,
    // which the widget's shares with, before any event reaches the viewer.
    if (visible && isWindow())
        sharedContext();
    QOpenGLWidget::setVisible(visible);
}

bool SceneViewer::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
        // Qt makes the framebuffer anew for the new size: a frame still to be
        // read back from the old one is read first.
        if (isValid() && !m_drawing) {
            makeCurrent();
            m_readback.beforeNextFrame();
        }
        [[fallthrough]];
    case QEvent::Show:
    case QEvent::Paint:
        // Qt makes the widget's context on the first of these once shown; it
        // must share with the others.
        sharedContext();
        break;
    default:
        break;
    }
    return QOpenGLWidget::event(event);
}

void SceneViewer::mouseMoveEvent(QMouseEvent* event)
{
    if (onMouseMove)
        runGuarded([&] { onMouseMove(event); });
}

void SceneViewer::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
    if (onMouseDown)
        runGuarded([&] { onMouseDown(event); });
}

void SceneViewer::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = event->button() == Qt::LeftButton && m_leftPressed &&
                       rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_leftPressed = false;
    if (click && onClick)
        runGuarded(onClick);
    if (onMouseUp)
        runGuarded([&] { onMouseUp(event); });
}

void SceneViewer::wheelEvent(QWheelEvent* event)
{
    if (onWheel)
        runGuarded([&] { onWheel(event); });
    event->accept();
}

} // namespace render
