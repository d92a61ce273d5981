// The viewer as a widget: render once, the frame counter, the post-render
// hook, mesh buffers, picking, depth read-back and the mouse.
#include "tests/platform/render/RenderWorld.h"
#include "tests/support/AddressSpace.h"

#include "platform/render/Errors.h"
#include "platform/render/SharedContext.h"
#include "platform/scene/ProxyObject.h"
#include "platform/scene/Sphere.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace rendertest {
namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 150;

// Collects what reaches render::reportError while it lives.
struct CapturedErrors {
    CapturedErrors() {
        render::setErrorHandler(
            [this](const std::exception& e) { messages.emplace_back(e.what()); });
    }
    ~CapturedErrors() { render::setErrorHandler({}); }
    CapturedErrors(const CapturedErrors&) = delete;
    CapturedErrors& operator=(const CapturedErrors&) = delete;
    std::vector<std::string> messages;
};

// A viewer laid out to fill `window`, at the tests' size, showing `world`.
render::SceneViewer* viewerFilling(QWidget& window, World& world) {
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* viewer = new render::SceneViewer(&window);
    layout->addWidget(viewer);
    viewer->setScene(&world.scene);
    viewer->setCamera(world.camera);
    window.resize(kWidth, kHeight);
    return viewer;
}

TEST(RenderOnce, DrawsAHiddenViewerAndCallsPostRenderWithTheFrameComplete) {
    World world;
    addSquare(world.scene, "Square", 0.0f, 30.0f, {1.0f, 1.0f, 0.0f, 1.0f});
    auto viewer = makeViewer(world, kWidth, kHeight);
    ASSERT_FALSE(viewer->isVisible());

    int calls = 0;
    QImage inside;
    viewer->onPostRender = [&] {
        ++calls;
        inside = viewer->grabFrame();
    };
    viewer->renderOnce();

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(viewer->frameCount(), 1u);
    ASSERT_EQ(inside.size(), QSize(kWidth, kHeight));
    EXPECT_EQ(pixel(inside, 0, 0), kBackground);
    EXPECT_NE(pixel(inside, kWidth / 2, kHeight / 2), kBackground);
    EXPECT_EQ(viewer->grabFrame(), inside); // the frame stays there afterwards
    EXPECT_FALSE(viewer->isVisible());
}

TEST(RenderOnce, IsIgnoredWhileAFrameIsBeingDrawn) {
    World world;
    auto viewer = makeViewer(world);
    int calls = 0;
    viewer->onPostRender = [&] {
        ++calls;
        viewer->renderOnce();
    };
    viewer->renderOnce();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(viewer->framesDrawn(), 1u);
}

TEST(RenderOnce, FollowsTheSizeOfAHiddenViewer) {
    World world;
    auto viewer = makeViewer(world, 120, 90);
    viewer->renderOnce();
    EXPECT_EQ(viewer->grabFrame().size(), QSize(120, 90));
    viewer->resize(160, 100);
    viewer->renderOnce();
    EXPECT_EQ(viewer->grabFrame().size(), QSize(160, 100));
    EXPECT_EQ(viewer->frameCount(), 2u);
}

TEST(RenderOnce, DrawsTheLatestSceneStateEachTime) {
    World world;
    auto& square = addSquare(world.scene, "Square", 0.0f, 30.0f, {1.0f, 1.0f, 0.0f, 1.0f});
    auto viewer = makeViewer(world);
    viewer->renderOnce();
    EXPECT_NE(pixel(viewer->grabFrame(), kWidth / 2, kHeight / 2), kBackground);
    square.setVisible(false);
    viewer->renderOnce();
    EXPECT_EQ(pixel(viewer->grabFrame(), kWidth / 2, kHeight / 2), kBackground);
}

