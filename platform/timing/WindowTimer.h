#pragma once

#include "platform/timing/MotionClock.h"

#include <QElapsedTimer>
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
//
// Ticks are counted from when the timer starts. When Qt delivers a timeout late
// (a heavy frame held the event loop), the ticks that fell due meanwhile are
// delivered at once, each a full handler call, up to kMaxCatchUp; so a motion
// keeps its pace in ticks per second whatever the frame rate. A timer started
// by a late tick's handler (forward handing over to return) counts from that
// tick's due time, so the hand-over loses no ticks either.
//
// A timer made while a MotionClock is in force counts on that clock instead of
// real time, and ticks only as the clock moves.
class WindowTimer : public QObject, private MotionClock::Client {
    Q_OBJECT
public:
    static constexpr int kMinPeriodMs = 16;
    // At 15 frames a second a 16 ms timer falls about 4.2 ticks behind a frame.
    static constexpr int kMaxCatchUp = 5;

    WindowTimer(int intervalMs, bool enabled, QObject* parent = nullptr);
    ~WindowTimer() override;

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

    // Runs onTimer once. Whatever it throws goes to platform::reportError.
    // A tick that arrives while the handler still runs (a modal box opened
    // inside it) is dropped rather than nested.
    void tick();

    std::function<void()> onTimer;

    // What a timeout does `elapsedMs` after the timer (re)started: delivers the
    // ticks due by then, at least one and at most kMaxCatchUp, stopping early
    // when a handler disables or restarts the timer. Ticks further behind than
    // that are dropped. Public so that tests can drive it with their own clock.
    void deliverDue(qint64 elapsedMs);

    // For inspection: the QTimer doing the work, and how many times it has
    // been (re)started since construction.
    const QTimer& qtimer() const { return m_timer; }
    int starts() const { return m_starts; }

private:
    void update();
    // The motion clock this timer counts on, while it is in force.
    MotionClock* motionClock() const;
    std::optional<qint64> nextDueMs() const override;
    void tickDue(qint64 nowMs) override;

    QTimer m_timer;
    QElapsedTimer m_clock;  // since the timer last started
    qint64 m_delivered = 0; // ticks delivered since then
    qint64 m_carried = 0;   // ms the start was behind the tick that made it
    int m_interval;
    bool m_enabled;
    bool m_inTick = false;
    int m_starts = 0;
    MotionClock* m_motionClock = nullptr;
    qint64 m_startMs = 0; // motion time of the last start
};

} // namespace skin
