/*
 * Builds real windows from a small hand-written layout and checks what they do when created,
 * shown, resized, closed and sent wheel events. All tests but the caption one share a fixture that
 * moves the process into an empty temporary directory, because the window looks for its models
 * below the current directory. A test that needs models therefore writes them before it calls
 * create(), which loads them. Tests that wait for drawn frames pump the Qt event loop under a time
 * limit, so a stalled redraw fails instead of hanging.
 */
#include "viewer/TFormMehanizm.h"

#include "platform/render/SceneViewer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/DummyCube.h"
#include "platform/scene/FreeForm.h"
#include "platform/scene/LightSource.h"
#include "platform/scene/Sphere.h"
#include "platform/skin/Controls.h"
#include "platform/timing/WindowTimer.h"
#include "tests/support/QtEnvironment.h"
#include "viewer/core/StlReader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QOpenGLContext>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

using namespace viewer;
namespace fs = std::filesystem;

namespace {

// Part has no position of its own, so its absolute position must come from Pivot, 55.3 up the Z
// axis. Other sets neither colour nor transparency, which lets a test tell layout values from
// defaults.
const SceneObjectLayout kScene[] = {
    {.name = "Pivot", .kind = LayoutKind::DummyCube, .parent = "Scene", .position = {0, 0, 55.3f}},
    {.name = "Part",
     .kind = LayoutKind::FreeForm,
     .parent = "Pivot",
     .hint = "Деталь",
     .diffuse = glm::vec4(1, 0.5f, 0, 1),
     .transparency = true},
    {.name = "Other", .kind = LayoutKind::FreeForm, .parent = "Scene"},
    {.name = "O_T1", .kind = LayoutKind::Sphere, .parent = "Scene", .visible = false, .size = 10},
    {.name = "O_T2", .kind = LayoutKind::Sphere, .parent = "Scene", .visible = false, .size = 10},
};
// The order matters to the tests that make loading fail: they expect the error to name Part.STL,
// the first entry.
const ModelLayout kModels[] = {{"Part.STL", "Part"}, {"Other.stl", "Other"}};

FrameLayout testLayout() {
    FrameLayout l;
    l.className = "TFormTest";
    l.caption = "Тестовое окно";
    l.fpsCaption = "Анимация.   Производительность видеокарты = %.1f FPS";
    l.clientSize = {862, 608};
    l.position = {10, 10};
    l.hasMarkers = true;
    l.cameraPosition = {900, 400, 600};
    l.targetName = "GLSphere2";
    l.scene = kScene;
    l.models = kModels;
    return l;
}
// Objects at namespace scope in one source file are initialised in the order they are defined, so
// this must stay below kScene and kModels, from which it is built.
const FrameLayout kLayout = testLayout();

// A binary STL of one triangle facing +Z.
std::string oneTriangle() {
    // The sizes add up to an 80-byte header, a 4-byte count, 48 bytes of floats and 2 closing
    // bytes, 134 in all. Count and floats are copied in the machine's own byte order, so the
    // result is a valid STL on a little-endian machine.
    std::string bytes(80, '\0');
    const std::uint32_t n = 1;
    bytes.append(reinterpret_cast<const char*>(&n), 4);
    // The normal comes first, then the corners (0,0,0), (100,0,0) and (0,100,0), which run
    // counter-clockwise seen from +Z and so agree with it.
    const float facet[12] = {0, 0, 1, 0, 0, 0, 100, 0, 0, 0, 100, 0};
    bytes.append(reinterpret_cast<const char*>(facet), sizeof facet);
    return bytes.append(2, '\0');
}

// Runs each test in a fresh current directory.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        viewer::registerStlFormat();
        m_old = fs::current_path();
        // The process id keeps test programs that run side by side apart. Within one process the
        // name repeats, so whatever is left under it is removed before the directory is made.
        m_dir = fs::temp_directory_path() / ("frame-test-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        fs::current_path(m_dir);
    }
    void TearDown() override {
        // The process leaves the directory before it is deleted; otherwise its current directory
        // would no longer exist.
        fs::current_path(m_old);
        fs::remove_all(m_dir);
    }
    void writeModels() {
        fs::create_directories(m_dir / "ModeliAnimation");
        // The temporary stream is closed at the end of its statement, so each file is complete on
        // disk before a window reads it.
        for (const char* name : {"Part.STL", "Other.stl"})
            std::ofstream(m_dir / "ModeliAnimation" / name, std::ios::binary) << oneTriangle();
    }
    fs::path m_old, m_dir;
};

} // namespace

