#pragma once

#include "platform/render/FrameCounter.h"
#include "platform/render/HiddenFrame.h"
#include "platform/render/PixelReadback.h"
#include "platform/render/SceneRenderer.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMouseEvent;
class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class QWheelEvent;
class QWindow;

namespace scene {
class Camera;
class Scene;
} // namespace scene

namespace render {

// Sets the default surface format the viewers need (OpenGL 3.3 core, 24-bit
// depth, 8-bit stencil, double-buffered). Call it before the QApplication is
// created. Viewers share their GL objects through render::sharedContext().
void installDefaultSurfaceFormat();

// The 3D viewer of a mechanism window ("GLSceneViewer1"): draws a scene as its
// camera sees it, keeps the frame rate, and passes mouse actions on.
//
// Frames are drawn into a native OpenGL window filling the viewer (surface())
// and swapped, not composed through the widgets' backing store: with a
// software driver that composition costs more than drawing the scene. Frames
// that must stay readable (drawn hidden, by renderOnce(), or while they are
// read back) go into a framebuffer of the viewer's own, which keeps the last
// one; a frame read after it went to the window is drawn again there. The
// widgets lying over the viewer in its parent (the panel, the credit label)
// become native windows too when it first shows, stacked above it. Input the
// window system delivers to the surface reaches this widget's handlers (and
// the application's event filters) as if sent to it.
//
// Callbacks run on the GUI thread from the drawing and Qt's event handlers; what
// they throw is caught and handed to render::reportError (see Errors.h), so Qt's
// event loop never sees an exception.
class SceneViewer : public QWidget {
public:
    explicit SceneViewer(QWidget* parent = nullptr);
    ~SceneViewer() override;

    void setVisible(bool visible) override;

    // The native window frames are presented in; made when the viewer first
    // shows, null before.
    QWindow* surface() const;
    // True once the viewer has its own context (made when first shown).
    bool isValid() const;
    // The viewer's own context, sharing with render::sharedContext(); null
    // before it is made.
    QOpenGLContext* context() const { return m_context.get(); }
    // Makes the viewer's context current, with the viewer's framebuffer bound
    // once it has one.
    void makeCurrent();
    void doneCurrent();
    // Asks for a frame to be drawn and presented once control returns to the
    // event loop; requests before then make one frame. Nothing while hidden.
    void requestFrame();
    // Frames presented on screen since the viewer was made.
    std::uint64_t framesPresented() const { return m_framesPresented; }

    // The viewer asks for a repaint on every change of the scene (it installs
    // the scene's change handler; replacing the scene clears the old one's).
    // The scene must stay alive while the viewer may draw it; destroying the
    // viewer does not touch it. Null shows only the background.
    void setScene(scene::Scene* scene);
    scene::Scene* scene() const { return m_scene; }
    void setCamera(scene::Camera* camera);
    scene::Camera* camera() const { return m_camera; }
    void setBackgroundColor(const QColor& colour);
    QColor backgroundColor() const { return m_background; }

    // Draws one frame now: clear, projection and view, the tree, onPostRender,
    // then the frame is counted. Nothing while a frame is being drawn or while
    // the widget has no area. Works before the widget was ever shown (the
    // windows render once at start-up, hidden): until the viewer makes its own
    // context, on first show, such a frame is counted (and onPostRender runs)
    // at once, but drawn only if grabFrame(), depthAt(), pick(), readBack() or
    // renderToImage() ask for it, in the context all viewers share; so a hidden
    // window costs no OpenGL work at start-up. The frame counter counts such a
    // frame only when it is drawn. On screen the frame is presented by the
    // presentation it schedules, which draws again.
    void renderOnce();

    // Frames per second since the last reset, as of the last frame drawn; 0
    // until one is.
    float framesPerSecond() const { return m_counter.framesPerSecond(); }
    // Frames counted since the last reset.
    std::uint64_t frameCount() const { return m_counter.count(); }
    // Frames drawn since the viewer was made, whatever resets the counter
    // above (a caption timer may reset it at every tick).
    std::uint64_t framesDrawn() const { return m_framesDrawn; }
    void resetPerformanceMonitor() { m_counter.reset(); }

    // The last frame as RGB888 (top row first). Inside onPostRender it is the
    // frame just drawn, before it is shown. Null image without a context.
    QImage grabFrame();
    // Depth buffer value (0 near .. 1 far) of the last frame at a widget pixel
    // given top-down as mouse events give it; nothing outside the widget or
    // without a context.
    std::optional<float> depthAt(int x, int y);
    // The nearest object drawn within the 2 x 2 pixel square centred on the
    // widget point (x, y), top-down; nothing over empty background.
    std::optional<PickHit> pick(int x, int y);

