/*
 * Tests a timer that wraps a QTimer and calls a handler once for each tick that is due, even when
 * timeouts come late. No test waits for real time: they send a timer event by hand, call tick()
 * for a single tick, or call deliverDue() with a chosen time to play out a late event loop. The
 * state is then read from the inner QTimer, the count of starts and the number of handler calls.
 * Two timers that hand over to each other also share ticks still owed, so the pace holds across
 * the switch.
 */
#include "platform/timing/WindowTimer.h"

#include "tests/support/QtEnvironment.h"

#include <QCoreApplication>
#include <QTimerEvent>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// Delivers one expiry of the timer's QTimer the way the event loop would.
void deliverTimeout(const skin::WindowTimer& timer) {
    // The const is cast away because sendEvent takes a mutable object; the timer's own accessor is
    // read-only.
    auto& qtimer = const_cast<QTimer&>(timer.qtimer());
    ASSERT_TRUE(qtimer.isActive());
    // The event must carry the id of the running QTimer, or QTimer would pass over it. That is why
    // the timer has to be active first.
    QTimerEvent event(qtimer.timerId());
    QCoreApplication::sendEvent(&qtimer, &event);
}

TEST(WindowTimer, EnablingARunningTimerDoesNotRestartIt) {
    skin::WindowTimer timer(1, false);
    EXPECT_FALSE(timer.qtimer().isActive());
    EXPECT_EQ(timer.starts(), 0);

    timer.setEnabled(true);
    EXPECT_TRUE(timer.qtimer().isActive());
    EXPECT_EQ(timer.starts(), 1);

    // Enabling again must leave the count at 1: a restart would begin the period anew and delay
    // the tick already under way.
    timer.setEnabled(true);
    EXPECT_TRUE(timer.enabled());
    EXPECT_EQ(timer.starts(), 1);

    timer.setEnabled(false);
    timer.setEnabled(false);
    EXPECT_FALSE(timer.qtimer().isActive());
    timer.setEnabled(true);
    EXPECT_EQ(timer.starts(), 2);
}

TEST(WindowTimer, ChangingTheIntervalRestartsOnlyARunningTimer) {
    skin::WindowTimer timer(100, true);
    EXPECT_EQ(timer.starts(), 1);
    timer.setInterval(100);
    EXPECT_EQ(timer.starts(), 1);
    timer.setInterval(200);
    EXPECT_EQ(timer.starts(), 2);
    EXPECT_EQ(timer.qtimer().interval(), 200);

    timer.setEnabled(false);
    // A stopped timer takes the new interval without starting, so the count stays at 2.
    timer.setInterval(300);
    EXPECT_EQ(timer.starts(), 2);
    EXPECT_FALSE(timer.qtimer().isActive());
}

