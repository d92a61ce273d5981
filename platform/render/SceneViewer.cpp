#include "platform/render/SceneViewer.h"

#include "platform/render/Errors.h"
#include "platform/render/SharedContext.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"

#include <QCoreApplication>
#include <QExposeEvent>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QSurfaceFormat>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace render {

void installDefaultSurfaceFormat() {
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

QOpenGLFunctions* gl() {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? context->functions() : nullptr;
}

glm::vec4 toVec4(const QColor& c) {
    return {static_cast<float>(c.redF()), static_cast<float>(c.greenF()),
            static_cast<float>(c.blueF()), 1.0f};
}

} // namespace

// The native window frames are presented in. It draws nothing itself: the
// viewer draws and presents when the window is exposed or a frame is asked for,
// and input the window system delivers here goes on to the viewer widget.
class SceneViewer::Surface : public QWindow {
public:
    explicit Surface(SceneViewer& viewer) : m_viewer(viewer) {
        setSurfaceType(QSurface::OpenGLSurface);
        setFormat(QSurfaceFormat::defaultFormat());
    }

    // One presentation once the event loop turns, however often asked. A
    // posted request, not QWindow::requestUpdate(), whose platform timer
    // would wait between frames on X11.
    void schedule() {
        if (m_scheduled)
            return;
        m_scheduled = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }

protected:
    void exposeEvent(QExposeEvent*) override {
        const bool exposed = isExposed();
        if (exposed && !m_exposed)
            m_viewer.raiseWidgetsAbove();
        m_exposed = exposed;
        if (exposed)
            m_viewer.present();
    }

    bool event(QEvent* event) override {
        switch (event->type()) {
        case QEvent::UpdateRequest:
            m_scheduled = false;
            if (isExposed())
                m_viewer.present();
            return true;
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel: {
            // The surface fills the viewer, so positions hold as they are.
            std::unique_ptr<QEvent> copy(event->clone());
            QCoreApplication::sendEvent(&m_viewer, copy.get());
            event->setAccepted(copy->isAccepted());
            return true;
        }
        default:
            return QWindow::event(event);
        }
    }

private:
    SceneViewer& m_viewer;
    bool m_scheduled = false;
    bool m_exposed = false;
};

SceneViewer::SceneViewer(QWidget* parent) : QWidget(parent) {
    // Mouse moves are reported with no button held too: the windows keep the
    // last position for the click.
    setMouseTracking(true);
}

SceneViewer::~SceneViewer() {
    // The scene is left alone: its owner may already have destroyed it. Its
    // change handler only holds a guarded pointer to this viewer.
    m_hidden.release();
    releaseGl();
    delete m_container; // with the surface, before the context goes
    m_container = nullptr;
    m_surface = nullptr;
}

QWindow* SceneViewer::surface() const {
    return m_surface;
}

bool SceneViewer::isValid() const {
    return m_context && m_renderer.isInitialized();
}

void SceneViewer::makeCurrent() {
    if (!m_context || !m_context->makeCurrent(m_idle.get()))
        return;
    if (m_frame)
        m_frame->bind();
}

void SceneViewer::doneCurrent() {
    if (m_context)
        m_context->doneCurrent();
}

void SceneViewer::requestFrame() {
    if (m_surface && isVisible())
        m_surface->schedule();
}

void SceneViewer::setScene(scene::Scene* scene) {
    if (scene == m_scene)
        return;
    if (m_scene)
        m_scene->setChangeHandler({});
    m_scene = scene;
    m_dropMeshes = true;
    if (m_scene) {
        m_scene->setChangeHandler([viewer = QPointer<SceneViewer>(this)] {
            if (viewer)
                viewer->requestFrame();
        });
    }
    requestFrame();
}

void SceneViewer::setCamera(scene::Camera* camera) {
    m_camera = camera;
    requestFrame();
}

void SceneViewer::setBackgroundColor(const QColor& colour) {
    m_background = colour;
    requestFrame();
}

std::uint64_t SceneViewer::meshUploads() const {
    return m_renderer.meshUploads() + m_hidden.meshUploads();
}

QSize SceneViewer::framebufferSize() const {
    const qreal ratio = devicePixelRatioF();
    return {static_cast<int>(std::lround(width() * ratio)),
            static_cast<int>(std::lround(height() * ratio))};
}

