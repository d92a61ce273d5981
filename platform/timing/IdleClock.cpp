/*
 * Produces paced steps with a delta and a running time, driven by its own timer, by requestStep()
 * or by a MotionClock. If a MotionClock is active at construction, the clock attaches to it, takes
 * its time from it and leaves the pace timer and requestStep() idle. Whatever the driver, step()
 * does the work, measuring time from m_origin, which is moved forward to leave out pauses and
 * dropped time.
 */
#include "platform/timing/IdleClock.h"

#include "platform/errors/HandlerErrors.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <chrono>

namespace skin {
namespace {

constexpr int kFallbackPaceMs = 16;

int screenRefreshPeriodMs() {
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const QScreen* screen = app ? QGuiApplication::primaryScreen() : nullptr;
    const double rate = screen ? screen->refreshRate() : 0.0;
    // Also catches the 0.0 used when there is no screen. A 60 Hz screen gives 16 ms.
    if (rate < 10.0 || rate > 1000.0)
        return kFallbackPaceMs;
    // Round down: a step slightly early is caught by the next frame anyway.
    return std::max(1, static_cast<int>(1000.0 / rate));
}

} // namespace

IdleClock::IdleClock(QObject* parent) : QObject(parent), m_paceInterval(screenRefreshPeriodMs()) {
    m_pace.setTimerType(Qt::PreciseTimer);
    connect(&m_pace, &QTimer::timeout, this, [this] { step(); });
    m_motionClock = MotionClock::active();
    if (m_motionClock)
        m_motionClock->attach(this);
}

IdleClock::~IdleClock() {
    if (MotionClock* clock = motionClock())
        clock->detach(this);
}

MotionClock* IdleClock::motionClock() const {
    // The stored pointer is only compared, not dereferenced, before it is known to be the active
    // clock. Once another clock or none is active, callers get null and fall back to the ordinary
    // time source and timer.
    return m_motionClock && m_motionClock == MotionClock::active() ? m_motionClock : nullptr;
}

std::optional<qint64> IdleClock::nextDueMs() const {
    if (!m_enabled)
        return std::nullopt;
    return m_lastStepMs + kMotionStepMs;
}

void IdleClock::tickDue(qint64 nowMs) {
    // Recorded even if step() refuses, so the next due time still moves on.
    m_lastStepMs = nowMs;
    step();
}

double IdleClock::steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double IdleClock::now() const {
    if (const MotionClock* clock = motionClock())
        return static_cast<double>(clock->nowMs()) / 1000.0;
    return m_source ? m_source() : steadySeconds();
}

void IdleClock::setEnabled(bool on) {
    if (on == m_enabled)
        return;
    m_enabled = on;
    const double t = now();
    if (on) {
        // Paused at 5 s and resumed at 8 s, the origin moves by 3 s and the next delta leaves the
        // pause out.
        if (m_started)
            m_origin += t - m_pausedAt;
        else
            m_origin = t;
        m_started = true;
        if (const MotionClock* clock = motionClock())
            m_lastStepMs = clock->nowMs();
        restartPace(m_paceInterval);
    } else {
        m_pausedAt = t;
        m_pace.stop();
    }
}

void IdleClock::setTimeSource(TimeSource source) {
    m_source = std::move(source);
    m_lastTime = 0.0;
    // While disabled this becomes false, so the next enabling takes a fresh origin.
    m_started = m_enabled;
    m_origin = now();
    m_pausedAt = m_origin;
}

void IdleClock::setPaceInterval(int ms) {
    m_paceInterval = std::max(1, ms);
    if (m_enabled)
        restartPace(m_paceInterval);
}

void IdleClock::restartPace(int ms) {
    if (!motionClock())
        m_pace.start(ms);
}

void IdleClock::requestStep() {
    if (!m_enabled || m_stepQueued || motionClock())
        return;
    m_stepQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the step, so that a request made inside onProgress can queue another
            // one.
            m_stepQueued = false;
            if (step() && m_enabled) {
                // Frames drive the clock now; give the next frame time to
                // arrive before the timer steps in on its own.
                restartPace(2 * m_paceInterval);
            }
        },
        Qt::QueuedConnection);
}

bool IdleClock::step() {
    if (!m_enabled || m_inStep)
        return false;
    m_inStep = true;

    const double t = now() - m_origin;
    // A source that runs backwards gives a delta of 0, so the reported time does not decrease.
    double delta = std::max(0.0, t - m_lastTime);
    if (m_maxDeltaTime > 0.0 && delta > m_maxDeltaTime) {
        // With a limit of 0.1 s and a delta of 0.5 s, the origin moves by 0.4 s; otherwise the
        // excess would return in the next step.
        m_origin += delta - m_maxDeltaTime;
        delta = m_maxDeltaTime;
    }
    const double newTime = m_lastTime + delta;
    m_lastTime = newTime;

    // Done before the handler runs, so that a handler which disables the clock or changes the pace
    // has the last word.
    if (m_enabled)
        restartPace(m_paceInterval);
    if (onProgress) {
        // The copy keeps the running handler alive if it replaces onProgress.
        const auto handler = onProgress;
        platform::runGuarded([&] { handler(delta, newTime); });
    }
    m_inStep = false;
    return true;
}

} // namespace skin
