#pragma once

// What the end-to-end tests share: the program's windows created once per test
// program through its own start-up, with the main window shown, and ways to
// watch a viewer draw.

#include "tests/support/QtEnvironment.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>

#include <cstdint>
#include <filesystem>

namespace render {
class SceneViewer;
} // namespace render

namespace window_tests {

// Lets the event loop run until the viewer has drawn `frames` more frames.
void waitForFrames(const render::SceneViewer& viewer, std::uint64_t frames);

// The mouse moved over the viewer to `at` and clicked there, delivered to the
// native surface the window system gives the viewer's input to.
void clickViewer(render::SceneViewer& viewer, QPoint at);

// Pixels that differ between two frames of one size.
int differingPixels(const QImage& a, const QImage& b);

// Runs in the folder that holds ModeliAnimation/, with every window of the
// program created once for the whole test program and errors captured in
// place of the modal error box.
class ProgramEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // Errors raised since the program's windows were created.
    static const CapturedErrors& errors();
};

} // namespace window_tests
