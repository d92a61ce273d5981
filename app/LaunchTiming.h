#pragma once

// Start-up and shut-down timing for bench/startup_bench.sh. With the variable
// TRANSMISSION_TIMING set, the program prints "shown <ns>" (CLOCK_REALTIME) when
// the main window first paints, closes it as the user would, and prints
// "vanished <ns>" when the message loop ends (the window and its closing
// effect are gone from the screen); the script takes the launch and exit times.

class QWidget;

namespace app {

bool launchTimingAsked();
// Watches `mainWindow`; call before it is shown.
void reportLaunchTiming(QWidget* mainWindow);

} // namespace app