TEST_F(FrameTest, MissingModelFolderShowsOneErrorAndAnEmptyScene) {
    CapturedErrors errors;
    TFormMehanizm w(kLayout);
    w.create();
    // Both model files are missing, yet one message is expected: the first failure ends the
    // loading.
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(errors.messages[0], "Cannot open file \"" +
                                      (m_dir / "ModeliAnimation" / "Part.STL").string() +
                                      "\". No such file or directory");
    EXPECT_EQ(w.ModelDir, m_dir.string());
    EXPECT_TRUE(w.object<scene::FreeForm>("Part").meshObjects().empty());
    EXPECT_TRUE(w.object<scene::FreeForm>("Other").meshObjects().empty());
    // The frame's own objects are all there.
    EXPECT_TRUE(w.Scene->showAxes());
    EXPECT_EQ(w.targetSphere->name(), "GLSphere2");
    EXPECT_EQ(w.targetSphere->parent(), &w.GLScene1);
    EXPECT_EQ(w.GLCamera1->targetObject(), w.targetSphere);
    EXPECT_EQ(w.GLLightSource1->parent(), w.GLCamera1);
    EXPECT_EQ(w.windowTitle(), QString("Тестовое окно"));
}

// Opening a FIFO for reading would wait for a writer that never comes.
TEST_F(FrameTest, AModelPathThatIsAFifoShowsTheErrorAtOnce) {
    writeModels();
    const fs::path fifo = m_dir / "ModeliAnimation" / "Part.STL";
    // mkfifo fails on a name that already exists, so the regular file has to go first.
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    CapturedErrors errors;
    TFormMehanizm w(kLayout);
    w.create();
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(errors.messages[0], "Cannot open file \"" + fifo.string() +
                                      "\". Is a named pipe (FIFO), not a regular file");
    // The rest of the handler is skipped, as for any error.
    EXPECT_TRUE(w.object<scene::FreeForm>("Part").meshObjects().empty());
    // Other.stl is still a good file here, so its empty mesh proves that it was not read after the
    // error.
    EXPECT_TRUE(w.object<scene::FreeForm>("Other").meshObjects().empty());
}

TEST_F(FrameTest, ReadsEveryModelIntoItsFreeFormWithTheLayoutValues) {
    writeModels();
    CapturedErrors errors;
    TFormMehanizm w(kLayout);
    w.create();
    EXPECT_TRUE(errors.messages.empty());
    for (const char* name : {"Part", "Other"})
        EXPECT_EQ(w.object<scene::FreeForm>(name).triangleCount(), 1u) << name;
    const auto& part = w.object("Part");
    EXPECT_EQ(part.hint(), "Деталь");
    EXPECT_EQ(part.material().diffuse, glm::vec4(1, 0.5f, 0, 1));
    EXPECT_EQ(part.material().blending, scene::BlendingMode::Transparency);
    EXPECT_EQ(w.object("Other").material().blending, scene::BlendingMode::Opaque);
    EXPECT_EQ(part.absolutePosition(), glm::vec4(0, 0, 55.3f, 1));
    EXPECT_FALSE(w.object("O_T1").visible());
}

TEST(FrameCaption, FrameRateInTheUsersLocale) {
    const char* format = "Окно.   Производительность видеокарты = %.1f FPS";
    struct Case {
        QLocale::Language language;
        float fps;
        const char* expected;
    };
    // The Russian rows expect a decimal comma, and 1234,6 shows that thousands are not grouped.
    const Case cases[] = {
        {QLocale::Russian, 59.94f, "Окно.   Производительность видеокарты = 59,9 FPS"},
        {QLocale::English, 59.94f, "Окно.   Производительность видеокарты = 59.9 FPS"},
        {QLocale::Russian, 1234.56f, "Окно.   Производительность видеокарты = 1234,6 FPS"},
        {QLocale::English, 0.0f, "Окно.   Производительность видеокарты = 0.0 FPS"},
    };
    // A default-constructed QLocale copies the current default. That default is shared by the
    // whole process, so it is put back for the tests that follow.
    const QLocale saved;
    for (const Case& c : cases) {
        QLocale::setDefault(QLocale(c.language));
        EXPECT_EQ(TFormMehanizm::formatFpsCaption(format, c.fps), QString(c.expected));
    }
    QLocale::setDefault(saved);
}

