// Compiled into every test program that shows a viewer: the OpenGL format has to
// be the program's before the QApplication exists, which static start-up ensures.
#include "platform/render/SceneViewer.h"

namespace {
[[maybe_unused]] const bool kFormatInstalled = [] {
    render::installDefaultSurfaceFormat();
    return true;
}();
} // namespace
