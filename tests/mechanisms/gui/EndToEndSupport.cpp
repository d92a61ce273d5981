#include "tests/mechanisms/gui/EndToEndSupport.h"

#include "app/Application.h"
#include "app/Forms.h"
#include "app/UnitGlavn.h"
#include "platform/render/SceneViewer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <algorithm>

namespace window_tests {

namespace {

CapturedErrors* g_errors = nullptr;
std::filesystem::path g_oldDir;

} // namespace

void waitForFrames(const render::SceneViewer& viewer, std::uint64_t frames) {
    const std::uint64_t target = viewer.framesDrawn() + frames;
    for (int turn = 0; turn < 5000 && viewer.framesDrawn() < target; ++turn)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_GE(viewer.framesDrawn(), target);
}

void clickViewer(render::SceneViewer& viewer, QPoint at) {
    QWindow* surface = viewer.surface();
    ASSERT_NE(surface, nullptr);
    // QTest::mouseMove warps the X cursor, whose motion event may come only
    // after the click: the move is sent as an event of its own.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), surface->mapToGlobal(QPointF(at)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &move);
    QTest::mouseClick(surface, Qt::LeftButton, {}, at);
}

int differingPixels(const QImage& a, const QImage& b) {
    EXPECT_EQ(a.size(), b.size());
    int count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++count;
    return count;
}

void ProgramEndToEnd::SetUpTestSuite() {
    g_oldDir = std::filesystem::current_path();
    std::filesystem::current_path(TM_MODELS_PARENT);
    // The windows live as long as the program, as they do in the program.
    if (!g_errors) {
        app::prepareApplication();
        g_errors = new CapturedErrors;
        app::createWindows();
        app::FormGlavn->show();
    }
}

void ProgramEndToEnd::TearDownTestSuite() {
    std::filesystem::current_path(g_oldDir);
}

const CapturedErrors& ProgramEndToEnd::errors() {
    return *g_errors;
}

} // namespace window_tests