TEST_F(FrameTest, TimersResizeAndWheel) {
    CapturedErrors errors;
    TFormMehanizm w(kLayout);
    w.create();
    ASSERT_NE(w.Timer3, nullptr);
    EXPECT_EQ(w.Timer3->interval(), 1000);
    EXPECT_TRUE(w.Timer3->enabled());
    // Fires the caption step directly instead of waiting out the 1000 ms interval.
    w.Timer3->tick();
    // The frame rendered at creation is put off while hidden: no frame drawn yet.
    EXPECT_EQ(w.windowTitle(), TFormMehanizm::formatFpsCaption(kLayout.fpsCaption, 0.0f));

    w.show();
    w.resize(700, 500);
    QApplication::processEvents();
    // The label sits 60 above the bottom of a height that is the new 500 plus the frame's extra.
    EXPECT_EQ(w.bsSkinLabel4->y(), 500 + TFormMehanizm::kFrameExtra - 60);
    EXPECT_EQ(w.bsSkinLabel4->text(), QString("Разработал: Ведрамов"));

    w.FormMouseWheel(120);
    EXPECT_NEAR(w.object("O_T1").scale().x, 0.33f, 1e-6f);
    EXPECT_EQ(w.object("O_T2").scale(), w.object("O_T1").scale());
}

namespace {
// One wheel notch away from the user, delivered by Qt to `target` (a widget, or
// the viewer's native surface, where the window system delivers it) at its centre.
template <typename Target> void sendWheelNotch(Target* target) {
    // The function is a template because QWidget and QWindow both offer these calls but share no
    // base class that declares them.
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent runs the handlers before it returns, so a caller can read the new camera distance
    // straight away.
    QApplication::sendEvent(target, &wheel);
}
} // namespace

TEST_F(FrameTest, OneWheelNotchZoomsOnceWhereverTheCursorIs) {
    writeModels();
    CapturedErrors errors;
    TFormMehanizm w(kLayout);
    w.create();
    auto* slider = new skin::SkinSlider(w.controlPanel);
    slider->setRange(0, 100);
    // The value starts mid-range, so a wheel step in either direction would show in the check at
    // the end.
    slider->setValue(50);
    w.show();
    QApplication::processEvents();

    // Compares a ratio, since each call starts from the distance the previous one left. One notch
    // gives 1.1; a notch handled twice, by the target and again by the window, would give 1.21. A
    // failed ASSERT leaves only the lambda, so the remaining targets are still tried.
    const auto zoomsOnce = [&w](auto* target) {
        ASSERT_NE(target, nullptr);
        const float before = w.GLCamera1->distanceToTarget();
        sendWheelNotch(target);
        EXPECT_NEAR(w.GLCamera1->distanceToTarget() / before, 1.1f, 1e-5f)
            << target->objectName().toStdString();
    };
    zoomsOnce(w.GLSceneViewer1->surface());
    zoomsOnce(w.controlPanel);
    zoomsOnce(slider);
    EXPECT_EQ(slider->value(), 50); // the window took the wheel, not the slider
    EXPECT_TRUE(errors.messages.empty());
}

TEST_F(FrameTest, RedrawGoesOnAfterTheWindowIsClosedAndShownAgain) {
    writeModels();
    CapturedErrors errors;
    TFormMehanizm w(kLayout);
    w.create();
    w.Timer3->setEnabled(false); // its caption step would reset the frame count
    // Pumps events until three more frames are counted or the time is up, and returns how many
    // came. The subtraction is unsigned, so a counter reset in between would wrap to a huge number
    // and pass the check.
    const auto framesWithin = [&w](int ms) {
        const std::uint64_t start = w.GLSceneViewer1->frameCount();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms && w.GLSceneViewer1->frameCount() < start + 3)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        return w.GLSceneViewer1->frameCount() - start;
    };
    w.show();
    EXPECT_GE(framesWithin(5000), 3u);
    w.close();
    QApplication::processEvents();
    w.show();
    EXPECT_GE(framesWithin(5000), 3u);
}

TEST_F(FrameTest, WindowsShareTheirMeshesAndShadersWhicheverShowsFirst) {
    writeModels();
    TFormMehanizm first(kLayout), second(kLayout);
    first.create();
    second.create();
    first.GLSceneViewer1->renderOnce(); // hidden, as at start-up: no GPU work yet
    EXPECT_EQ(first.GLSceneViewer1->meshUploads(), 0u);
    first.show();
    second.show();
    QElapsedTimer clock;
    clock.start();
    // The first window must draw at least twice, so that uploading its meshes again on a later
    // frame would raise the count checked below.
    while (clock.elapsed() < 5000 &&
           !(first.GLSceneViewer1->framesDrawn() > 1 && second.GLSceneViewer1->framesDrawn() > 0))
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    // The loop may also have ended on its time limit, so both viewers must be valid before their
    // contexts are compared.
    ASSERT_TRUE(first.GLSceneViewer1->isValid() && second.GLSceneViewer1->isValid());
    EXPECT_TRUE(QOpenGLContext::areSharing(first.GLSceneViewer1->context(),
                                           second.GLSceneViewer1->context()));
    EXPECT_EQ(first.GLSceneViewer1->meshUploads(), 2u); // its two parts, once each
}