TEST(RenderOnce, HiddenCostsNoOpenGLWorkUntilTheFrameIsReadOrTheViewerShown) {
    World world;
    addSquare(world.scene, "Square", 0.0f, 30.0f, {1.0f, 1.0f, 0.0f, 1.0f});
    auto viewer = makeViewer(world, kWidth, kHeight);
    int calls = 0;
    viewer->onPostRender = [&] { ++calls; };
    viewer->renderOnce(); // as every window does at start-up
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(viewer->framesDrawn(), 1u);
    EXPECT_EQ(viewer->meshUploads(), 0u); // nothing went to the GPU

    // Read, it is drawn after all, once.
    EXPECT_NE(pixel(viewer->grabFrame(), kWidth / 2, kHeight / 2), kBackground);
    EXPECT_EQ(viewer->meshUploads(), 1u);
    viewer->grabFrame();
    EXPECT_EQ(viewer->meshUploads(), 1u);
}

TEST(RenderOnce, EveryViewerSharesWithTheOthers) {
    World world;
    addSquare(world.scene, "Square", 0.0f, 30.0f, {1.0f, 1.0f, 0.0f, 1.0f});
    auto first = makeViewer(world, kWidth, kHeight);
    auto second = makeViewer(world, kWidth, kHeight);
    first->show();
    second->show();
    QApplication::processEvents();
    ASSERT_TRUE(first->isValid() && second->isValid());
    EXPECT_TRUE(QOpenGLContext::areSharing(first->context(), second->context()));
    EXPECT_EQ(QOpenGLContext::globalShareContext(), render::sharedContext());
}

TEST(RenderOnce, WorksOnAShownViewer) {
    World world;
    addSquare(world.scene, "Square", 0.0f, 30.0f, {1.0f, 1.0f, 0.0f, 1.0f});
    auto viewer = makeViewer(world);
    viewer->renderOnce(); // made hidden first, as the windows do at start-up
    viewer->show();
    QApplication::processEvents();
    const auto before = viewer->frameCount();
    viewer->renderOnce();
    EXPECT_EQ(viewer->frameCount(), before + 1);
    const QImage image = viewer->grabFrame();
    EXPECT_EQ(pixel(image, 0, 0), kBackground);
    EXPECT_NE(pixel(image, kWidth / 2, kHeight / 2), kBackground);
    viewer->hide();
}

TEST(RenderOnce, WorksInsideAHiddenWindowAndKeepsDrawingOnceShown) {
    World world;
    addSquare(world.scene, "Square", 0.0f, 30.0f, {1.0f, 1.0f, 0.0f, 1.0f});
    QWidget window;
    auto* viewer = viewerFilling(window, world);
    window.layout()->activate();
    ASSERT_EQ(viewer->size(), QSize(kWidth, kHeight));

    viewer->renderOnce();
    ASSERT_EQ(viewer->framesDrawn(), 1u);
    EXPECT_NE(pixel(viewer->grabFrame(), kWidth / 2, kHeight / 2), kBackground);
    const auto uploads = viewer->meshUploads();

    window.show();
    QApplication::processEvents();
    viewer->renderOnce();
    const QImage image = viewer->grabFrame();
    EXPECT_EQ(image.size(), QSize(kWidth, kHeight));
    EXPECT_EQ(pixel(image, 0, 0), kBackground);
    EXPECT_NE(pixel(image, kWidth / 2, kHeight / 2), kBackground);
    EXPECT_EQ(viewer->meshUploads(), uploads); // the context made hidden was kept
    window.hide();
}

// What reaches the screen, read back from the X server: a viewer rendered
// while hidden must still be composed into its window once that is shown.
TEST(RenderOnce, FramesReachTheScreenOnceTheWindowIsShown) {
    for (bool renderedHidden : {true, false}) {
        World world;
        addSquare(world.scene, "Square", 0.0f, 30.0f, {1.0f, 1.0f, 0.0f, 1.0f});
        QWidget window;
        auto* viewer = viewerFilling(window, world);
        // Other test programs share the display and show their windows near its
        // top left; the server keeps no picture of what they cover. This corner
        // stays clear of them.
        const QRect screen = window.screen()->geometry();
        window.move(screen.right() - kWidth - 10, screen.bottom() - kHeight - 10);
        window.layout()->activate();
        if (renderedHidden)
            viewer->renderOnce();
        // Redraw continuously, as the windows do, so events keep coming.
        viewer->onPostRender = [viewer] { viewer->requestFrame(); };
        window.show();
        for (int turn = 0; turn < 500 && viewer->frameCount() < 5; ++turn)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ASSERT_GE(viewer->frameCount(), 5u);
        // Let the last frame be composed and flushed. A window another program
        // maps over ours for a moment reads back black: look again a few frames on.
        QImage shot;
        for (int look = 0; look < 20; ++look) {
            const std::uint64_t seen = viewer->frameCount();
            while (viewer->frameCount() < seen + 2)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            shot = window.screen()->grabWindow(window.winId()).toImage();
            if (!shot.isNull() && pixel(shot, 2, 2) == kBackground)
                break;
        }
        ASSERT_FALSE(shot.isNull());
        const Rgb centre = pixel(shot, kWidth / 2, kHeight / 2);
        EXPECT_GT(centre.r, 200) << centre << " rendered hidden: " << renderedHidden;
        EXPECT_GT(centre.g, 200) << centre;
        EXPECT_EQ(pixel(shot, 2, 2), kBackground) << "rendered hidden: " << renderedHidden;
        viewer->onPostRender = nullptr;
        window.hide();
    }
}