bool SceneViewer::initializeContext() {
    if (m_context)
        return isValid();
    QOpenGLContext* shared = sharedContext();
    m_context = std::make_unique<QOpenGLContext>();
    m_context->setShareContext(shared);
    m_context->setFormat(m_surface->requestedFormat());
    if (!m_context->create()) {
        runGuarded([] { throw std::runtime_error("OpenGL context could not be created"); });
        return false;
    }
    m_idle = std::make_unique<QOffscreenSurface>();
    m_idle->setFormat(m_context->format());
    m_idle->create();
    if (!m_context->makeCurrent(m_idle.get()))
        return false;
    runGuarded([this] { m_renderer.initialize(); });
    if (m_hidden.isPrepared()) {
        // Where the contexts share buffers, the meshes stay on the GPU.
        const bool keepMeshes = m_renderer.isInitialized() && !m_dropMeshes;
        auto meshes = m_hidden.retire(m_context.get(), keepMeshes);
        m_context->makeCurrent(m_idle.get());
        if (meshes)
            m_renderer.adoptMeshes(std::move(meshes));
    }
    // A frame counted while hidden is drawn now, into the viewer's own
    // framebuffer, so that it can be read back before the first presentation.
    if (isValid() && !size().isEmpty() && m_hidden.takePending()) {
        bindFrameTarget();
        drawPendingFrame(m_renderer);
    }
    return isValid();
}

void SceneViewer::releaseGl() {
    if (!m_renderer.isInitialized() || !m_context)
        return;
    makeCurrent();
    if (m_readback.context() == m_context.get()) {
        m_readback.beforeNextFrame(); // a software copy outlives the context
        m_readback.release();
    }
    m_renderer.release();
    m_frame.reset();
    doneCurrent();
}

void SceneViewer::present() {
    if (m_drawing || size().isEmpty() || !initializeContext())
        return;
    if (!m_context->makeCurrent(m_surface))
        return;
    // Straight into the window's back buffer, unless the frames are being read
    // back (recording): then into the viewer's framebuffer, which keeps the
    // frame for the copy, and copied to the window from there. The window's
    // buffer keeps nothing once swapped.
    const bool keep = m_keepFrames;
    m_readThisFrame = false;
    if (keep) {
        bindFrameTarget();
    } else {
        m_context->functions()->glBindFramebuffer(GL_FRAMEBUFFER,
                                                  m_context->defaultFramebufferObject());
        m_frameInWindow = true;
    }
    drawFrame(&m_renderer);
    m_keepFrames = m_readThisFrame;
    // A handler may have drawn elsewhere meanwhile (another viewer's frame).
    if (!m_context->makeCurrent(m_surface))
        return;
    if (keep && m_frame) {
        QOpenGLFunctions* f = m_context->functions();
        const QSize target = m_surface->size() * m_surface->devicePixelRatio();
        f->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frame->handle());
        f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_context->defaultFramebufferObject());
        m_context->extraFunctions()->glBlitFramebuffer(0, 0, m_frame->width(), m_frame->height(), 0,
                                                       0, target.width(), target.height(),
                                                       GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    m_context->swapBuffers(m_surface);
    ++m_framesPresented;
}

void SceneViewer::bindFrameTarget() {
    const QSize size = framebufferSize();
    if (m_frame) {
        m_frame->bind();
        m_readback.beforeNextFrame(); // the frame about to be drawn over
    }
    if (!m_frame || m_frame->size() != size) {
        m_frame.reset();
        m_frame = std::make_unique<QOpenGLFramebufferObject>(
            size, QOpenGLFramebufferObject::CombinedDepthStencil);
    }
    m_frame->bind();
    m_frameInWindow = false;
}

void SceneViewer::drawFrame(SceneRenderer* renderer) {
    m_drawing = true;
    m_active = renderer;
    // Only a frame really drawn counts: one put off costs nothing yet, and
    // counted it would give the caption a rate of a million frames a second.
    if (renderer)
        m_counter.frameStarted();
    m_lastFrameSize = framebufferSize();
    if (renderer) {
        drawScene(*renderer);
    } else {
        m_hidden.setPending();
    }
    if (onPostRender)
        runGuarded(onPostRender);
    if (renderer)
        m_counter.frameFinished();
    ++m_framesDrawn;
    m_active = nullptr;
    m_drawing = false;
}

