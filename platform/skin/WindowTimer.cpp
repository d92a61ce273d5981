#include "platform/skin/WindowTimer.h"

#include "platform/skin/Errors.h"

#include <algorithm>

namespace skin {

WindowTimer::WindowTimer(int intervalMs, bool enabled, QObject* parent)
    : QObject(parent), m_interval(intervalMs), m_enabled(enabled)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { deliverDue(m_clock.elapsed()); });
    update();
}

int WindowTimer::effectivePeriod(int intervalMs)
{
    if (intervalMs <= 0)
        return 0;
    return intervalMs < kMinPeriodMs ? kMinPeriodMs : intervalMs;
}

void WindowTimer::setInterval(int intervalMs)
{
    if (intervalMs == m_interval)
        return;
    m_interval = intervalMs;
    update();
}

void WindowTimer::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    update();
}

void WindowTimer::update()
{
    m_timer.stop();
    const int period = effectiveInterval();
    if (!m_enabled || period <= 0)
        return;
    m_timer.start(period);
    m_clock.start();
    m_delivered = 0;
    ++m_starts;
}

void WindowTimer::deliverDue(qint64 elapsedMs)
{
    const int period = effectiveInterval();
    if (period <= 0)
        return;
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
    for (qint64 i = 0; i < due && m_enabled && m_starts == starts; ++i) {
        ++m_delivered;
        tick();
    }
}

void WindowTimer::tick()
{
    if (m_inTick || !onTimer)
        return;
    m_inTick = true;
    // A copy, so a handler that replaces onTimer does not destroy itself mid-call.
    const std::function<void()> handler = onTimer;
    runGuarded(handler);
    m_inTick = false;
}

} // namespace skin