// Run in a child process: a part whose mesh the graphics memory cannot hold
// (the address space leaves room for half of it) is not drawn, the frame and
// the other parts are, and the error names the part once. 0 when so.
int drawAPartTooLargeForTheGraphicsMemory() {
    World world;
    addSquare(world.scene, "Square", 0.0f, 30.0f, {1.0f, 1.0f, 0.0f, 1.0f});
    auto& huge = world.scene.addChild<scene::FreeForm>("Huge");
    huge.setHint("Картер");
    constexpr std::size_t kBytes = std::size_t(512) << 20;
    auto mesh = std::make_unique<scene::MeshObject>();
    mesh->vertices.resize(kBytes / sizeof(glm::vec3)); // never written: costs no memory
    huge.meshObjects().push_back(std::move(mesh));
    huge.meshChanged();
    auto viewer = makeViewer(world, kWidth, kHeight);
    CapturedErrors errors;

    // One frame without it first, so the driver has built what it needs.
    huge.setVisible(false);
    viewer->renderOnce();
    viewer->grabFrame();
    if (!limitAddressSpaceGrowth(kBytes / 2))
        return 2;

    huge.setVisible(true);
    QImage frame;
    for (int i = 0; i < 3; ++i) {
        viewer->renderOnce();
        frame = viewer->grabFrame();
        QCoreApplication::processEvents();
    }
    for (const std::string& m : errors.messages)
        std::fprintf(stderr, "box: %s\n", m.c_str());
    if (errors.messages.size() != 1)
        return 10 + static_cast<int>(errors.messages.size());
    if (frame.isNull() || pixel(frame, kWidth / 2, kHeight / 2) == kBackground)
        return 4;
    return 0;
}

TEST(MeshUpload, APartTooLargeForTheGraphicsMemoryIsNotDrawnAndNamedOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    AllocationsMayFail sanitizerToo;
    const auto run = [] {
        const int code = drawAPartTooLargeForTheGraphicsMemory();
        std::fflush(nullptr);
        std::_Exit(code);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0),
                "box: Part \"Huge\" \\(Картер\\) is not drawn: its model is too large for the "
                "graphics memory\\.");
}

// A frame rendered while hidden is put off until something reads it: only
// then is it drawn and counted, at the time its drawing really took.
TEST(FrameRate, CountsOnlyFramesReallyDrawn) {
    World world;
    addSquare(world.scene, "Square", 0.0f, 30.0f, {1.0f, 1.0f, 0.0f, 1.0f});
    auto viewer = makeViewer(world);
    viewer->renderOnce();
    EXPECT_EQ(viewer->framesDrawn(), 1u);
    EXPECT_EQ(viewer->frameCount(), 0u);
    EXPECT_EQ(viewer->framesPerSecond(), 0.0f);
    viewer->resetPerformanceMonitor(); // as a caption tick would
    EXPECT_EQ(viewer->framesPerSecond(), 0.0f);

    viewer->grabFrame();
    EXPECT_EQ(viewer->frameCount(), 1u);
    EXPECT_GT(viewer->framesPerSecond(), 0.0f);
    viewer->grabFrame(); // read again, not drawn again
    EXPECT_EQ(viewer->frameCount(), 1u);
}