void SceneViewer::drawScene(SceneRenderer& renderer) {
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

void SceneViewer::drawPendingFrame(SceneRenderer& renderer) {
    m_counter.frameStarted();
    drawScene(renderer);
    m_counter.frameFinished();
}

void SceneViewer::renderOnce() {
    if (m_drawing || size().isEmpty())
        return;
    if (isValid()) {
        if (!m_context->makeCurrent(m_idle.get()))
            return;
        bindFrameTarget();
        drawFrame(&m_renderer);
        doneCurrent();
        // The frame reaches the screen through a presentation, which draws
        // again; on screen the windows redraw continuously anyway.
        requestFrame();
        return;
    }
    drawFrame(nullptr);
}

SceneRenderer* SceneViewer::bindLastFrame() {
    if (m_drawing && m_active)
        return m_active; // inside a frame: its target is bound
    if (isValid()) {
        if (!m_frame && !m_frameInWindow)
            return nullptr; // nothing drawn yet
        makeCurrent();
        if (m_frameInWindow) {
            // The last frame went to the window, which keeps nothing: drawn
            // again, as it stands, into the viewer's framebuffer.
            m_lastFrameSize = framebufferSize();
            bindFrameTarget();
            drawScene(m_renderer);
        }
        return &m_renderer;
    }
    // A frame rendered before the first show: drawn now, off screen, once.
    if (m_lastFrameSize.isEmpty())
        return nullptr;
    return m_hidden.bind(m_lastFrameSize,
                         [this](SceneRenderer& renderer) { drawPendingFrame(renderer); });
}

void SceneViewer::unbindLastFrame() {
    if (m_drawing && m_active)
        return;
    if (isValid())
        doneCurrent();
    else
        m_hidden.unbind();
}

QImage SceneViewer::grabFrame() {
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
                           std::uint8_t* into) {
    if (m_lastFrameSize.isEmpty() || width <= 0 || height <= 0 || !bindLastFrame())
        return false;
    // The top-left corner of the view, in GL's bottom-up rows.
    const int w = std::min(width, m_lastFrameSize.width());
    const int h = std::min(height, m_lastFrameSize.height());
    struct Unbind {
        SceneViewer* viewer;
        ~Unbind() { viewer->unbindLastFrame(); }
    } unbind{this};
    // The viewer's framebuffer keeps the frame until the next one is drawn; a
    // frame drawn into the window is copied at once, and the frames after it
    // go to the viewer's framebuffer while they are read.
    const bool kept = isValid() && !(m_drawing && m_frameInWindow);
    m_readThisFrame = true;
    m_keepFrames = true;
    m_readback.start(0, m_lastFrameSize.height() - h, w, h, deliver, kept, into);
    return true;
}

void SceneViewer::finishReadBack(const PixelReadback::Sink& deliver) {
    if (!bindLastFrame())
        return;
    struct Unbind {
        SceneViewer* viewer;
        ~Unbind() { viewer->unbindLastFrame(); }
    } unbind{this};
    m_readback.finish(deliver);
}

QImage SceneViewer::renderToImage(int width, int height) {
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

std::optional<float> SceneViewer::depthAt(int x, int y) {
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

std::optional<PickHit> SceneViewer::pick(int x, int y) {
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

void SceneViewer::setVisible(bool visible) {
    // The surface's context shares with every other viewer's through the
    // shared context, made before the first one.
    if (visible)
        sharedContext();
    QWidget::setVisible(visible);
}

void SceneViewer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_surface) {
        makeSurface();
        // The context now, as the frame read back at once after show() needs.
        initializeContext();
    }
    requestFrame();
}

void SceneViewer::makeSurface() {
    m_surface = new Surface(*this);
    m_container = QWidget::createWindowContainer(m_surface, this);
    m_container->setObjectName("GLSceneViewerSurface");
    m_container->setGeometry(rect());
    // A native container holds the surface's window inside its own; else Qt
    // puts the surface straight into the top-level window, above everything.
    m_container->winId();
    m_container->show();
    // What lies over the viewer must be a native window too, or the surface
    // would cover it.
    for (QWidget* widget : widgetsAbove()) {
        widget->setAttribute(Qt::WA_NativeWindow);
        widget->winId();
    }
}

std::vector<QWidget*> SceneViewer::widgetsAbove() const {
    std::vector<QWidget*> above;
    QWidget* parent = parentWidget();
    if (!parent || isWindow())
        return above;
    bool passed = false;
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == this)
            passed = true;
        else if (passed && widget && !widget->isWindow())
            above.push_back(widget);
    }
    return above;
}

void SceneViewer::raiseWidgetsAbove() {
    // The surface's window is made, and placed in its parent's, as it first
    // shows, on top of what was there: the widgets over the viewer go back
    // above it, in the order they lay in.
    for (QWidget* widget : widgetsAbove())
        widget->raise();
}

void SceneViewer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_container)
        m_container->setGeometry(rect());
}

void SceneViewer::paintEvent(QPaintEvent*) {
    // On screen (the backing store's image) the surface covers this widget; a
    // grab (a pixmap) gets the last frame.
    const QPaintDevice* target = redirected(nullptr);
    if (!target || target->devType() != QInternal::Pixmap || !isValid())
        return;
    const QImage frame = grabFrame();
    if (!frame.isNull()) {
        QPainter painter(this);
        painter.drawImage(rect(), frame);
    }
}

void SceneViewer::mouseMoveEvent(QMouseEvent* event) {
    if (onMouseMove)
        runGuarded([&] { onMouseMove(event); });
}

void SceneViewer::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
    if (onMouseDown)
        runGuarded([&] { onMouseDown(event); });
}

void SceneViewer::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = event->button() == Qt::LeftButton && m_leftPressed &&
                       rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_leftPressed = false;
    if (click && onClick)
        runGuarded(onClick);
    if (onMouseUp)
        runGuarded([&] { onMouseUp(event); });
}

void SceneViewer::wheelEvent(QWheelEvent* event) {
    if (onWheel)
        runGuarded([&] { onWheel(event); });
    event->accept();
}

} // namespace render
