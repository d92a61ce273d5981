#pragma once

// One mechanism window made as start-up makes it, for the modes of the
// command line that need only that window.

#include <string>

namespace viewer {
class TFormMehanizm;
struct FrameLayout;
struct RecordMotion;
} // namespace viewer

namespace app {

class SingleWindow {
public:
    // Creates the window of that class and runs its creation handler.
    explicit SingleWindow(const std::string& className);
    // Destroys it when destroy() did not.
    ~SingleWindow();
    SingleWindow(const SingleWindow&) = delete;
    SingleWindow& operator=(const SingleWindow&) = delete;

    viewer::TFormMehanizm& window() const { return *m_window; }
    const viewer::FrameLayout& layout() const { return *m_layout; }
    // The window's motion of that name; std::logic_error when it has none.
    const viewer::RecordMotion& motion(const std::string& name) const;

    void destroy();

private:
    std::size_t m_index = 0;
    const viewer::FrameLayout* m_layout = nullptr;
    viewer::TFormMehanizm* m_window = nullptr;
};

} // namespace app
