/*
 * Puts a one-shot event filter on a window; it runs the stored action at the first paint event and
 * lets that event continue.
 */
#include "app/FirstPaint.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace app {

namespace {

class FirstPaintFilter : public QObject {
public:
    FirstPaintFilter(QWidget* window, std::function<void()> action)
        : QObject(window), m_action(std::move(action)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // Unhooked before the action runs, so a nested paint cannot run it twice; deleteLater
            // keeps m_action alive meanwhile.
            watched->removeEventFilter(this);
            deleteLater();
            m_action();
        }
        return false;
    }

private:
    std::function<void()> m_action;
};

} // namespace

void onFirstPaint(QWidget* window, std::function<void()> action) {
    window->installEventFilter(new FirstPaintFilter(window, std::move(action)));
}

} // namespace app
