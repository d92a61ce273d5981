/*
 * Averages the frame rate over all frames since the last reset, so one slow frame moves it little.
 */
#include "platform/render/FrameCounter.h"

#include <utility>

namespace render {

FrameCounter::FrameCounter() : FrameCounter([] { return Clock::now(); }) {}

FrameCounter::FrameCounter(Now now) : m_now(std::move(now)) {}

void FrameCounter::frameStarted() {
    if (m_count == 0)
        m_start = m_now();
}

void FrameCounter::frameFinished() {
    ++m_count;
    const Clock::time_point now = m_now();
    // Equal times would divide by zero; the previous figure stands. Three frames in 0.1 s give 30.
    if (now > m_start) {
        const std::chrono::duration<double> elapsed = now - m_start;
        m_fps = static_cast<float>(static_cast<double>(m_count) / elapsed.count());
    }
}

void FrameCounter::reset() {
    m_count = 0;
    m_start = Clock::time_point{};
}

} // namespace render