TEST(FrameRate, CountsFramesAndResets) {
    World world;
    auto viewer = makeViewer(world);
    EXPECT_EQ(viewer->framesPerSecond(), 0.0f);
    for (int i = 0; i < 3; ++i) {
        viewer->renderOnce();
        viewer->grabFrame();
    }
    EXPECT_EQ(viewer->frameCount(), 3u);
    const float rate = viewer->framesPerSecond();
    EXPECT_GT(rate, 0.0f);

    viewer->resetPerformanceMonitor();
    EXPECT_EQ(viewer->frameCount(), 0u);
    EXPECT_EQ(viewer->framesPerSecond(), rate); // the last figure stays readable
    viewer->renderOnce();
    viewer->grabFrame();
    EXPECT_EQ(viewer->frameCount(), 1u);
}

TEST(SceneChanges, AskTheViewerToRepaint) {
    World world;
    auto& square = addSquare(world.scene, "Square", 0.0f, 30.0f, {1.0f, 1.0f, 0.0f, 1.0f});
    auto viewer = makeViewer(world);
    viewer->renderOnce();
    const auto before = viewer->frameCount();
    viewer->show();
    QApplication::processEvents();
    const auto afterShow = viewer->frameCount();
    EXPECT_GT(afterShow, before); // shown: Qt paints it
    square.setPositionCoordinate(0, 5.0f);
    QApplication::processEvents();
    EXPECT_GT(viewer->frameCount(), afterShow);
    viewer->hide();
}

TEST(MeshBuffers, AreUploadedOncePerMeshVersionAndSharedByProxies) {
    World world;
    auto& square = addSquare(world.scene, "Square", 0.0f, 30.0f, {1.0f, 1.0f, 0.0f, 1.0f});
    auto viewer = makeViewer(world);
    // A hidden viewer draws a frame when it is read.
    auto drawFrame = [&] {
        viewer->renderOnce();
        viewer->grabFrame();
    };
    drawFrame();
    drawFrame();
    EXPECT_EQ(viewer->meshUploads(), 1u);

    auto& copy = world.scene.addChild<scene::ProxyObject>("Copy", &square);
    copy.setPosition({20.0f, 0.0f, 0.0f});
    drawFrame();
    EXPECT_EQ(viewer->meshUploads(), 1u);

    square.meshObjects().front()->vertices[0].x -= 1.0f;
    square.meshChanged();
    drawFrame();
    EXPECT_EQ(viewer->meshUploads(), 2u);

    square.setColor(scene::MaterialColor::Diffuse, {0.0f, 1.0f, 0.0f, 0.5f});
    square.setPositionCoordinate(1, 3.0f);
    drawFrame();
    EXPECT_EQ(viewer->meshUploads(), 2u);
}

TEST(MeshBuffers, FollowAMeshReplacedByAnother) {
    World world;
    auto& square = addSquare(world.scene, "Square", 0.0f, 30.0f, {1.0f, 1.0f, 0.0f, 1.0f});
    auto viewer = makeViewer(world);
    viewer->renderOnce();
    // A mesh with a hole where the middle was: four squares round the centre.
    auto mesh = std::make_unique<scene::MeshObject>();
    for (const glm::vec2 c :
         {glm::vec2(-20, -20), glm::vec2(20, -20), glm::vec2(20, 20), glm::vec2(-20, 20)}) {
        const glm::vec3 a{c.x - 5, c.y - 5, 0}, b{c.x + 5, c.y - 5, 0}, d{c.x + 5, c.y + 5, 0},
            e{c.x - 5, c.y + 5, 0};
        for (const glm::vec3& p : {a, b, d, a, d, e}) {
            mesh->vertices.push_back(p);
            mesh->normals.push_back({0, 0, 1});
        }
    }
    square.meshObjects().clear();
    square.meshObjects().push_back(std::move(mesh));
    square.meshChanged();
    viewer->renderOnce();
    EXPECT_EQ(pixel(viewer->grabFrame(), kWidth / 2, kHeight / 2), kBackground);
}

