#include "app/LaunchTiming.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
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

class TimingFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && !m_shown) {
            m_shown = true;
            std::printf("shown %lld\n", realtimeNanoseconds());
            std::fflush(stdout);
            // After this paint is on screen: close the way the user would.
            QTimer::singleShot(0, window, [window] { window->close(); });
        }
        return false;
    }

private:
    bool m_shown = false;
};

} // namespace

bool launchTimingAsked() { return std::getenv("TRANSMISSION_TIMING") != nullptr; }

void reportLaunchTiming(QWidget* mainWindow) {
    mainWindow->installEventFilter(new TimingFilter(mainWindow));
    // The message loop ends once the closing effect has played: nothing of
    // the window is left on screen from then on.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
        std::printf("vanished %lld\n", realtimeNanoseconds());
        std::fflush(stdout);
    });
}

} // namespace app
