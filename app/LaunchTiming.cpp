#include "app/LaunchTiming.h"

#include "app/FirstPaint.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace app {

namespace {

long long realtimeNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

} // namespace

bool launchTimingAsked() {
    return std::getenv("TRANSMISSION_TIMING") != nullptr;
}

void reportLaunchTiming(QWidget* mainWindow) {
    onFirstPaint(mainWindow, [mainWindow] {
        std::printf("shown %lld\n", realtimeNanoseconds());
        std::fflush(stdout);
        // After this paint is on screen: close the way the user would.
        QTimer::singleShot(0, mainWindow, [mainWindow] { mainWindow->close(); });
    });
    // The message loop ends once the closing effect has played: nothing of
    // the window is left on screen from then on.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
        std::printf("vanished %lld\n", realtimeNanoseconds());
        std::fflush(stdout);
    });
}

} // namespace app
