#include "platform/timing/WindowTimer.h"

#include "platform/errors/HandlerErrors.h"

#include <algorithm>

namespace skin {

namespace {
// How far behind its due time the tick being delivered is (ms); -1 outside a
// tick. A timer that such a tick starts (a motion handing over from forward
// to return) counts its period from that due time, so the hand-over costs the
// motion no pace.
qint64 g_tickLateness = -1;
} // namespace

WindowTimer::WindowTimer(int intervalMs, bool enabled, QObject* parent)
    : QObject(parent), m_interval(intervalMs), m_enabled(enabled) {
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { deliverDue(m_clock.elapsed()); });
    m_motionClock = MotionClock::active();
    if (m_motionClock)
        m_motionClock->attach(this);
    update();
}

WindowTimer::~WindowTimer() {
    if (MotionClock* clock = motionClock())
        clock->detach(this);
}

MotionClock* WindowTimer::motionClock() const {
    return m_motionClock && m_motionClock == MotionClock::active() ? m_motionClock : nullptr;
}

std::optional<qint64> WindowTimer::nextDueMs() const {
    const int period = effectiveInterval();
    if (!m_enabled || period <= 0)
        return std::nullopt;
    return m_startMs - m_carried + (m_delivered + 1) * period;
}

void WindowTimer::tickDue(qint64 nowMs) {
    deliverDue(nowMs - m_startMs);
}

int WindowTimer::effectivePeriod(int intervalMs) {
    if (intervalMs <= 0)
        return 0;
    return intervalMs < kMinPeriodMs ? kMinPeriodMs : intervalMs;
}

void WindowTimer::setInterval(int intervalMs) {
    if (intervalMs == m_interval)
        return;
    m_interval = intervalMs;
    update();
}

void WindowTimer::setEnabled(bool on) {
    if (on == m_enabled)
        return;
    m_enabled = on;
    update();
}

void WindowTimer::update() {
    m_timer.stop();
    const int period = effectiveInterval();
    if (!m_enabled || period <= 0)
        return;
    if (const MotionClock* clock = motionClock()) {
        m_startMs = clock->nowMs();
    } else {
        m_timer.start(period);
        m_clock.start();
    }
    m_delivered = 0;
    m_carried = std::clamp<qint64>(g_tickLateness, 0, static_cast<qint64>(kMaxCatchUp) * period);
    ++m_starts;
}

void WindowTimer::deliverDue(qint64 elapsedMs) {
    const int period = effectiveInterval();
    if (period <= 0)
        return;
    elapsedMs += m_carried;
    const qint64 dueTotal = elapsedMs / period;
    qint64 due = dueTotal - m_delivered;
    if (due > kMaxCatchUp) {
        due = kMaxCatchUp;
        m_delivered = dueTotal - due; // too far behind: the rest is dropped
    }
    // A timeout that comes a little early still ticks; the count catches up
    // on the next one.
    due = std::max<qint64>(due, 1);
    const int starts = m_starts;
    const qint64 outerLateness = g_tickLateness;
    for (qint64 i = 0; i < due && m_enabled && m_starts == starts; ++i) {
        ++m_delivered;
        g_tickLateness = std::max<qint64>(elapsedMs - m_delivered * period, 0);
        tick();
    }
    g_tickLateness = outerLateness;
}

void WindowTimer::tick() {
    if (m_inTick || !onTimer)
        return;
    m_inTick = true;
    // A copy, so a handler that replaces onTimer does not destroy itself mid-call.
    const std::function<void()> handler = onTimer;
    platform::runGuarded(handler);
    m_inTick = false;
}

} // namespace skin
