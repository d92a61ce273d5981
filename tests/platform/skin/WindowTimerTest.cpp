/*
 * Tests a timer that keeps an enabled flag, a requested interval and an inner QTimer, and calls a
 * handler on each tick. The tests read the inner timer's state and a count of its starts instead
 * of waiting for real time. Ticks come either from a timer event sent to the QTimer by hand or
 * from a direct call to tick(). The last tests follow exceptions from a handler to the error
 * handler, which is shared by the whole process.
 */
#include "platform/skin/WindowTimer.h"

#include "tests/platform/skin/QtEnvironment.h"

#include <QCoreApplication>
#include <QTimerEvent>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Delivers one expiry of the timer's QTimer the way the event loop would.
void deliverTimeout(const skin::WindowTimer& timer)
{
    // The accessor hands out a const reference, but sendEvent needs a mutable receiver.
    auto& qtimer = const_cast<QTimer&>(timer.qtimer());
    ASSERT_TRUE(qtimer.isActive());
    // QTimer ignores timer events that carry another id, so the id is read from the running timer.
    QTimerEvent event(qtimer.timerId());
    QCoreApplication::sendEvent(&qtimer, &event);
}

TEST(WindowTimer, EnablingARunningTimerDoesNotRestartIt)
{
    skin::WindowTimer timer(1, false);
    EXPECT_FALSE(timer.qtimer().isActive());
    EXPECT_EQ(timer.starts(), 0);

    timer.setEnabled(true);
    EXPECT_TRUE(timer.qtimer().isActive());
    EXPECT_EQ(timer.starts(), 1);

    timer.setEnabled(true);
    EXPECT_TRUE(timer.enabled());
    EXPECT_EQ(timer.starts(), 1);

    timer.setEnabled(false);
    // The second disable must change nothing: the next enable brings the count to 2, one for each
    // real start.
    timer.setEnabled(false);
    EXPECT_FALSE(timer.qtimer().isActive());
    timer.setEnabled(true);
    EXPECT_EQ(timer.starts(), 2);
}

TEST(WindowTimer, ChangingTheIntervalRestartsOnlyARunningTimer)
{
    skin::WindowTimer timer(100, true);
    EXPECT_EQ(timer.starts(), 1);
    // Setting the interval it already has must not restart the timer, which would put off the
    // pending tick.
    timer.setInterval(100);
    EXPECT_EQ(timer.starts(), 1);
    timer.setInterval(200);
    EXPECT_EQ(timer.starts(), 2);
    EXPECT_EQ(timer.qtimer().interval(), 200);

    timer.setEnabled(false);
    timer.setInterval(300);
    EXPECT_EQ(timer.starts(), 2);
    EXPECT_FALSE(timer.qtimer().isActive());
}

TEST(WindowTimer, ShortIntervalsRunAtTheOldPlatformsTickRate)
{
    struct Case {
        int interval;
        int period;
    };
    // Intervals below 16 are raised to 16 and longer ones are kept as they are. 17 stays 17, so
    // the period is not rounded up to a multiple of 16, which would give 32.
    const Case cases[] = {{1, 16}, {10, 16}, {15, 16}, {16, 16}, {17, 17},
                          {40, 40}, {100, 100}, {1000, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        skin::WindowTimer timer(c.interval, true);
        EXPECT_EQ(timer.interval(), c.interval);
        EXPECT_EQ(timer.effectiveInterval(), c.period);
        EXPECT_EQ(timer.qtimer().interval(), c.period);
        EXPECT_EQ(timer.qtimer().timerType(), Qt::PreciseTimer);
        EXPECT_TRUE(timer.qtimer().isActive());
    }
}

TEST(WindowTimer, ZeroIntervalNeverTicks)
{
    // Enabled and running are separate states: with interval 0 the flag is set while the QTimer
    // stays idle, and a later non-zero interval starts it without another setEnabled.
    skin::WindowTimer timer(0, true);
    EXPECT_TRUE(timer.enabled());
    EXPECT_FALSE(timer.qtimer().isActive());
    timer.setInterval(1);
    EXPECT_TRUE(timer.qtimer().isActive());
}

TEST(WindowTimer, ExpiryRunsTheHandler)
{
    skin::WindowTimer timer(1, true);
    int ticks = 0;
    timer.onTimer = [&] { ++ticks; };
    deliverTimeout(timer);
    deliverTimeout(timer);
    timer.tick();
    EXPECT_EQ(ticks, 3);
}

TEST(WindowTimer, HandlerMayHandOverToAnotherTimer)
{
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

TEST(WindowTimer, NestedTickIsDropped)
{
    skin::WindowTimer timer(1, true);
    int ticks = 0;
    timer.onTimer = [&] {
        ++ticks;
        // This inner call must return without running the handler; otherwise the handler would
        // recurse without end.
        timer.tick();
    };
    timer.tick();
    EXPECT_EQ(ticks, 1);
}

TEST(WindowTimer, HandlerErrorsGoToTheErrorSink)
{
    CapturedErrors errors;
    skin::WindowTimer timer(1, true);
    bool throwStd = true;
    timer.onTimer = [&] {
        if (throwStd)
            throw std::runtime_error("Cannot add frame to AVI. AVI file not created.");
        // An int is not a std::exception and has no text to pass on, so the fixed message "Unknown
        // error" is expected for it.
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

TEST(ErrorSink, DefaultPrintsToStderrAndAThrowingSinkIsContained)
{
    skin::setErrorHandler({});
    ::testing::internal::CaptureStderr();
    skin::reportError(std::runtime_error("first message"));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("first message"), std::string::npos);

    // With a handler that itself throws, both the reported error and the handler's own must end up
    // on stderr, and neither may leave reportError.
    skin::setErrorHandler([](const std::exception&) { throw std::logic_error("box failed"); });
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(skin::reportError(std::runtime_error("second message")));
    const std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("second message"), std::string::npos);
    EXPECT_NE(out.find("box failed"), std::string::npos);
    // The handler outlives this test, so the default is put back for the tests that run after it.
    skin::setErrorHandler({});
}

} // namespace
