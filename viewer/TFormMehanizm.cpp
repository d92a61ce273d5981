/*
 * Builds and runs the window around a 3D mechanism view, following one layout table. The
 * constructor makes scene, controls and recorder in that order, because each uses the one before;
 * create() then finds the model folder and loads the meshes. From there timers apply motion steps
 * and write read-outs, mouse and wheel input goes to the camera and `Scene`, and each drawn frame
 * feeds the recorder and may request the next. Steady turn, read-outs, view rotation and picking
 * stay null until set, so their handlers test for that.
 */
#include "viewer/TFormMehanizm.h"

#include "platform/render/SceneViewer.h"
#include "platform/render/SharedContext.h"
#include "platform/scene/Camera.h"
#include "platform/scene/DummyCube.h"
#include "platform/scene/FreeForm.h"
#include "platform/scene/LightSource.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/Sphere.h"
#include "platform/skin/Controls.h"
#include "platform/skin/Errors.h"
#include "platform/skin/Skins.h"
#include "platform/skin/WindowCaption.h"
#include "platform/timing/IdleClock.h"
#include "platform/timing/WindowTimer.h"
#include "viewer/GLAVIRecorder.h"
#include "viewer/PickTools.h"
#include "viewer/core/ModelFolder.h"
#include "viewer/core/ModelPrefetch.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QScreen>
#include <QWheelEvent>

#include <filesystem>
#include <new>
#include <stdexcept>

