#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace skin {

// The idle-time clock: while enabled it runs one step per turn of the event
// loop and calls onProgress(deltaTime, newTime) with times in seconds.
//
// Steps are paced to the display rather than spinning a core: a precise timer
// at about the screen's refresh period drives them, and a viewer that draws
// continuously can call requestStep() after each frame instead, in which case
// the timer only takes over when frames stop coming (window hidden).
class IdleClock : public QObject {
    Q_OBJECT
public:
    using TimeSource = std::function<double()>; // seconds, monotonic

    explicit IdleClock(QObject* parent = nullptr);

    bool enabled() const { return m_enabled; }
    // Re-enabling continues the time base: the pause is not counted.
    void setEnabled(bool on);

    // Longest delta time handed to onProgress; 0 means no limit. Time beyond
    // the limit is dropped, so newTime stays the sum of the deltas given.
    double maxDeltaTime() const { return m_maxDeltaTime; }
    void setMaxDeltaTime(double seconds) { m_maxDeltaTime = seconds; }

    // Time of the latest step, counted from the first enabling without pauses.
    double currentTime() const { return m_lastTime; }

    // Replaces the time source (empty: steady_clock) and restarts the time base.
    void setTimeSource(TimeSource source);
    static double steadySeconds();

    // Period of the pacing timer in milliseconds.
    int paceInterval() const { return m_paceInterval; }
    void setPaceInterval(int ms);
    const QTimer& paceTimer() const { return m_pace; }

    // Asks for one step on the next turn of the event loop; several requests
    // before that turn give one step.
    void requestStep();

    // One step now. Does nothing and returns false while disabled or when
    // called from inside onProgress. Errors from onProgress go to reportError.
    bool step();

    std::function<void(double deltaTime, double newTime)> onProgress;

private:
    double now() const;
    void restartPace(int ms);

    QTimer m_pace;
    TimeSource m_source;
    int m_paceInterval;
    double m_maxDeltaTime = 0.0;
    double m_origin = 0.0;   // source time at which currentTime() was 0
    double m_pausedAt = 0.0;
    double m_lastTime = 0.0;
    bool m_enabled = false;
    bool m_started = false;
    bool m_inStep = false;
    bool m_stepQueued = false;
};

} // namespace skin
