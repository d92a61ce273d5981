/*
 * Advances motion time by picking, over and over, the attached client whose tick falls due first
 * and setting the time to that tick before delivering it. The clock in force is kept in a
 * file-wide pointer, where timers find it.
 */
#include "platform/timing/MotionClock.h"

#include <algorithm>
#include <stdexcept>

namespace skin {

namespace {
MotionClock* g_active = nullptr;
} // namespace

MotionClock::MotionClock() {
    if (g_active)
        throw std::logic_error("a motion clock is already in force");
    g_active = this;
}

MotionClock::~MotionClock() {
    g_active = nullptr;
}

MotionClock* MotionClock::active() {
    return g_active;
}

void MotionClock::attach(Client* client) {
    if (std::find(m_clients.begin(), m_clients.end(), client) == m_clients.end())
        m_clients.push_back(client);
}

void MotionClock::detach(Client* client) {
    m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), client), m_clients.end());
}

void MotionClock::advance(qint64 ms) {
    const qint64 end = m_now + std::max<qint64>(ms, 0);
    for (;;) {
        // The earliest due tick; among equals the client attached first.
        Client* next = nullptr;
        // One past the end, so a tick due exactly at end is still delivered.
        qint64 due = end + 1;
        for (Client* c : m_clients) {
            const std::optional<qint64> at = c->nextDueMs();
            if (at && *at < due) {
                due = *at;
                next = c;
            }
        }
        if (!next)
            break;
        m_now = std::max(m_now, due);
        // Called outside the loop over m_clients, so a handler may attach or detach clients.
        next->tickDue(m_now);
    }
    m_now = end;
}

} // namespace skin