namespace viewer {

namespace {

constexpr QColor kViewerBackground(35, 35, 65);
const char* const kCredit = "Разработал: Ведрамов";

// Reduces the held buttons to one drag kind. Left with middle is tested first, or the single tests
// would hide it; right counts only when neither of those is held.
DragButtons dragButtons(Qt::MouseButtons held) {
    const bool left = held & Qt::LeftButton, middle = held & Qt::MiddleButton;
    if (left && middle)
        return DragButtons::LeftAndMiddle;
    if (left)
        return DragButtons::Left;
    if (middle)
        return DragButtons::Middle;
    if (held & Qt::RightButton)
        return DragButtons::Right;
    return DragButtons::None;
}

} // namespace

TFormMehanizm::TFormMehanizm(const FrameLayout& layout, QWidget* parent)
    : QWidget(parent, Qt::Window), m_layout(layout) {
    setObjectName(layout.className);
    setWindowTitle(QString::fromUtf8(layout.caption));
    skin::keepEmptyCaptionEmpty(this);
    resize(layout.clientSize.w, layout.clientSize.h);
    if (layout.centred) {
        // Needs the size set just above, since the window's own centre is subtracted from the
        // screen's to get the top-left corner.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    } else {
        move(layout.position.x, layout.position.y);
    }
    skin::applySkin(this, layout.skinName);
    buildScene();
    buildControls();
    buildRecorder();
    // A hidden window gets no resize events, and start-up renders before showing.
    layoutViewer();
    FormResize();
}

TFormMehanizm::~TFormMehanizm() {
    // Deleted here rather than left to the QWidget base, which deletes children only after this
    // class's members are gone.
    delete AVIRecorder1; // an unfinished recording's file goes with it
    // The viewer draws GLScene1; stop it listening before the scene goes.
    GLScene1.setChangeHandler({});
}

// The target sphere comes first because the camera aims at it. The mechanism's parts hang under
// `Scene`, so turning that one node turns them together, while the sphere, the camera and its
// light stay outside it.
void TFormMehanizm::buildScene() {
    targetSphere = &GLScene1.addChild<scene::Sphere>(m_layout.targetName, m_layout.targetRadius);
    Scene = &GLScene1.addChild<scene::DummyCube>("Scene", 1.0f);
    Scene->setShowAxes(true);
    buildSceneObjects(*Scene, m_layout.scene);
    GLCamera1 = &GLScene1.addChild<scene::Camera>("GLCamera1");
    GLCamera1->setPosition(m_layout.cameraPosition);
    GLCamera1->setTargetObject(targetSphere);
    GLCamera1->setFocalLength(200.0f);
    GLCamera1->setDepthOfView(10000000.0f);
    // As a child of the camera the light follows it, so its position is an offset from the camera.
    // A cut-off of 180 degrees makes it shine in all directions.
    GLLightSource1 = &GLCamera1->addChild<scene::LightSource>("GLLightSource1");
    GLLightSource1->setPosition({100.0f, 0.0f, 100.0f});
    GLLightSource1->setConstAttenuation(1.0f);
    GLLightSource1->setSpotCutOff(180.0f);
}

void TFormMehanizm::buildControls() {
    QWidget* viewerParent = this;
    if (m_layout.viewerInPanel) {
        Panel1 = new QWidget(this);
        Panel1->setObjectName("Panel1");
        viewerParent = Panel1;
    }
    GLSceneViewer1 = new render::SceneViewer(viewerParent);
    GLSceneViewer1->setObjectName("GLSceneViewer1");
    GLSceneViewer1->setBackgroundColor(kViewerBackground);
    GLSceneViewer1->setScene(&GLScene1);
    GLSceneViewer1->setCamera(GLCamera1);
    // Moves are reported with no button held too; these reach the handler as DragButtons::None.
    GLSceneViewer1->setMouseTracking(true);
    GLSceneViewer1->onPostRender = [this] { GLSceneViewer1PostRender(); };
    GLSceneViewer1->onClick = [this] { GLSceneViewer1Click(); };
    GLSceneViewer1->onMouseMove = [this](QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        GLSceneViewer1MouseMove(dragButtons(e->buttons()), p.x(), p.y());
    };
    // A filter on the application sees the events of all its windows, which is why eventFilter()
    // checks the widget's window.
    qApp->installEventFilter(this); // the wheel over any of the window's widgets

    // The panel and the credit label lie over the viewer, in the viewer's parent.
    controlPanel = new skin::SkinGroupBox(QString::fromUtf8(m_layout.panelCaption), viewerParent);
    controlPanel->setObjectName("bsSkinGroupBox1");
    const Rect& p = m_layout.panelPlace;
    skin::place(controlPanel, p.x, p.y, p.w, p.h);
    controlPanel->setFont(skin::layoutFont("Arial", 12, true));

    bsSkinLabel4 = new skin::SkinLabel(QString::fromUtf8(kCredit), viewerParent);
    bsSkinLabel4->setObjectName("bsSkinLabel4");
    bsSkinLabel4->setAlignment(Qt::AlignCenter);
    bsSkinLabel4->setFont(skin::layoutFont("Arial", 12, true));
    skin::place(bsSkinLabel4, 8, 0, 161, 25);

    // The caption has one driver: an idle clock, or Timer3 at 1000 ms or 1 ms. With the idle clock
    // Timer3 stays null, and setSteadyTurn() refuses such a window.
    if (m_layout.captionDriver == CaptionDriver::IdleClock) {
        GLCadencer1 = new skin::IdleClock(this);
    } else {
        const int interval = m_layout.captionDriver == CaptionDriver::Timer3Slow ? 1000 : 1;
        Timer3 = addTimer("Timer3", interval, true, [this] { Timer3Timer(); });
    }
}

skin::WindowTimer* TFormMehanizm::addTimer(const char* name, int intervalMs, bool enabled,
                                           std::function<void()> handler) {
    auto* timer = new skin::WindowTimer(intervalMs, enabled, this);
    timer->setObjectName(QString::fromLatin1(name));
    timer->onTimer = std::move(handler);
    return timer;
}

// The flag must be stored before FormCreate() reads it. With false no model is loaded, but the
// folder is still searched and the layout's single render still happens.
void TFormMehanizm::create(bool readModels) {
    m_readModels = readModels;
    skin::runGuarded([this] { FormCreate(); });
}

void TFormMehanizm::setVisible(bool visible) {
    // The viewer makes its OpenGL context as the window first shows; it must
    // share with every other window's.
    if (visible)
        render::sharedContext();
    QWidget::setVisible(visible);
}

void TFormMehanizm::FormCreate() {
    if (m_layout.renderOnce == RenderOnceAt::First)
        GLSceneViewer1->renderOnce();
    const ModelFolderSearch search = searchModelFolder();
    // Nowhere: the working directory, whose missing file the error names.
    ModelDir = search.found.value_or(std::filesystem::current_path().string());
    // Models load in table order, and an exception ends the loop: later models stay unread and the
    // render after it is skipped. Both branches of the choice must be spans, hence the explicit
    // empty one.
    for (const ModelLayout& model :
         m_readModels ? m_layout.models : std::span<const ModelLayout>()) {
        auto& form = object<scene::FreeForm>(model.freeForm);
        const std::string path = modelPath(ModelDir, model.fileName);
        try {
            // A mesh already prefetched for this path is used; otherwise the file is read here, on
            // the calling thread.
            if (!ModelPrefetch::take(path, form))
                form.loadFromFile(path);
        } catch (const std::bad_alloc&) {
            // A prefetched mesh copied for a second free form.
            throw scene::outOfMemoryReading(path);
        }
    }
    if (m_layout.renderOnce == RenderOnceAt::AfterModels)
        GLSceneViewer1->renderOnce();
}

// Never returns a missing object: an unknown name throws std::logic_error, so callers use the
// reference untested. The function is const, yet the object can be changed through it.
scene::SceneObject& TFormMehanizm::object(const char* name) const {
    scene::SceneObject* found = GLScene1.findChild(name);
    if (!found)
        throw std::logic_error(std::string("no scene object named ") + name);
    return *found;
}

// Puts the rate in place of "%.1f", the only placeholder understood; other text stays as it is.
// The decimal separator is the default locale's and thousands are not grouped, so 1234.56 becomes
// "1234.6" or "1234,6".
QString TFormMehanizm::formatFpsCaption(const char* format, float fps) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString caption = QString::fromUtf8(format);
    return caption.replace("%.1f", locale.toString(static_cast<double>(fps), 'f', 1));
}

