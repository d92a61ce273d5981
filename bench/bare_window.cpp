// The floor of bench/startup_bench.sh: a bare Qt program that shows one empty
// window of the main window's size, timed by the same hook as the program.

#include "app/LaunchTiming.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(934, 567);
    if (app::launchTimingAsked())
        app::reportLaunchTiming(&window);
    window.show();
    return QApplication::exec();
}
