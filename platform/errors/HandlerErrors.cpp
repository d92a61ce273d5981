#include "platform/errors/HandlerErrors.h"

#include <cstdio>
#include <stdexcept>

namespace platform {
namespace {

ErrorHandler& installedHandler() {
    static ErrorHandler handler;
    return handler;
}

void printToStderr(const std::exception& error) noexcept {
    std::fprintf(stderr, "%s\n", error.what());
}

} // namespace

void setErrorHandler(ErrorHandler handler) {
    installedHandler() = std::move(handler);
}

void reportError(const std::exception& error) noexcept {
    const ErrorHandler& handler = installedHandler();
    if (!handler) {
        printToStderr(error);
        return;
    }
    try {
        handler(error);
    } catch (const std::exception& nested) {
        // The error box itself failed; at least keep both messages.
        printToStderr(error);
        printToStderr(nested);
    } catch (...) {
        printToStderr(error);
    }
}

void reportUnknownError() noexcept {
    try {
        reportError(std::runtime_error("Unknown error"));
    } catch (...) {
        // std::runtime_error's constructor could only fail on allocation.
    }
}

} // namespace platform