// An off-screen picture (slides, frames drawn for the recorder) stands the
// right way up: as the viewer's own frame, not turned over.
TEST(RenderToImage, StandsAsTheViewersFrame) {
    World world;
    addSquare(world.scene, "Back", 0.0f, 60.0f, {0, 1, 0, 1});
    auto& above = world.scene.addChild<scene::Sphere>("O_T1", 12.0f);
    above.setPosition({0.0f, 20.0f, 10.0f});
    auto viewer = makeViewer(world);
    viewer->renderOnce();
    const QImage frame = viewer->grabFrame().convertToFormat(QImage::Format_RGB32);
    ASSERT_NE(frame, frame.mirrored(false, true)) << "the scene must tell up from down";
    const QImage picture = viewer->renderToImage(kWidth, kHeight);
    ASSERT_EQ(picture.size(), frame.size());
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            differing += picture.pixel(x, y) != frame.pixel(x, y);
    EXPECT_LT(differing, kWidth * kHeight / 100);
}

TEST(Picking, FindsTheNearestObjectUnderThePoint) {
    World world;
    auto& back = addSquare(world.scene, "Back", 0.0f, 60.0f, {0, 1, 0, 1});
    auto& front = addSquare(world.scene, "Front", 50.0f, 10.0f, {1, 0, 0, 0.0f});
    front.setBlending(scene::BlendingMode::Transparency); // invisible but still there
    auto& marker = world.scene.addChild<scene::Sphere>("O_T1", 3.0f);
    marker.setPosition({-30.0f, 0.0f, 10.0f});
    auto viewer = makeViewer(world);
    viewer->renderOnce();

    // One pixel spans 2 * 25.4 / 384 / 200 * 1000 units at the square.
    const float unitsPerPixel = 2.0f * 25.4f / 384.0f / 200.0f * 1000.0f;
    struct Case {
        int x, y;
        const scene::SceneObject* expected;
    };
    const Case cases[] = {
        {kWidth / 2, kHeight / 2, &front},
        {kWidth / 2 + 30, kHeight / 2, &back},
        {kWidth / 2 - static_cast<int>(30.0f / unitsPerPixel), kHeight / 2, &marker},
        {2, 2, nullptr},
    };
    for (const Case& c : cases) {
        const auto hit = viewer->pick(c.x, c.y);
        if (!c.expected) {
            EXPECT_FALSE(hit.has_value()) << c.x << ", " << c.y;
            continue;
        }
        ASSERT_TRUE(hit.has_value()) << c.x << ", " << c.y;
        EXPECT_EQ(hit->object, c.expected) << c.x << ", " << c.y << ": " << hit->object->name();
        EXPECT_EQ(hit->proxy, nullptr);
    }
    // Picking leaves the frame as it was drawn.
    EXPECT_EQ(pixel(viewer->grabFrame(), 2, 2), kBackground);
}

TEST(Picking, ReportsTheProxyOfAHitCopy) {
    World world;
    auto& master = addSquare(world.scene, "Master", 0.0f, 10.0f, {0, 1, 0, 1});
    master.setPosition({-40.0f, 0.0f, 0.0f});
    auto& copy = world.scene.addChild<scene::ProxyObject>("Copy", &master);
    copy.setPosition({0.0f, 0.0f, 0.0f});
    auto viewer = makeViewer(world);
    viewer->renderOnce();
    const auto hit = viewer->pick(kWidth / 2, kHeight / 2);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, &master);
    EXPECT_EQ(hit->proxy, &copy);
}

