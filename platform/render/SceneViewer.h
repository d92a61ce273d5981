#pragma once

#include "platform/render/FrameCounter.h"
#include "platform/render/PixelReadback.h"
#include "platform/render/SceneRenderer.h"

#include <QColor>
#include <QImage>
#include <QOpenGLWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QMouseEvent;
class QWheelEvent;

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
// Callbacks run on the GUI thread from paintGL and Qt's event handlers; what
// they throw is caught and handed to render::reportError (see Errors.h), so Qt's
// event loop never sees an exception.
class SceneViewer : public QOpenGLWidget {
public:
    explicit SceneViewer(QWidget* parent = nullptr);
    ~SceneViewer() override;

    void setVisible(bool visible) override;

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
    // windows render once at start-up, hidden): until Qt makes the widget's own
    // context, on first show, such a frame is counted (and onPostRender runs)
    // at once, but drawn only if grabFrame(), depthAt(), pick(), readBack() or
    // renderToImage() ask for it, in the context all viewers share; so a hidden
    // window costs no OpenGL work at start-up. The frame counter counts such a
    // frame only when it is drawn. On screen the frame is presented by the paint
    // it schedules, which draws again.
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
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Offscreen;

    // One frame: counted, onPostRender run. Drawn by `renderer`, or, null
    // before the widget has its own context, left to drawHiddenFrame().
    void drawFrame(SceneRenderer* renderer);
    void drawScene(SceneRenderer& renderer);
    // Meshes the renderer could not upload are not drawn; each is reported
    // once, after the frame or pick that met it.
    void reportUploadFailures(SceneRenderer& renderer);
    // Draws the frame left pending, with the offscreen state bound.
    void drawHiddenFrame();
    void releaseGl();
    QSize framebufferSize() const;
    // Makes current the context holding the last frame, its framebuffer bound,
    // and returns that context's renderer; null when nothing was drawn yet.
    SceneRenderer* bindLastFrame();
    void unbindLastFrame();
    // Makes the shared context current for this viewer until Qt makes the
    // widget's own.
    bool bindOffscreen();
    // Hands the meshes over to the widget's renderer where the contexts share
    // buffers, and frees the rest. Called with the widget's context current.
    void retireOffscreen();

    scene::Scene* m_scene = nullptr;
    scene::Camera* m_camera = nullptr;
    QColor m_background{35, 35, 65};
    SceneRenderer m_renderer; // in the widget's context
    PixelReadback m_readback;
    std::unique_ptr<Offscreen> m_offscreen;
    SceneRenderer* m_active = nullptr; // drawing the frame; null while a hidden one is counted
    std::uint64_t m_retiredUploads = 0;
    QSize m_lastFrameSize;
    FrameCounter m_counter;
    std::uint64_t m_framesDrawn = 0; // never reset: tells renderOnce whether Qt drew
    QSize m_framebufferSize; // the size Qt last made the framebuffer with
    bool m_drawing = false;
    bool m_hiddenFramePending = false; // counted, not drawn yet
    bool m_leftPressed = false;
    bool m_dropMeshes = false;
};

} // namespace render
