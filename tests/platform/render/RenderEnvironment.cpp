#include "platform/render/SceneViewer.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One QApplication for the whole program, made after the GL surface format is
// set, and only when tests run (not when CTest merely lists them).
class RenderEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "render_test";
        static char* argv[] = {name, nullptr};
        render::installDefaultSurfaceFormat();
        m_app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QApplication> m_app;
};

[[maybe_unused]] ::testing::Environment* const kRenderEnvironment =
    ::testing::AddGlobalTestEnvironment(new RenderEnvironment);

} // namespace