void TFormMehanizm::updateFpsCaption() {
    // The rate has to be read before the monitor is reset.
    setWindowTitle(formatFpsCaption(m_layout.fpsCaption, GLSceneViewer1->framesPerSecond()));
    GLSceneViewer1->resetPerformanceMonitor();
}

// The turn advances one step per tick, so its speed depends on the Timer3 interval the layout
// chose.
void TFormMehanizm::Timer3Timer() {
    updateFpsCaption();
    if (m_steadyTurn)
        m_steadyTurn->apply();
}

void TFormMehanizm::setSteadyTurn(std::span<const MotionStep> steps) {
    if (!Timer3)
        throw std::logic_error(std::string(m_layout.className) + " has no Timer3 to turn parts");
    // The steps are bound to the parts under `Scene` here, once; a later call replaces the earlier
    // turn.
    m_steadyTurn = std::make_unique<BoundSteps>(*Scene, steps);
}

// The table is bound before the timer exists, so a layout error thrown by ReadOuts leaves no timer
// running. Call it once per window, as each call adds a timer.
void TFormMehanizm::setReadOuts(std::span<const ReadOutBoxes> readOuts) {
    m_readOuts = std::make_unique<ReadOuts>(*this, readOuts);
    Timer7 = addTimer("Timer7", 100, true, [this] { Timer7Timer(); });
}

void TFormMehanizm::Timer7Timer() {
    if (m_readOuts)
        m_readOuts->write();
}

