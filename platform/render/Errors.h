#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace render {

// Where exceptions thrown by the viewer's callbacks (post-render, mouse, click,
// wheel) end up. They run from paintGL and Qt's event handlers, which must never
// see an exception; the application installs a handler that shows the message.
using ErrorHandler = std::function<void(const std::exception&)>;

// An empty handler restores the default, which prints the message to stderr.
void setErrorHandler(ErrorHandler handler);

// Hands the error to the installed handler. Never throws.
void reportError(const std::exception& error) noexcept;

// Anything that is not a std::exception is reported as "Unknown error".
void reportUnknownError() noexcept;

// Runs fn; whatever it throws is reported and the rest of fn is skipped.
template <class F>
void runGuarded(F&& fn) noexcept
{
    try {
        std::forward<F>(fn)();
    } catch (const std::exception& e) {
        reportError(e);
    } catch (...) {
        reportUnknownError();
    }
}

} // namespace render
