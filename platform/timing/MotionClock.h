#pragma once

#include <QtGlobal>

#include <optional>
#include <vector>

namespace skin {

// Motion time that moves only when told. While one exists, window timers and
// idle clocks leave their real timers alone: they count from this clock and
// tick only when advance() passes their due times, each tick a full handler
// call, in order of due time. A recording drives it one frame at a time, so
// the motion in the file runs at the speed the window shows it, however long
// each frame takes to draw.
class MotionClock {
public:
    // What ticks on the clock: a window timer or an idle clock.
    class Client {
    public:
        // Motion time (ms) of the next tick; nothing while stopped.
        virtual std::optional<qint64> nextDueMs() const = 0;
        // Delivers the tick due now.
        virtual void tickDue(qint64 nowMs) = 0;

    protected:
        ~Client() = default;
    };

    // Only one at a time; timers made or started from now on count on it.
    MotionClock();
    ~MotionClock();
    MotionClock(const MotionClock&) = delete;
    MotionClock& operator=(const MotionClock&) = delete;

    // The clock in force, or null.
    static MotionClock* active();

    qint64 nowMs() const { return m_now; }
    // Moves time on by `ms`, delivering every tick that falls due on the way.
    void advance(qint64 ms);

    void attach(Client* client);
    void detach(Client* client);

private:
    std::vector<Client*> m_clients;
    qint64 m_now = 0;
};

} // namespace skin
