#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace platform {

// Where errors raised by handlers end up. Handlers run from Qt's event loop
// (timers, clicks, the idle clock, the viewer's drawing and mouse callbacks),
// which must never see an exception; the application installs one handler that
// shows the message in an error box.
using ErrorHandler = std::function<void(const std::exception&)>;

// An empty handler restores the default, which prints the message to stderr.
void setErrorHandler(ErrorHandler handler);

// Hands the error to the installed handler. Never throws.
void reportError(const std::exception& error) noexcept;

// Reports an exception that is not a std::exception as "Unknown error".
void reportUnknownError() noexcept;

// Runs fn; anything it throws goes to reportError and the rest of fn is skipped.
template <class F> void runGuarded(F&& fn) noexcept {
    try {
        std::forward<F>(fn)();
    } catch (const std::exception& e) {
        reportError(e);
    } catch (...) {
        reportUnknownError();
    }
}

} // namespace platform
