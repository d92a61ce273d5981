#pragma once

// What the program draws on. Without a display it says so in one line instead
// of letting the window system abort; the command-line modes start a virtual
// X server (Xvfb) for themselves when one is installed.

#include <memory>
#include <string>

namespace app {

// An Xvfb server this process started; it ends with this object, or with the
// process however that ends.
class VirtualDisplay {
public:
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Starts Xvfb on a free display number; throws std::runtime_error with the
    // reason when it cannot.
    static std::unique_ptr<VirtualDisplay> start();
    // ":N", what DISPLAY is to hold.
    const std::string& name() const { return m_name; }

private:
    VirtualDisplay(int pid, std::string name) : m_pid(pid), m_name(std::move(name)) {}
    int m_pid;
    std::string m_name;
};

// What a mode needs of the display, checked before the window system starts.
struct DisplayCheck {
    std::string error;                              // non-empty: end with this message
    std::unique_ptr<VirtualDisplay> virtualDisplay; // keep it while the mode runs
};

// `drawsOffScreen`: the mode draws a window's view for a file (--record,
// --snapshot) rather than showing the program. `usage` is the command to
// suggest under xvfb-run.
DisplayCheck checkDisplay(bool drawsOffScreen, const std::string& usage);

// Whether the window system Qt chose draws OpenGL windows at all (the
// offscreen and minimal platforms do not). Needs the QGuiApplication.
bool platformDrawsOpenGL(std::string& why);

} // namespace app
