/*
 * Turns a window's class name into an index into kAllLayouts and uses that same index to pick the
 * start-up step that creates and destroys the window. The two lists must therefore run in the same
 * order, which the constructor checks through the window's object name.
 */
#include "app/SingleWindow.h"

#include "app/Startup.h"
#include "mechanisms/RecordMotions.h"
#include "mechanisms/layouts/AllLayouts.h"
#include "viewer/TFormMehanizm.h"
#include "viewer/core/FrameLayout.h"

#include <stdexcept>

namespace app {

namespace {

std::size_t windowIndex(const std::string& className) {
    for (std::size_t i = 0; i < mechanisms::kAllLayouts.size(); ++i)
        if (className == mechanisms::kAllLayouts[i].frame->className)
            return i;
    throw std::logic_error("unknown window " + className);
}

} // namespace

// m_layout is initialised from m_index, so the header must keep declaring m_index first.
SingleWindow::SingleWindow(const std::string& className)
    : m_index(windowIndex(className)), m_layout(mechanisms::kAllLayouts[m_index].frame) {
    // Start-up creates the windows in the layouts' order.
    m_window = mechanismCreationSteps()[m_index].create();
    if (m_window->objectName() != QLatin1String(className.c_str()))
        throw std::logic_error("start-up and the layouts list the windows differently");
    m_window->create();
}

SingleWindow::~SingleWindow() {
    destroy();
}

void SingleWindow::destroy() {
    // A second call, such as the destructor's after an explicit destroy(), stops here and leaves
    // the shared reference alone.
    if (!m_window)
        return;
    m_window = nullptr;
    mechanismCreationSteps()[m_index].destroy();
}

const viewer::RecordMotion& SingleWindow::motion(const std::string& name) const {
    for (const viewer::RecordMotion& m : mechanisms::recordMotions(*m_layout))
        if (name == m.name)
            return m;
    throw std::logic_error("unknown motion " + name);
}

} // namespace app
