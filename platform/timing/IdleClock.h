#pragma once

#include "platform/timing/MotionClock.h"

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
//
// A clock made while a MotionClock is in force steps on that clock instead:
// every kMotionStepMs of motion time while enabled, its times counted in it.
class IdleClock : public QObject, private MotionClock::Client {
    Q_OBJECT
public:
    using TimeSource = std::function<double()>; // seconds, monotonic

    // Steps on a motion clock come at the pace of the shortest window timer.
    static constexpr int kMotionStepMs = 16;

    explicit IdleClock(QObject* parent = nullptr);
    ~IdleClock() override;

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
    MotionClock* motionClock() const;
    std::optional<qint64> nextDueMs() const override;
    void tickDue(qint64 nowMs) override;
    double now() const;
    void restartPace(int ms);

    QTimer m_pace;
    TimeSource m_source;
    int m_paceInterval;
    double m_maxDeltaTime = 0.0;
    double m_origin = 0.0; // source time at which currentTime() was 0
    double m_pausedAt = 0.0;
    double m_lastTime = 0.0;
    bool m_enabled = false;
    bool m_started = false;
    bool m_inStep = false;
    bool m_stepQueued = false;
    MotionClock* m_motionClock = nullptr;
    qint64 m_lastStepMs = 0; // motion time of the last step, or of the enabling
};

} // namespace skin
