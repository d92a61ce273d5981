/*
 * Tests a clock that turns readings of a time source into steps, giving its handler the length of
 * each step and the running total. The fixture replaces the time source with a plain variable, so
 * most tests set a time, step once and compare the recorded call exactly. The total grows only by
 * what the steps report, which is how limits and pauses show up in it. The later tests cover what
 * drives the steps: a pacing timer and requests delivered through Qt's event queue.
 */
#include "platform/timing/IdleClock.h"

#include "tests/support/QtEnvironment.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// The arguments of one progress call: the length of the step and the clock's total after it.
struct Progress {
    double delta;
    double time;
};

// A clock with a hand-set time source that records every progress call.
class IdleClockTest : public ::testing::Test {
protected:
    IdleClockTest() {
        // The lambda reads the member at each call, so assigning to it is enough to move time.
        clock.setTimeSource([this] { return now; });
        clock.onProgress = [this](double delta, double time) { calls.push_back({delta, time}); };
    }

    void stepAt(double t) {
        now = t;
        clock.step();
    }

    // A failed ASSERT returns from this helper only; the calling test goes on.
    void expectLast(double delta, double time) {
        ASSERT_FALSE(calls.empty());
        EXPECT_DOUBLE_EQ(calls.back().delta, delta);
        EXPECT_DOUBLE_EQ(calls.back().time, time);
    }

    double now = 1000.0;
    skin::IdleClock clock;
    std::vector<Progress> calls;
};

TEST_F(IdleClockTest, DeltaIsTheTimeSinceThePreviousStep) {
    now = 1000.0;
    clock.setEnabled(true);
    stepAt(1000.25);
    expectLast(0.25, 0.25);
    stepAt(1000.75);
    expectLast(0.5, 0.75);
    // A step at an unchanged time still calls the handler, with a delta of zero.
    stepAt(1000.75);
    expectLast(0.0, 0.75);
    EXPECT_DOUBLE_EQ(clock.currentTime(), 0.75);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(IdleClockTest, MaxDeltaTimeLimitsEachStep) {
    struct Case {
        double maxDelta;
        double gap;
        double expectedDelta;
    };
    // A limit of 0 means no limit, so the last gap of 5 passes whole, while a limit of 1 cuts the
    // same gap to 1.
    const Case cases[] = {{1.0, 5.0, 1.0}, {1.0, 0.5, 0.5}, {1.0, 1.0, 1.0}, {0.0, 5.0, 5.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "max " << c.maxDelta << " gap " << c.gap);
        clock.setMaxDeltaTime(c.maxDelta);
        // The total carries over from case to case (1, 1.5, 2.5, 7.5), so each case is checked
        // against its own starting value.
        const double before = clock.currentTime();
        now = 2000.0;
        clock.setEnabled(true);
        stepAt(now + c.gap);
        expectLast(c.expectedDelta, before + c.expectedDelta);
        // Disabled at the very time of the last step, so no unreported time leaks into the next
        // case.
        clock.setEnabled(false);
    }
}

TEST_F(IdleClockTest, TimeCutByTheLimitIsNotMadeUpLater) {
    clock.setMaxDeltaTime(1.0);
    now = 0.0;
    clock.setEnabled(true);
    stepAt(5.0);
    expectLast(1.0, 1.0);
    // The step is measured from the real time of the previous one, 5.0, not from the limited
    // total: 5.5 - 5.0 = 0.5, and the 4 cut off earlier stay lost.
    stepAt(5.5);
    expectLast(0.5, 1.5);
}

TEST_F(IdleClockTest, PauseIsNotCounted) {
    now = 10.0;
    clock.setEnabled(true);
    stepAt(11.0);
    expectLast(1.0, 1.0);

    // Disabling keeps the 0.5 since the last step and hands it to the first step after the pause;
    // the time from 11.5 to 50 is left out.
    now = 11.5;
    clock.setEnabled(false);
    stepAt(20.0); // disabled: no step
    EXPECT_EQ(calls.size(), 1u);

    now = 50.0;
    clock.setEnabled(true);
    stepAt(50.25);
    expectLast(0.75, 1.75); // 0.5 before the pause, 0.25 after it
}

TEST_F(IdleClockTest, StepsOnlyWhileEnabledAndNeverNested) {
    EXPECT_FALSE(clock.step());
    EXPECT_TRUE(calls.empty());

    clock.setEnabled(true);
    int nestedResults = 0;
    // The inner step must return false, which keeps the sum at 0 and the handler from recursing.
    clock.onProgress = [&](double, double) { nestedResults += clock.step() ? 1 : 0; };
    EXPECT_TRUE(clock.step());
    EXPECT_EQ(nestedResults, 0);
}

TEST_F(IdleClockTest, ProgressErrorsGoToTheErrorSink) {
    CapturedErrors errors;
    clock.onProgress = [](double, double) { throw std::runtime_error("step failed"); };
    clock.setEnabled(true);
    stepAt(now + 0.5);
    // The total reaches 1.0 although both handlers threw, so time advances whether or not the
    // handler succeeds.
    stepAt(now + 0.5);
    ASSERT_EQ(errors.messages.size(), 2u);
    EXPECT_EQ(errors.messages[0], "step failed");
    EXPECT_DOUBLE_EQ(clock.currentTime(), 1.0);
}

TEST_F(IdleClockTest, PacingTimerRunsOnlyWhileEnabled) {
    clock.setPaceInterval(16);
    EXPECT_FALSE(clock.paceTimer().isActive());
    clock.setEnabled(true);
    EXPECT_TRUE(clock.paceTimer().isActive());
    EXPECT_EQ(clock.paceTimer().interval(), 16);
    EXPECT_EQ(clock.paceTimer().timerType(), Qt::PreciseTimer);
    clock.setEnabled(false);
    EXPECT_FALSE(clock.paceTimer().isActive());
}

TEST_F(IdleClockTest, DefaultPaceFollowsTheScreen) {
    skin::IdleClock fresh;
    // The pace depends on the screen of the machine running the test, so only a plausible range is
    // checked.
    EXPECT_GE(fresh.paceInterval(), 1);
    EXPECT_LE(fresh.paceInterval(), 100);
}

TEST_F(IdleClockTest, RequestedStepsCoalesceIntoOneTurn) {
    clock.requestStep(); // disabled: ignored
    // Delivers just the events posted to the clock, so a step seen here comes from a request and
    // not from the pacing timer.
    QCoreApplication::sendPostedEvents(&clock);
    EXPECT_TRUE(calls.empty());

    clock.setEnabled(true);
    clock.requestStep();
    clock.requestStep();
    QCoreApplication::sendPostedEvents(&clock);
    EXPECT_EQ(calls.size(), 1u);
    // After a frame-driven step the timer waits two periods for the next frame.
    EXPECT_EQ(clock.paceTimer().interval(), 2 * clock.paceInterval());

    // Once a request has been delivered, the next one must be accepted again.
    clock.requestStep();
    QCoreApplication::sendPostedEvents(&clock);
    EXPECT_EQ(calls.size(), 2u);

    // A request that is still pending when the clock is disabled does nothing.
    clock.requestStep();
    clock.setEnabled(false);
    QCoreApplication::sendPostedEvents(&clock);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_FALSE(clock.paceTimer().isActive());
}

} // namespace