// Recording's read-back: every frame handed over once, in order, the top-left
// part of what was drawn, its rows bottom-up, whichever way the driver copies;
// hidden, and shown, where Qt paints, shows and resizes between the frames.
TEST(FrameReadBack, HandsOverEveryFrameInOrderTopLeftRowsBottomUp) {
    for (bool onScreen : {false, true}) {
        SCOPED_TRACE(onScreen ? "shown" : "hidden");
        World world;
        auto& square = addSquare(world.scene, "Square", 0.0f, 30.0f, {1.0f, 1.0f, 0.0f, 1.0f});
        auto viewer = makeViewer(world);
        if (onScreen) {
            viewer->show();
            QApplication::processEvents();
            ASSERT_TRUE(viewer->isValid());
        }
        const int width = 160, height = 120; // holds the frame's centre
        std::vector<QImage> drawn, delivered;
        const render::PixelReadback::Sink keep = [&](const std::uint8_t* bgra, int w, int h) {
            QImage image(w, h, QImage::Format_RGB32);
            for (int row = 0; row < h; ++row)
                std::memcpy(image.scanLine(row),
                            bgra + static_cast<std::size_t>(h - 1 - row) * w * 4,
                            static_cast<std::size_t>(w) * 4);
            delivered.push_back(image);
        };
        viewer->onPostRender = [&] {
            drawn.push_back(viewer->grabFrame());
            EXPECT_TRUE(viewer->readBack(width, height, keep));
        };
        for (bool shown : {true, false, true, false}) {
            square.setVisible(shown);
            viewer->renderOnce();
            QApplication::processEvents(); // on screen: Qt paints and shows it
            if (onScreen && !shown)
                viewer->resize(kWidth + 20, kHeight + 10); // a new framebuffer
        }
        viewer->finishReadBack(keep);
        ASSERT_GE(drawn.size(), 4u);
        ASSERT_EQ(delivered.size(), drawn.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(delivered[i].size(), QSize(width, height));
            for (QPoint p : {QPoint(0, 0), QPoint(kWidth / 2, kHeight / 2), QPoint(kWidth / 2, 50),
                             QPoint(width - 1, height - 1)})
                EXPECT_EQ(pixel(delivered[i], p.x(), p.y()), pixel(drawn[i], p.x(), p.y()));
        }
        EXPECT_NE(pixel(delivered.front(), kWidth / 2, kHeight / 2), kBackground);
        EXPECT_EQ(pixel(delivered.back(), kWidth / 2, kHeight / 2), kBackground);
    }
}

TEST(DepthReadBack, GivesTheDepthOfTheLastFrame) {
    World world;
    addSquare(world.scene, "Square", 0.0f, 30.0f, {1, 1, 0, 1});
    auto viewer = makeViewer(world);
    EXPECT_FALSE(viewer->depthAt(10, 10).has_value()); // no frame, no context yet
    viewer->renderOnce();

    const glm::mat4 projection = world.camera->projection(kWidth, kHeight).matrix;
    const glm::vec4 clip = projection * glm::vec4(0.0f, 0.0f, -1000.0f, 1.0f);
    const float expected = 0.5f * clip.z / clip.w + 0.5f;
    const auto centre = viewer->depthAt(kWidth / 2, kHeight / 2);
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(*centre, expected, 1e-6f);
    EXPECT_EQ(viewer->depthAt(1, 1), 1.0f);
    EXPECT_FALSE(viewer->depthAt(-1, 5).has_value());
    EXPECT_FALSE(viewer->depthAt(5, kHeight).has_value());
}

// A mouse event delivered to the viewer as Qt would deliver it.
void mouse(render::SceneViewer& viewer, QEvent::Type type, Qt::MouseButton button, QPointF at) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, viewer.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&viewer, &event);
}

// Each handler writes what it saw into `log`.
void logInput(render::SceneViewer& viewer, std::vector<std::string>& log) {
    viewer.onMouseMove = [&log](QMouseEvent* e) {
        log.push_back("move " + std::to_string(int(e->position().x())));
    };
    viewer.onMouseDown = [&log](QMouseEvent*) { log.push_back("down"); };
    viewer.onMouseUp = [&log](QMouseEvent*) { log.push_back("up"); };
    viewer.onClick = [&log] { log.push_back("click"); };
    viewer.onWheel = [&log](QWheelEvent* e) {
        log.push_back("wheel " + std::to_string(e->angleDelta().y()));
    };
}

TEST(Mouse, HandlersSeeMovesPressesReleasesAndClicks) {
    World world;
    auto viewer = makeViewer(world);
    std::vector<std::string> log;
    logInput(*viewer, log);

    mouse(*viewer, QEvent::MouseMove, Qt::NoButton, {10, 10});
    mouse(*viewer, QEvent::MouseButtonPress, Qt::LeftButton, {10, 10});
    mouse(*viewer, QEvent::MouseMove, Qt::NoButton, {20, 12});
    mouse(*viewer, QEvent::MouseButtonRelease, Qt::LeftButton, {20, 12});
    EXPECT_EQ(log, (std::vector<std::string>{"move 10", "down", "move 20", "click", "up"}));
}

