#pragma once

// The platform's one error sink, under this layer's name.
#include "platform/errors/HandlerErrors.h"

namespace skin {
using platform::ErrorHandler;
using platform::reportError;
using platform::reportUnknownError;
using platform::runGuarded;
using platform::setErrorHandler;
} // namespace skin
