#pragma once

#include "platform/scene/Scene.h"
#include "viewer/ReadOuts.h"
#include "viewer/core/FrameLayout.h"
#include "viewer/core/MotionSteps.h"
#include "viewer/core/Navigation.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <span>
#include <string>

namespace render {
class SceneViewer;
}
namespace scene {
class Camera;
class DummyCube;
class LightSource;
class Sphere;
} // namespace scene
namespace skin {
class IdleClock;
class SkinGroupBox;
class SkinLabel;
class SkinSaveDialog;
class WindowTimer;
} // namespace skin

namespace viewer {

class PickTools;
struct PickControls;
class TAVIRecorder;

// The frame every mechanism window is built on: a viewer filling the client area,
// the control panel and the credit label lying over it, the scene conventions,
// model loading, the frame-rate caption and camera navigation.
class TFormMehanizm : public QWidget {
    Q_OBJECT
public:
    explicit TFormMehanizm(const FrameLayout& layout, QWidget* parent = nullptr);
    ~TFormMehanizm() override;

    void setVisible(bool visible) override;

    // Runs FormCreate the way the application creates a window: an error it
    // raises goes to the central error box and skips the rest of it. Without
    // `readModels` the parts stay empty: start-up has found no models anywhere
    // and said so once for every window.
    void create(bool readModels = true);

    // --- handlers shared by every window ---
    // Renders once, finds the model folder (searchModelFolder), reads the
    // models in order. Throws scene::SceneError for a model that cannot be opened.
    virtual void FormCreate();
    void Timer3Timer();
    void FormResize();
    void GLSceneViewer1PostRender();
    void GLSceneViewer1MouseMove(DragButtons buttons, int x, int y);
    void FormMouseWheel(int wheelDelta);
    // A left click on the viewer: a pick, in the windows with the pick tools.
    virtual void GLSceneViewer1Click();
    // View rotation, in the windows that declare it: one step of `Scene`.
    void Timer6Timer();
    // Its start and stop, run by the window's buttons. The turn is never
    // reset: the assembly stays at the angle reached. std::logic_error in a
    // window without view rotation.
    void startViewRotation();
    void stopViewRotation();
    // Read-outs, in the windows that declare them: every box written.
    void Timer7Timer();

    // Recording, where the window has a recorder. The start and stop handlers
    // every record control runs (a group's buttons with the window's save
    // dialog, a panel's with the panel's; no dialog keeps the file name).
    void startRecording(skin::SkinSaveDialog* dialog);
    void stopRecording();

    // Writes the frame rate into the caption and restarts its measurement.
    void updateFpsCaption();
    // The caption format with the figure in the user's locale, one decimal.
    static QString formatFpsCaption(const char* format, float fps);

    // A window timer of the layout, named so that tools and tests find it.
    skin::WindowTimer* addTimer(const char* name, int intervalMs, bool enabled,
                                std::function<void()> handler);

    const FrameLayout& layout() const { return m_layout; }
    // Picking, measurement and transparency, where the window has them.
    PickTools& pickTools() const { return *m_pickTools; }
    // A scene object by its layout name; std::logic_error when missing.
    scene::SceneObject& object(const char* name) const;
    template <typename T> T& object(const char* name) const {
        return dynamic_cast<T&>(object(name));
    }

    // --- the layout's members ---
    QWidget* Panel1 = nullptr;
    render::SceneViewer* GLSceneViewer1 = nullptr;
    scene::Scene GLScene1;
    scene::Sphere* targetSphere = nullptr;
    scene::DummyCube* Scene = nullptr;
    scene::Camera* GLCamera1 = nullptr;
    scene::LightSource* GLLightSource1 = nullptr;
    skin::SkinGroupBox* controlPanel = nullptr;
    skin::SkinLabel* bsSkinLabel4 = nullptr;
    skin::WindowTimer* Timer3 = nullptr;
    skin::WindowTimer* Timer6 = nullptr; // view rotation, where the window has it
    skin::WindowTimer* Timer7 = nullptr; // read-outs, where the window has them
    skin::IdleClock* GLCadencer1 = nullptr;
    TAVIRecorder* AVIRecorder1 = nullptr;

    // --- window-level state ---
    std::string ModelDir;
    MouseState mouse;
    bool RecordingActive = false;

    // The credit label sits this far above the outer bottom edge; the outer frame
    // adds a caption bar and borders of kFrameExtra pixels to the client height.
    static constexpr int kCreditFromBottom = 60;
    static constexpr int kFrameExtra = 28;

protected:
    // Read-outs written by Timer7, every 100 ms from creation, visible or not.
    // Call once the window's controls are built.
    template <typename W, std::size_t N> void setReadOuts(const ReadOutLayout<W> (&readOuts)[N]) {
        setReadOuts(readOutBoxes(static_cast<const W&>(*this),
                                 std::span<const ReadOutLayout<W>>(readOuts)));
    }
    void setReadOuts(std::span<const ReadOutBoxes> readOuts);
    // View rotation: Timer6, 1 ms, off at creation, applies the steps to the
    // scene at each tick; the window's buttons turn it on and off.
    void setViewRotation(std::span<const MotionStep> steps);
    // Steps Timer3 applies at each of its ticks after the caption step, from
    // creation on, hidden or not; nothing stops them. std::logic_error for a
    // window whose caption is not driven by Timer3.
    void setSteadyTurn(std::span<const MotionStep> steps);
    // The pick tools on the window's own controls; the window routes its
    // measure button and slider to pickTools(). Call once the controls are built.
    void setPickTools(const PickControls& controls);

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildScene();
    void buildControls();
    void layoutViewer();
    void buildRecorder();
    skin::WindowTimer& viewRotationTimer() const;
    void appendRecordedFrame();

    const FrameLayout& m_layout;
    bool m_readModels = true;
    std::unique_ptr<ReadOuts> m_readOuts;
    std::unique_ptr<BoundSteps> m_viewRotation;
    std::unique_ptr<BoundSteps> m_steadyTurn;
    std::unique_ptr<PickTools> m_pickTools;
    bool m_frameErrorShowing = false;
};

} // namespace viewer