// Shown, the viewer presents in a native surface, and the window system
// delivers the mouse there: the viewer's handlers see it all the same.
TEST(Mouse, InputToTheSurfaceReachesTheHandlers) {
    World world;
    auto viewer = makeViewer(world);
    std::vector<std::string> log;
    logInput(*viewer, log);
    viewer->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
    QWindow* surface = viewer->surface();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->size(), viewer->size());
    log.clear();

    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(30, 40));
    const QPointF at(30, 40);
    QWheelEvent wheel(at, surface->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(surface, &wheel);
    // The click may bring a move to (30, 40) first, as the pointer goes there.
    std::erase(log, "move 30");
    EXPECT_EQ(log, (std::vector<std::string>{"down", "click", "up", "wheel -120"}));
    viewer->hide();
}

// The surface is a window of its own, so a grab of the widgets (the gallery's
// pictures) paints the last frame where the viewer lies.
TEST(RenderOnce, AGrabOfTheWindowShowsTheFrame) {
    World world;
    addSquare(world.scene, "Square", 0.0f, 30.0f, {1.0f, 1.0f, 0.0f, 1.0f});
    QWidget window;
    auto* viewer = viewerFilling(window, world);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int turn = 0; turn < 500 && viewer->framesPresented() == 0; ++turn)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    const QImage shot = window.grab().toImage();
    EXPECT_EQ(pixel(shot, 2, 2), kBackground);
    const Rgb centre = pixel(shot, kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 200) << centre;
    EXPECT_GT(centre.g, 200) << centre;
}

TEST(Mouse, ClickNeedsTheLeftButtonReleasedOverTheViewer) {
    struct Case {
        const char* name;
        Qt::MouseButton button;
        QPointF releaseAt;
        bool pressFirst;
        int clicks;
    };
    const Case cases[] = {
        {"left inside", Qt::LeftButton, {50, 50}, true, 1},
        {"released outside", Qt::LeftButton, {kWidth + 30.0, 50}, true, 0},
        {"right button", Qt::RightButton, {50, 50}, true, 0},
        {"release without press", Qt::LeftButton, {50, 50}, false, 0},
    };
    for (const Case& c : cases) {
        World world;
        auto viewer = makeViewer(world);
        int clicks = 0;
        viewer->onClick = [&] { ++clicks; };
        if (c.pressFirst)
            mouse(*viewer, QEvent::MouseButtonPress, c.button, {40, 40});
        mouse(*viewer, QEvent::MouseButtonRelease, c.button, c.releaseAt);
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

TEST(Mouse, WheelReachesItsHandler) {
    World world;
    auto viewer = makeViewer(world);
    int delta = 0;
    viewer->onWheel = [&](QWheelEvent* e) { delta = e->angleDelta().y(); };
    QWheelEvent event({50, 50}, viewer->mapToGlobal(QPointF(50, 50)), {}, {0, -120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewer.get(), &event);
    EXPECT_EQ(delta, -120);
}

TEST(Errors, ThrownByCallbacksAreReportedAndGoNoFurther) {
    CapturedErrors errors;
    World world;
    auto viewer = makeViewer(world);
    viewer->onPostRender = [] { throw std::runtime_error("post-render failed"); };
    viewer->onClick = [] { throw std::runtime_error("click failed"); };
    viewer->onMouseMove = [](QMouseEvent*) { throw 42; };
    int ups = 0;
    viewer->onMouseUp = [&](QMouseEvent*) { ++ups; };

    viewer->renderOnce();
    EXPECT_EQ(viewer->framesDrawn(), 1u); // the frame still counts
    mouse(*viewer, QEvent::MouseMove, Qt::NoButton, {10, 10});
    mouse(*viewer, QEvent::MouseButtonPress, Qt::LeftButton, {10, 10});
    mouse(*viewer, QEvent::MouseButtonRelease, Qt::LeftButton, {10, 10});
    EXPECT_EQ(ups, 1); // a failing click does not swallow the release
    EXPECT_EQ(errors.messages,
              (std::vector<std::string>{"post-render failed", "Unknown error", "click failed"}));
}

} // namespace
} // namespace rendertest
