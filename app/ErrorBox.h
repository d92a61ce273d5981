#pragma once

namespace app {

// Routes errors raised in handlers to a modal error box with their message.
void installErrorBox();

} // namespace app
