#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace render {

// The viewer's frame-rate measurement. At the start of a frame with a count of
// 0 the start time is taken; after the frame the count goes up and, once time
// has passed since the start, fps = count / (now - start). reset() restarts the
// measurement and leaves the last figure readable.
class FrameCounter {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    FrameCounter();
    // Tests drive the counter with their own clock.
    explicit FrameCounter(Now now);

    void frameStarted();
    void frameFinished();
    void reset();

    float framesPerSecond() const { return m_fps; }
    std::uint64_t count() const { return m_count; }

private:
    Now m_now;
    std::uint64_t m_count = 0;
    Clock::time_point m_start{};
    float m_fps = 0.0f;
};

} // namespace render
