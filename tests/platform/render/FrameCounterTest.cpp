/*
 * Checks the frame counter against a clock moved by hand, so the expected rates follow from simple
 * arithmetic instead of real elapsed time. A helper advances the clock between frameStarted and
 * frameFinished, and the tests then read the count and the rate. The last test uses the counter's
 * default clock and therefore checks the count alone.
 */
#include "platform/render/FrameCounter.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using render::FrameCounter;

// A clock the test moves by hand.
struct ManualClock {
    FrameCounter::Clock::time_point now{FrameCounter::Clock::duration(1s)};
    // The returned function holds this object's address, so the clock must stay in place and
    // outlive the counter's use of it.
    FrameCounter::Now source() {
        return [this] { return now; };
    }
};

// One frame that starts at the clock's time and ends `length` later.
void frame(FrameCounter& counter, ManualClock& clock, FrameCounter::Clock::duration length) {
    counter.frameStarted();
    clock.now += length;
    counter.frameFinished();
}

TEST(FrameCounter, RateIsFramesOverTimeSinceTheFirstFrameStarted) {
    ManualClock clock;
    FrameCounter counter(clock.source());
    EXPECT_EQ(counter.framesPerSecond(), 0.0f);

    frame(counter, clock, 100ms);
    EXPECT_EQ(counter.count(), 1u);
    EXPECT_FLOAT_EQ(counter.framesPerSecond(), 10.0f);

    // From the first start to the last finish: 100 + 150 + 50 + 200 = 500 ms.
    clock.now += 150ms; // idle time between frames counts too
    frame(counter, clock, 50ms);
    frame(counter, clock, 200ms);
    EXPECT_EQ(counter.count(), 3u);
    EXPECT_FLOAT_EQ(counter.framesPerSecond(), 6.0f); // 3 frames in 0.5 s
}

TEST(FrameCounter, ResetRestartsTheMeasurementAndKeepsTheLastFigure) {
    ManualClock clock;
    FrameCounter counter(clock.source());
    frame(counter, clock, 250ms);
    frame(counter, clock, 250ms);
    ASSERT_FLOAT_EQ(counter.framesPerSecond(), 4.0f);

    counter.reset();
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_FLOAT_EQ(counter.framesPerSecond(), 4.0f);

    clock.now += 10s; // the pause before the next frame is not measured
    frame(counter, clock, 40ms);
    EXPECT_EQ(counter.count(), 1u);
    // 1 frame / 0.04 s; with the pause counted it would be about 0.1.
    EXPECT_FLOAT_EQ(counter.framesPerSecond(), 25.0f);
}

TEST(FrameCounter, FrameWithoutElapsedTimeLeavesTheRate) {
    ManualClock clock;
    FrameCounter counter(clock.source());
    frame(counter, clock, 500ms);
    counter.reset();
    // A zero time span cannot be divided by, so the 1 / 0.5 s = 2 from before the reset must
    // survive while the count still rises.
    frame(counter, clock, 0ms);
    EXPECT_EQ(counter.count(), 1u);
    EXPECT_FLOAT_EQ(counter.framesPerSecond(), 2.0f);
}

TEST(FrameCounter, DefaultClockCountsFrames) {
    FrameCounter counter;
    counter.frameStarted();
    counter.frameFinished();
    counter.frameStarted();
    counter.frameFinished();
    EXPECT_EQ(counter.count(), 2u);
}

} // namespace
