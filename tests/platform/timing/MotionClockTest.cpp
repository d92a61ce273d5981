#include "platform/timing/MotionClock.h"
#include "platform/timing/IdleClock.h"
#include "platform/timing/WindowTimer.h"

#include "tests/support/QtEnvironment.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Ticks each frame of 40 ms delivers to a timer of each kind, with the frame
// they came in.
TEST(MotionClock, EachFrameDeliversTheTicksThatFallDueAndNoRealTimerRuns) {
    skin::MotionClock clock;
    skin::WindowTimer fast(1, true); // runs at 16 ms
    skin::WindowTimer readOut(40, true);
    skin::IdleClock idle;
    std::vector<int> fastPerFrame, readOutPerFrame, idlePerFrame;
    int f = 0, r = 0, i = 0;
    fast.onTimer = [&] { ++f; };
    readOut.onTimer = [&] { ++r; };
    std::vector<double> idleTimes;
    idle.onProgress = [&](double, double newTime) {
        ++i;
        idleTimes.push_back(newTime);
    };
    idle.setEnabled(true);
    idle.requestStep(); // frames do not drive it on a motion clock
    EXPECT_FALSE(fast.qtimer().isActive());
    EXPECT_FALSE(readOut.qtimer().isActive());
    EXPECT_FALSE(idle.paceTimer().isActive());

    for (int frame = 0; frame < 25; ++frame) {
        f = r = i = 0;
        clock.advance(40);
        fastPerFrame.push_back(f);
        readOutPerFrame.push_back(r);
        idlePerFrame.push_back(i);
    }
    QCoreApplication::processEvents();
    int fastTotal = 0, idleTotal = 0;
    for (int frame = 0; frame < 25; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_GE(fastPerFrame[frame], 2);
        EXPECT_LE(fastPerFrame[frame], 3);
        EXPECT_EQ(readOutPerFrame[frame], 1);
        EXPECT_EQ(idlePerFrame[frame], fastPerFrame[frame]);
        fastTotal += fastPerFrame[frame];
        idleTotal += idlePerFrame[frame];
    }
    EXPECT_EQ(fastTotal, 1000 / 16) << "one second of motion";
    EXPECT_EQ(idleTotal, 1000 / 16);
    EXPECT_EQ(clock.nowMs(), 1000);
    ASSERT_FALSE(idleTimes.empty());
    EXPECT_DOUBLE_EQ(idleTimes.back(), 0.992) << "the clock's own time";
}

// A forward timer handing over to its return timer at a limit: the ticks keep
// their order and their pace across the hand-over.
TEST(MotionClock, AHandOverInsideATickKeepsThePace) {
    skin::MotionClock clock;
    skin::WindowTimer forward(1, true), back(1, false);
    std::string trace;
    int steps = 0;
    forward.onTimer = [&] {
        trace += 'f';
        if (++steps == 3) {
            forward.setEnabled(false);
            back.setEnabled(true);
        }
    };
    back.onTimer = [&] { trace += 'b'; };
    clock.advance(16 * 6);
    EXPECT_EQ(trace, "fffbbb");
}

TEST(MotionClock, TimersMadeWithoutOneKeepRealTime) {
    skin::WindowTimer before(16, true);
    {
        skin::MotionClock clock;
        EXPECT_TRUE(before.qtimer().isActive());
        int ticks = 0;
        before.onTimer = [&] { ++ticks; };
        clock.advance(1000);
        EXPECT_EQ(ticks, 0);
    }
    skin::WindowTimer after(16, true);
    EXPECT_TRUE(after.qtimer().isActive());
}

} // namespace