TEST(WindowTimer, ShortIntervalsRunAtTheOldPlatformsTickRate) {
    struct Case {
        int interval;
        int period;
    };
    // 16 is a lower bound and not a step size: 1, 10 and 15 become 16, while 17 and 40 pass
    // unchanged.
    const Case cases[] = {{1, 16},  {10, 16}, {15, 16},   {16, 16},
                          {17, 17}, {40, 40}, {100, 100}, {1000, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        skin::WindowTimer timer(c.interval, true);
        // The requested interval is still reported as it was given; just the effective one is
        // raised.
        EXPECT_EQ(timer.interval(), c.interval);
        EXPECT_EQ(timer.effectiveInterval(), c.period);
        EXPECT_EQ(timer.qtimer().interval(), c.period);
        EXPECT_EQ(timer.qtimer().timerType(), Qt::PreciseTimer);
        EXPECT_TRUE(timer.qtimer().isActive());
    }
}

TEST(WindowTimer, ZeroIntervalNeverTicks) {
    skin::WindowTimer timer(0, true);
    EXPECT_TRUE(timer.enabled());
    EXPECT_FALSE(timer.qtimer().isActive());
    // The timer is still enabled from its construction, so a usable interval alone sets it going.
    timer.setInterval(1);
    EXPECT_TRUE(timer.qtimer().isActive());
}

TEST(WindowTimer, ExpiryRunsTheHandler) {
    skin::WindowTimer timer(1, true);
    int ticks = 0;
    timer.onTimer = [&] { ++ticks; };
    deliverTimeout(timer);
    deliverTimeout(timer);
    timer.tick();
    EXPECT_EQ(ticks, 3);
}

TEST(WindowTimer, LateTimeoutsDeliverTheTicksDue) {
    // Timeouts at these times (ms since start) of a 1 ms timer, which runs
    // every 16 ms, and the handler calls each must make.
    struct Case {
        const char* what;
        // One entry of each list belongs to one timeout, so both must have the same length.
        std::vector<qint64> at;
        std::vector<int> calls;
    };
    // The ticks due are the whole periods elapsed less those already delivered. At 82 ms, 82 / 16
    // gives 5, less 1 is 4. At 15 ms no period is complete, yet one tick is made, and it counts:
    // 32 / 16 gives 2, less 1 is 1. At 1616 ms 100 are due but 5 are made; the other 95 are
    // forgotten, as the single call at 1632 shows.
    const Case cases[] = {
        {"on time", {16, 32, 48}, {1, 1, 1}},
        {"one frame of 66 ms", {16, 82, 98}, {1, 4, 1}},
        {"early timeout still ticks", {15, 32}, {1, 1}},
        {"far behind: five, the rest dropped", {16, 1616, 1632}, {1, 5, 1}},
    };
    for (const Case& c : cases) {
        // A new timer for each case, since the ticks already delivered are remembered from one
        // timeout to the next.
        skin::WindowTimer timer(1, true);
        int calls = 0;
        timer.onTimer = [&] { ++calls; };
        for (std::size_t i = 0; i < c.at.size(); ++i) {
            calls = 0;
            timer.deliverDue(c.at[i]);
            EXPECT_EQ(calls, c.calls[i]) << c.what << ", timeout " << i;
        }
    }
}

TEST(WindowTimer, CatchUpStopsWhenTheHandlerHandsOver) {
    skin::WindowTimer forward(1, true);
    skin::WindowTimer back(1, false);
    int forwardCalls = 0;
    forward.onTimer = [&] {
        if (++forwardCalls == 2) {
            forward.setEnabled(false);
            back.setEnabled(true);
        }
    };
    // Four ticks are due at 64 ms. The handler disables its timer during the second, and the
    // catch-up loop must notice this and stop.
    forward.deliverDue(16 * 4);
    EXPECT_EQ(forwardCalls, 2);

    // The two ticks still owed when the hand-over came are the return timer's
    // at its first timeout: five ticks in 80 ms, as if nothing had been late.
    int backCalls = 0;
    back.onTimer = [&] { ++backCalls; };
    // One tick of its own at 16 ms plus the two taken over makes three.
    back.deliverDue(16);
    EXPECT_EQ(backCalls, 3);
    // The debt is paid once: the next timeout brings a single tick again.
    back.deliverDue(32);
    EXPECT_EQ(backCalls, 4);
}

TEST(WindowTimer, HandlerMayHandOverToAnotherTimer) {
    skin::WindowTimer forward(1, true);
    skin::WindowTimer back(1, false);
    forward.onTimer = [&] {
        forward.setEnabled(false);
        back.setEnabled(true);
    };
    forward.tick();
    EXPECT_FALSE(forward.qtimer().isActive());
    EXPECT_TRUE(back.qtimer().isActive());
}

TEST(WindowTimer, NestedTickIsDropped) {
    skin::WindowTimer timer(1, true);
    int ticks = 0;
    timer.onTimer = [&] {
        ++ticks;
        // The handler is still running here, so this call is dropped and not queued: the count
        // stays at 1 after the outer tick returns.
        timer.tick();
    };
    timer.tick();
    EXPECT_EQ(ticks, 1);
}

TEST(WindowTimer, HandlerErrorsGoToTheErrorSink) {
    CapturedErrors errors;
    skin::WindowTimer timer(1, true);
    bool throwStd = true;
    timer.onTimer = [&] {
        if (throwStd)
            throw std::runtime_error("Cannot add frame to AVI. AVI file not created.");
        // Throwing something other than a std::exception checks that the timer catches every type,
        // not just those with a message.
        throw 42;
    };

    deliverTimeout(timer); // through QTimer, as the event loop would
    throwStd = false;
    timer.tick();

    ASSERT_EQ(errors.messages.size(), 2u);
    EXPECT_EQ(errors.messages[0], "Cannot add frame to AVI. AVI file not created.");
    EXPECT_EQ(errors.messages[1], "Unknown error");

    // The timer keeps running after an error.
    EXPECT_TRUE(timer.qtimer().isActive());
}

TEST(ErrorSink, DefaultPrintsToStderrAndAThrowingSinkIsContained) {
    // An empty handler selects the default, which prints to stderr.
    skin::setErrorHandler({});
    ::testing::internal::CaptureStderr();
    skin::reportError(std::runtime_error("first message"));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("first message"), std::string::npos);

    skin::setErrorHandler([](const std::exception&) { throw std::logic_error("box failed"); });
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(skin::reportError(std::runtime_error("second message")));
    const std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("second message"), std::string::npos);
    EXPECT_NE(out.find("box failed"), std::string::npos);
    // Restores the default, as the handler set above would stay in force for later tests.
    skin::setErrorHandler({});
}

} // namespace
