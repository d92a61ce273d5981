#pragma once

// Runs an action once, when a window first paints: the moment it is on screen.

#include <functional>

class QWidget;

namespace app {

// `action` runs inside the window's first paint event, before the paint;
// defer what should come after it.
void onFirstPaint(QWidget* window, std::function<void()> action);

} // namespace app