    // Recording's read-back of the top-left width x height pixels of the last
    // frame (inside onPostRender, the frame just drawn), clipped to the frame.
    // The copy starts now; the copy the previous call started is handed to
    // `deliver` (see PixelReadback), so no copy waits for its frame to be
    // finished; a software driver reads a shown frame just before the next one
    // is drawn, a hidden one at once.
    // `into`: where the copy goes (see PixelReadback::start), 4 bytes for each
    // pixel of the clipped rectangle. False when there is no frame to copy.
    // Throws std::runtime_error when the pixels cannot be handed over.
    bool readBack(int width, int height, const PixelReadback::Sink& deliver,
                  std::uint8_t* into = nullptr);
    // The size of the last frame in pixels; empty before the first.
    QSize lastFrameSize() const { return m_lastFrameSize; }
    // Hands over the copy still pending, if any.
    void finishReadBack(const PixelReadback::Sink& deliver);
    // Forgets the copy still pending.
    void dropReadBack() { m_readback.drop(); }

    // The scene drawn once more, off screen, into a width x height image (top
    // row first, 32-bit); null without a context.
    QImage renderToImage(int width, int height);

    // How many meshes went to the GPU (each once per mesh version).
    std::uint64_t meshUploads() const;

    // Called after the scene is drawn, before the frame is presented.
    std::function<void()> onPostRender;
    std::function<void(QMouseEvent*)> onMouseMove;
    std::function<void(QMouseEvent*)> onMouseDown;
    std::function<void(QMouseEvent*)> onMouseUp;
    // A left-button press and release over the viewer; raised on the release,
    // before onMouseUp.
    std::function<void()> onClick;
    std::function<void(QWheelEvent*)> onWheel;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Into anything but the screen (QWidget::grab), the last frame.
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    class Surface;

    // Makes the surface and its container, and native windows of the widgets
    // lying over the viewer.
    void makeSurface();
    // The widgets lying over the viewer: its parent's children after it.
    std::vector<QWidget*> widgetsAbove() const;
    void raiseWidgetsAbove();
    // Draws a frame and presents it in the surface, making the context first:
    // straight into the window, or, while frames are read back, into the
    // viewer's framebuffer and copied to the window from there.
    void present();
    bool initializeContext();
    // The frame's framebuffer bound, at the size of the frame to be drawn; a
    // read-back pending from the previous frame is read first.
    void bindFrameTarget();

    // One frame: counted, onPostRender run. Drawn by `renderer`, or, null
    // before the viewer has its own context, left to the hidden frame.
    void drawFrame(SceneRenderer* renderer);
    void drawScene(SceneRenderer& renderer);
    // Meshes the renderer could not upload are not drawn; each is reported
    // once, after the frame or pick that met it.
    void reportUploadFailures(SceneRenderer& renderer);
    // Draws a frame counted while hidden, into the framebuffer bound; the
    // frame counter counts it now.
    void drawPendingFrame(SceneRenderer& renderer);
    void releaseGl();
    QSize framebufferSize() const;
    // Makes current the context holding the last frame, its framebuffer bound,
    // and returns that context's renderer; null when nothing was drawn yet.
    SceneRenderer* bindLastFrame();
    void unbindLastFrame();

    scene::Scene* m_scene = nullptr;
    scene::Camera* m_camera = nullptr;
    QColor m_background{35, 35, 65};
    Surface* m_surface = nullptr; // owned by m_container
    QWidget* m_container = nullptr;
    // Declared before the renderers, so they let go of the context's
    // function tables before it goes.
    std::unique_ptr<QOpenGLContext> m_context;
    std::unique_ptr<QOffscreenSurface> m_idle;         // the context's surface when not presenting
    std::unique_ptr<QOpenGLFramebufferObject> m_frame; // keeps the last frame
    bool m_frameInWindow = false;                      // the last frame went straight to the window
    bool m_keepFrames = false; // frames are read back: draw them into m_frame
    bool m_readThisFrame = false;
    SceneRenderer m_renderer; // in the viewer's context
    PixelReadback m_readback;
    HiddenFrame m_hidden;              // until the viewer has its own context
    SceneRenderer* m_active = nullptr; // drawing the frame; null while a hidden one is counted
    QSize m_lastFrameSize;
    FrameCounter m_counter;
    std::uint64_t m_framesDrawn = 0; // never reset
    std::uint64_t m_framesPresented = 0;
    bool m_drawing = false;
    bool m_leftPressed = false;
    bool m_dropMeshes = false;
};

} // namespace render
