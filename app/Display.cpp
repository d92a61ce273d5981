/*
 * Decides before Qt starts whether the program can open its windows, and starts a private Xvfb
 * server when off-screen work has no display. checkDisplay reads the environment, tries the X
 * display itself and returns either an error text or a result that may own a VirtualDisplay. That
 * object keeps the server running for as long as it lives. platformDrawsOpenGL repeats the
 * platform test later, on the plugin Qt really loaded.
 */
#include "app/Display.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string_view>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace app {

namespace {

// An unset variable and an empty one look the same to callers.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The full path of an executable found in PATH, or empty.
std::string findInPath(const std::string& program) {
    const std::string path = environment("PATH");
    std::size_t start = 0;
    // The bound includes size() so that an empty last entry counts: "/usr/bin:" is tried as
    // "/usr/bin" and then as the current folder.
    while (start <= path.size()) {
        // find gives npos after the last colon, and min turns that into the end of the text.
        const std::size_t end = std::min(path.find(':', start), path.size());
        const std::string folder = path.substr(start, end - start);
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

// Platforms that draw no OpenGL window (the viewer needs one).
bool isNonDrawingPlatform(std::string_view name) {
    for (std::string_view p : {"offscreen", "minimal", "minimalegl", "vnc", "linuxfb"})
        if (name == p)
            return true;
    return false;
}

} // namespace

// Forks, runs Xvfb in the child and waits in the parent for its display number. It returns only
// with a server that takes connections and throws otherwise.
std::unique_ptr<VirtualDisplay> VirtualDisplay::start() {
    const std::string xvfb = findInPath("Xvfb");
    if (xvfb.empty())
        throw std::runtime_error("Xvfb is not installed");
    int fds[2];
    if (::pipe(fds) != 0)
        throw std::runtime_error(std::string("cannot start Xvfb: ") + std::strerror(errno));
    // Taken before the fork, so the child can tell whether its parent is still the same process.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw std::runtime_error(std::string("cannot start Xvfb: ") + std::strerror(errno));
    }
    if (pid == 0) {
        // The server goes when this process goes, even by SIGKILL.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have ended before prctl took effect, and then no signal would ever come;
        // a changed parent shows this.
        if (::getppid() != parent)
            ::_exit(1);
        ::close(fds[0]);
        const int quiet = ::open("/dev/null", O_RDWR);
        ::dup2(quiet, STDIN_FILENO);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        // The pipe's write end stays open across exec, and -displayfd tells Xvfb to choose a free
        // display and write its number there.
        const std::string fd = std::to_string(fds[1]);
        ::execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1200x24",
                "-nolisten", "tcp", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // Xvfb writes its display number once it takes connections.
    std::string number;
    // The 20000 ms below apply to each wait, not to the whole start.
    pollfd wait{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && ::poll(&wait, 1, 20000) > 0) {
        char buffer[16];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        // Zero means end of file: the parent has closed its own write end, so a server that exits
        // early ends the wait at once.
        if (n <= 0)
            break;
        number.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' '))
        number.pop_back();
    // Covers a timeout, an early exit and unexpected text alike; the child is stopped and reaped
    // before the exception leaves.
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        throw std::runtime_error("Xvfb did not start");
    }
    return std::unique_ptr<VirtualDisplay>(new VirtualDisplay(pid, ":" + number));
}

// Waiting after the signal reaps the child, so no zombie remains. X connections to this display
// must be finished by then, as they end with the server.
VirtualDisplay::~VirtualDisplay() {
    ::kill(m_pid, SIGTERM);
    ::waitpid(m_pid, nullptr, 0);
}

// Must run before the QApplication is made, because Qt reads the variables set here when it
// starts. An empty error means it can go on.
DisplayCheck checkDisplay(bool drawsOffScreen, const std::string& usage) {
    DisplayCheck check;
    const std::string platform = environment("QT_QPA_PLATFORM");
    if (isNonDrawingPlatform(platform)) {
        check.error = "the Qt platform '" + platform +
                      "' draws no OpenGL windows; unset QT_QPA_PLATFORM" +
                      (drawsOffScreen ? " (without a display: xvfb-run -a " + usage + ")" : "");
        return check;
    }
    const bool usesX = platform.empty() || platform.starts_with("xcb");
    const std::string display = environment("DISPLAY");
    // Only X displays are tested here; with Wayland or another platform plugin the choice is left
    // to Qt.
    if (!environment("WAYLAND_DISPLAY").empty() || !usesX)
        return check;
    if (!display.empty()) {
        // Qt aborts the whole process on a display it cannot open.
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        const bool open = !xcb_connection_has_error(connection);
        xcb_disconnect(connection);
        if (!open)
            check.error = "cannot open the display '" + display + "'" +
                          (drawsOffScreen ? "; without one: xvfb-run -a " + usage : "");
        return check;
    }
    if (!drawsOffScreen) {
        check.error =
            "no display (DISPLAY is not set): the program's windows need a desktop session";
        return check;
    }
    try {
        // The result owns the server, so the caller must keep it until the windows are gone.
        check.virtualDisplay = VirtualDisplay::start();
        ::setenv("DISPLAY", check.virtualDisplay->name().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    } catch (const std::runtime_error& e) {
        check.error = "no display (DISPLAY is not set) and " + std::string(e.what()) +
                      "; install Xvfb (Debian: apt-get install xvfb) or run: xvfb-run -a " + usage;
    }
    return check;
}

// Needs an existing QGuiApplication, since the name is that of the loaded plugin; `why` is set
// only on false.
bool platformDrawsOpenGL(std::string& why) {
    const std::string name = QGuiApplication::platformName().toStdString();
    if (!isNonDrawingPlatform(name))
        return true;
    why = "the Qt platform '" + name + "' draws no OpenGL windows";
    return false;
}

} // namespace app
