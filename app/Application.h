#pragma once

#include <functional>

class QWidget;

namespace app {

// Locale, fonts, the STL reader and the error box; call once the QApplication exists.
void prepareApplication();

// Start-up as the program runs it: the shell windows first, then the mechanism
// windows one after another under the splash, which closes at the end. Sets
// every program-wide window reference.
void createWindows();

// Destroys every window start-up created, the mechanism windows first. A
// window that records deletes its unfinished file as it goes. Call once the
// message loop has ended, on every way out of the program.
void destroyWindows();

// A termination request from the system (SIGTERM, SIGINT, SIGHUP) closes the
// main window the way the user would, so the program ends the usual way.
void closeMainWindowOnTerminationSignals();
// Runs `action` with the signal's number, from the event loop, on each
// termination request (SIGTERM, SIGINT, SIGHUP); replaces an earlier action.
void onTerminationSignals(std::function<void(int signal)> action);

// Makes the OpenGL context the viewers share once `window` has painted for the
// first time: the driver loads then, after the user sees the window, not before.
void prepareOpenGLAfterFirstPaint(QWidget* window);

} // namespace app
