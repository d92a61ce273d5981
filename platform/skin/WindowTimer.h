#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace skin {

// A window timer as the layouts declare them: interval in milliseconds,
// enabled flag, and a handler. The handler can be run directly with tick(),
// which is how tests and other code drive motions without waiting.
//
// Motions were tuned for a platform whose timer ticks came at most every
// 15.625 ms, so intervals below that run at kMinPeriodMs; longer intervals are
// used as given. An interval of 0 (or less) never ticks.
class WindowTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int kMinPeriodMs = 16;

    WindowTimer(int intervalMs, bool enabled, QObject* parent = nullptr);

    int interval() const { return m_interval; }
    // A running timer starts counting its new period from now.
    void setInterval(int intervalMs);

    bool enabled() const { return m_enabled; }
    // Enabling a running timer (or disabling a stopped one) changes nothing;
    // in particular the running period is not restarted.
    void setEnabled(bool on);

    // The period the underlying timer runs at for a given interval.
    static int effectivePeriod(int intervalMs);
    int effectiveInterval() const { return effectivePeriod(m_interval); }

    // Runs onTimer once. Whatever it throws goes to skin::reportError.
    // A tick that arrives while the handler still runs (a modal box opened
    // inside it) is dropped rather than nested.
    void tick();

    std::function<void()> onTimer;

    // For inspection: the QTimer doing the work, and how many times it has
    // been (re)started since construction.
    const QTimer& qtimer() const { return m_timer; }
    int starts() const { return m_starts; }

private:
    void update();

    QTimer m_timer;
    int m_interval;
    bool m_enabled;
    bool m_inTick = false;
    int m_starts = 0;
};

} // namespace skin
