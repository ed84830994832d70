#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rt/loop.h"
#include "rt/timer.h"

namespace {

class Timers : public ::testing::Test {
  protected:
    rt::Loop loop;

    // Records the loop time of every event of the timer.
    void record(rt::Timer& t, std::vector<std::string>& log) {
        t.on(rt::events::TIMER, [&](rt::Event&) { log.push_back(std::to_string(loop.now())); });
        t.on(rt::events::TIMER_COMPLETE, [&](rt::Event&) { log.push_back("complete"); });
    }
};

using Log = std::vector<std::string>;

// A timer fires on the first tick at or after its time and keeps to its grid however late
// the ticks come: a late firing does not push the next one back.
TEST_F(Timers, StayOnTheirGrid) {
    struct Case {
        double fps;
        std::int64_t startAt;
        Log fired;
    };
    const std::vector<Case> cases = {
        {30, 0, {"100", "200", "300", "400"}},
        {24, 0, {"125", "208", "333", "417"}},
        {30, 10, {"133", "233", "333", "433"}},  // started between ticks: due at 110, 210, ...
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.fps);
        rt::Loop local(nullptr, tc.fps);
        local.advance(tc.startAt);
        rt::Timer timer(100);
        Log log;
        timer.on(rt::events::TIMER, [&](rt::Event&) { log.push_back(std::to_string(local.now())); });
        timer.start();
        local.advance(440);
        EXPECT_EQ(log, tc.fired);
        EXPECT_EQ(timer.currentCount(), 4);
    }
}

TEST_F(Timers, LateTicksFireOncePerMissedPeriodInTimeOrder) {
    Log log;
    loop.timers().every(10, [&] { log.push_back("a" + std::to_string(loop.now())); });
    loop.timers().every(15, [&] { log.push_back("b" + std::to_string(loop.now())); });
    loop.step();  // at 33: a at 10, 20, 30 and b at 15, 30, a first on the tie
    EXPECT_EQ(log, (Log{"a33", "b33", "a33", "a33", "b33"}));

    rt::Timer fast(10);
    int fired = 0;
    fast.on(rt::events::TIMER, [&](rt::Event&) { ++fired; });
    fast.start();
    loop.advance(100 - 33);  // ticks at 67 (77 is later) and 100: due 43 .. 93
    EXPECT_EQ(fired, 6);
}

TEST_F(Timers, RepeatCountStopAndReset) {
    rt::Timer timer(100, 3);
    Log log;
    record(timer, log);
    timer.start();
    EXPECT_TRUE(timer.running());
    loop.advance(1000);
    EXPECT_EQ(log, (Log{"100", "200", "300", "complete"}));
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(loop.timers().pending(), 0u);

    // Stopped after one firing, started again: the count goes on, the grid starts anew.
    log.clear();
    timer.reset();
    EXPECT_EQ(timer.currentCount(), 0);
    timer.start();  // at 1000
    loop.advance(100);
    timer.stop();
    loop.advance(500);
    timer.start();  // at 1600
    loop.advance(250);
    EXPECT_EQ(log, (Log{"1100", "1700", "1800", "complete"}));
    EXPECT_EQ(timer.currentCount(), 3);
    EXPECT_FALSE(timer.running());

    // A running timer given a new delay starts a new grid.
    rt::Timer slow(1000);
    Log slowLog;
    record(slow, slowLog);
    slow.start();  // at 1850
    loop.advance(100);
    slow.setDelay(50);  // at 1950: due at 2000, 2050, 2100
    loop.advance(150);
    EXPECT_EQ(slowLog, (Log{"2000", "2067", "2100"}));
}

TEST_F(Timers, AListenerMayRestartOrDestroyItsTimer) {
    auto timer = std::make_unique<rt::Timer>(100, 1);
    int fired = 0;
    timer->on(rt::events::TIMER, [&](rt::Event&) {
        if (++fired == 2) timer.reset();  // destroyed during its own event
    });
    timer->on(rt::events::TIMER_COMPLETE, [&](rt::Event&) { timer->start(); });
    timer->start();
    loop.advance(1000);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(timer, nullptr);
    EXPECT_EQ(loop.timers().pending(), 0u);

    // A timer destroyed while running leaves the queue.
    {
        rt::Timer gone(50);
        gone.start();
        EXPECT_EQ(loop.timers().pending(), 1u);
    }
    EXPECT_EQ(loop.timers().pending(), 0u);
    loop.advance(200);
}

TEST_F(Timers, CallsCanBeCancelledAndDieWithTheirOwner) {
    int once = 0, repeated = 0, owned = 0, cancelled = 0;
    loop.timers().after(100, [&] { ++once; });
    rt::TimerHandle self;
    self = loop.timers().every(100, [&] {
        if (++repeated == 3) self.cancel();  // from inside its own call
    });
    auto owner = std::make_shared<int>(0);
    loop.timers().every(
        100, [&] { ++owned; }, owner);
    auto handle = loop.timers().after(100, [&] { ++cancelled; });
    EXPECT_TRUE(handle.active());
    handle.cancel();
    handle.cancel();
    EXPECT_FALSE(handle.active());

    loop.advance(200);
    owner.reset();
    loop.advance(1000);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 3);
    EXPECT_EQ(owned, 2);
    EXPECT_EQ(cancelled, 0);
    EXPECT_FALSE(self.active());
    EXPECT_EQ(loop.timers().pending(), 0u);
}

TEST_F(Timers, ScheduledWhileFiringWaitsForTheNextTick) {
    Log log;
    loop.timers().after(0, [&] {
        log.push_back("first");
        loop.timers().after(0, [&] { log.push_back("second"); });
    });
    loop.step();
    EXPECT_EQ(log, (Log{"first"}));
    loop.step();
    EXPECT_EQ(log, (Log{"first", "second"}));
}

TEST(TimersWithoutLoop, OutliveTheirLoopHarmlessly) {
    rt::TimerHandle handle;
    auto timer = std::make_unique<rt::Timer>(100);
    {
        rt::Loop loop;
        handle = loop.timers().every(10, [] {});
        timer->start();
    }
    EXPECT_FALSE(handle.active());
    EXPECT_FALSE(timer->running());
    handle.cancel();
    timer.reset();
    EXPECT_THROW(rt::Timer(10).start(), std::logic_error);
}

}  // namespace
