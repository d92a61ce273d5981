#include "app/LaunchTiming.h"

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
        } else if (event->type() == QEvent::Hide && m_shown && !m_vanished) {
            m_vanished = true;
            std::printf("vanished %lld\n", realtimeNanoseconds());
            std::fflush(stdout);
        }
        return false;
    }

private:
    bool m_shown = false;
    bool m_vanished = false;
};

} // namespace

bool launchTimingAsked() { return std::getenv("TRANSMISSION_TIMING") != nullptr; }

void reportLaunchTiming(QWidget* mainWindow) {
    mainWindow->installEventFilter(new TimingFilter(mainWindow));
}

} // namespace app
