#include "platform/render/SceneViewer.h"

#include "platform/render/Errors.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QResizeEvent>
#include <QSurfaceFormat>
#include <QWheelEvent>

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
    // A viewer's context is made while its window is still hidden (render once at
    // start-up). Sharing lets Qt keep that context when the window is shown,
    // instead of throwing it away with every mesh already on the GPU.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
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

SceneViewer::SceneViewer(QWidget* parent) : QOpenGLWidget(parent)
{
    // Mouse moves are reported with no button held too: the windows keep the
    // last position for the click.
    setMouseTracking(true);
}

SceneViewer::~SceneViewer()
{
    // The scene is left alone: its owner may already have destroyed it. Its
    // change handler only holds a guarded pointer to this viewer.
    releaseGl();
    // QOpenGLWidget destroys the context after this object is gone.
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
}

void SceneViewer::releaseGl()
{
    if (!m_renderer.isInitialized() || !context())
        return;
    makeCurrent();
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
    drawFrame();
}

void SceneViewer::drawFrame()
{
    m_drawing = true;
    m_counter.frameStarted();
    runGuarded([this] {
        if (m_dropMeshes) {
            m_renderer.dropMeshes();
            m_dropMeshes = false;
        }
        const QSize size = framebufferSize();
        m_renderer.draw(m_scene, m_camera, size.width(), size.height(), toVec4(m_background));
    });
    if (onPostRender)
        runGuarded(onPostRender);
    m_counter.frameFinished();
    ++m_framesDrawn;
    m_drawing = false;
}

void SceneViewer::renderOnce()
{
    if (m_drawing || size().isEmpty())
        return;
    // Qt makes the context and framebuffer of a QOpenGLWidget on its resize
    // event, which a hidden widget does not get until it is shown. Handing it
    // one makes them exist now, at the widget's present size, and Qt paints
    // that frame through paintGL at once.
    if (!isValid() || m_framebufferSize != framebufferSize()) {
        const std::uint64_t before = m_framesDrawn;
        QResizeEvent resize(size(), size());
        QCoreApplication::sendEvent(this, &resize);
        if (m_framesDrawn != before || !isValid())
            return;
    }
    makeCurrent();
    drawFrame();
    doneCurrent();
    // Qt composes the widget only from a paint event, which draws again; on
    // screen the windows redraw continuously anyway.
    if (isVisible())
        update();
}

bool SceneViewer::bindLastFrame()
{
    if (m_drawing)
        return QOpenGLContext::currentContext() != nullptr; // inside a frame: its target is bound
    if (!isValid())
        return false;
    makeCurrent();
    return true;
}

QImage SceneViewer::grabFrame()
{
    if (size().isEmpty() || !bindLastFrame())
        return {};
    QImage image;
    if (QOpenGLFunctions* f = gl()) {
        const QSize size = framebufferSize();
        QImage bottomUp(size, QImage::Format_RGB888);
        // QImage rows are padded to 4 bytes, as GL packs them with alignment 4.
        f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
        f->glReadPixels(0, 0, size.width(), size.height(), GL_RGB, GL_UNSIGNED_BYTE,
                        bottomUp.bits());
        image = bottomUp.mirrored(false, true);
    }
    if (!m_drawing)
        doneCurrent();
    return image;
}

std::optional<float> SceneViewer::depthAt(int x, int y)
{
    const QSize size = framebufferSize();
    const qreal ratio = devicePixelRatioF();
    const int fx = static_cast<int>(std::floor(x * ratio));
    const int fy = size.height() - 1 - static_cast<int>(std::floor(y * ratio));
    if (fx < 0 || fy < 0 || fx >= size.width() || fy >= size.height() || !bindLastFrame())
        return std::nullopt;
    std::optional<float> depth;
    if (QOpenGLFunctions* f = gl()) {
        float value = 1.0f;
        f->glPixelStorei(GL_PACK_ALIGNMENT, 1);
        f->glReadPixels(fx, fy, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &value);
        depth = value;
    }
    if (!m_drawing)
        doneCurrent();
    return depth;
}

std::optional<PickHit> SceneViewer::pick(int x, int y)
{
    if (!m_scene || !m_camera || size().isEmpty() || !bindLastFrame())
        return std::nullopt;
    std::optional<PickHit> hit;
    runGuarded([&] {
        const QSize size = framebufferSize();
        const qreal ratio = devicePixelRatioF();
        hit = m_renderer.pick(*m_scene, *m_camera, size.width(), size.height(),
                              static_cast<int>(std::lround(x * ratio)),
                              size.height() - static_cast<int>(std::lround(y * ratio)));
    });
    if (!m_drawing)
        doneCurrent();
    return hit;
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
