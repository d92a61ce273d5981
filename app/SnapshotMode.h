#pragma once

#include "app/CommandLine.h"

namespace app {

// Draws a window's view off screen into a PNG picture, as the command line
// asks: creates the window as start-up would, without putting it on screen,
// runs the motion for its seconds on a motion clock, and renders the view at
// the asked size with the window's framing. Needs the QApplication. Returns
// the exit code: 0 when the picture is written whole, 1 otherwise, with the
// message on stderr and no file left behind.
int runSnapshot(const SnapshotRequest& request);

} // namespace app