void TFormMehanizm::setViewRotation(std::span<const MotionStep> steps) {
    m_viewRotation = std::make_unique<BoundSteps>(*Scene, steps);
    // The timer is created disabled; nothing turns until startViewRotation(). Stopping only
    // disables it, so a restart goes on with the same bound steps.
    Timer6 = addTimer("Timer6", 1, false, [this] { Timer6Timer(); });
}

void TFormMehanizm::startViewRotation() {
    viewRotationTimer().setEnabled(true);
}
void TFormMehanizm::stopViewRotation() {
    viewRotationTimer().setEnabled(false);
}

// Start and stop both pass through here, so a window whose rotation was never set throws
// std::logic_error instead of using a null timer.
skin::WindowTimer& TFormMehanizm::viewRotationTimer() const {
    if (!Timer6)
        throw std::logic_error(std::string(m_layout.className) + " has no view rotation");
    return *Timer6;
}

void TFormMehanizm::Timer6Timer() {
    if (m_viewRotation)
        m_viewRotation->apply();
}

void TFormMehanizm::setPickTools(const PickControls& controls) {
    m_pickTools = std::make_unique<PickTools>(*this, controls);
}

void TFormMehanizm::GLSceneViewer1Click() {
    if (m_pickTools)
        m_pickTools->click();
}

// height() is the client area's, so the frame allowance is added before measuring up from the
// bottom. The label thus keeps one distance from the lower edge at any height, and its x is
// unchanged.
void TFormMehanizm::FormResize() {
    const int outerHeight = height() + kFrameExtra;
    bsSkinLabel4->move(bsSkinLabel4->x(), outerHeight - kCreditFromBottom);
}

// Runs after each drawn frame. With continuous redraw every frame requests its successor, which
// keeps the drawing going without a timer.
void TFormMehanizm::GLSceneViewer1PostRender() {
    if (m_layout.continuousRedraw)
        GLSceneViewer1->requestFrame();
    appendRecordedFrame();
    // The idle-time clock steps once per frame while frames come, so a motion
    // and the caption's frame rate keep pace with the drawing.
    if (GLCadencer1)
        GLCadencer1->requestStep();
}

void TFormMehanizm::GLSceneViewer1MouseMove(DragButtons buttons, int x, int y) {
    mouseMove(mouse, buttons, x, y, *GLCamera1, *Scene);
}

void TFormMehanizm::FormMouseWheel(int wheelDelta) {
    wheelZoom(*GLCamera1, wheelDelta);
    // The markers are rescaled after the zoom because their scale is worked out from the camera.
    // The layout flag guards the lookups, which throw in a window without markers.
    if (m_layout.hasMarkers)
        scaleMarkers(*GLCamera1, object("O_T1"), object("O_T2"));
}

void TFormMehanizm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutViewer();
    skin::runGuarded([this] { FormResize(); });
}

// Gives the viewer the whole client area and puts it at the back, so the controls stay visible
// over it. With a panel the same rectangle serves both, since the panel starts at (0, 0); there
// the panel is what gets lowered.
void TFormMehanizm::layoutViewer() {
    const QRect area(QPoint(0, 0), size());
    if (Panel1) {
        Panel1->setGeometry(area);
        GLSceneViewer1->setGeometry(area);
        Panel1->lower();
    } else {
        GLSceneViewer1->setGeometry(area);
        GLSceneViewer1->lower();
    }
}

bool TFormMehanizm::eventFilter(QObject* watched, QEvent* event) {
    // The wheel belongs to the window whatever widget lies under the cursor or has
    // the focus: it is taken here, once, before the viewer or a slider sees it.
    if (event->type() == QEvent::Wheel && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        // Only vertical rotation counts; a purely sideways wheel event gives 0 but is still
        // consumed.
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        skin::runGuarded([&] { FormMouseWheel(delta); });
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFormMehanizm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A hidden viewer draws nothing, so the chain of post-render requests broke
    // when the window was closed; start it again.
    GLSceneViewer1->requestFrame();
}

} // namespace viewer
