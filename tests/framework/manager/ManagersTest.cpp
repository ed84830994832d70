/*
 * Registers named callbacks with a once-a-second table and an every-frame table, and compares the
 * order in which they wrote to a shared log. Time comes from a manual clock, so a test decides
 * when a tick happens through loop.advance or loop.step. The later tests let callbacks change the
 * table during its own walk, where additions, removals and disposal each have a fixed effect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "manager/EnterFrameManager.h"
#include "manager/TimerManager.h"
#include "rt/loop.h"
#include "rt/stage.h"

namespace {

class ManagersTest : public ::testing::Test {
  protected:
    // The returned callback copies the name but holds a bare pointer to the fixture, so it must
    // not run after the test has ended.
    std::function<void()> note(const std::string& name) {
        return [this, name] { log.push_back(name); };
    }
    std::shared_ptr<rt::ManualClock> clock = std::make_shared<rt::ManualClock>();
    rt::Loop loop{clock, 10};
    std::vector<std::string> log;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(ManagersTest, TimerManagerCallsItsTableOnceASecond) {
    TimerManager timers;
    timers.registerCallback("a", note("a"));
    timers.registerCallback("b", note("b"));
    timers.registerCallback("a", note("a2"));  // replaces, keeps its place
    timers.unRegisterCallback("never registered");
    // 900 ms is short of the first second; the next 100 ms complete it and call both entries once.
    loop.advance(900);
    EXPECT_TRUE(log.empty());
    loop.advance(100);
    EXPECT_EQ(log, (Calls{"a2", "b"}));

    timers.unRegisterCallback("b");
    loop.advance(1000);
    EXPECT_EQ(log, (Calls{"a2", "b", "a2"}));

    timers.dispose();
    timers.registerCallback("late", note("late"));
    // Three more seconds would add three entries if a disposed manager still accepted callbacks.
    loop.advance(3000);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(ManagersTest, EnterFrameManagerCallsItsTableEveryFrame) {
    auto stage = rt::make<rt::Stage>(375, 512);
    EnterFrameManager frames(*stage);
    frames.registerCallback("tick", note("tick"));
    loop.step();
    loop.step();
    EXPECT_EQ(log, (Calls{"tick", "tick"}));
    frames.unRegisterCallback("tick");
    loop.step();
    EXPECT_EQ(log.size(), 2u);
    frames.registerCallback("tick", note("again"));
    frames.dispose();
    loop.step();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(ManagersTest, ACallbackMayChangeTheTableWhileItRuns) {
    auto stage = rt::make<rt::Stage>(375, 512);
    EnterFrameManager frames(*stage);
    // The lambda uses its captures after removing its own entry, so the running callback has to
    // stay alive until it returns. The entry it adds waits for the next frame.
    frames.registerCallback("self", [&] {
        log.push_back("self");
        frames.unRegisterCallback("self");
        frames.registerCallback("new", note("new"));
    });
    loop.step();
    EXPECT_EQ(log, (Calls{"self"}));
    loop.step();
    EXPECT_EQ(log, (Calls{"self", "new"}));
}

TEST_F(ManagersTest, AnEntryEmptiedByAnEarlierCallbackOfTheSameTickIsNotCalled) {
    auto stage = rt::make<rt::Stage>(375, 512);
    EnterFrameManager frames(*stage);
    TimerManager timers;
    struct Case {
        const char* name;
        std::function<void(const std::string&, std::function<void()>)> set;
        std::function<void(const std::string&)> unset;
        std::function<void()> dispose;
        std::function<void()> tick;
    };
    const Case cases[] = {
        {"frames", [&](auto& n, auto f) { frames.registerCallback(n, f); },
         [&](auto& n) { frames.unRegisterCallback(n); }, [&] { frames.dispose(); }, [&] { loop.step(); }},
        {"seconds", [&](auto& n, auto f) { timers.registerCallback(n, f); },
         [&](auto& n) { timers.unRegisterCallback(n); }, [&] { timers.dispose(); },
         [&] { loop.advance(1000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        c.set("first", [&] {
            log.push_back("first");
            c.unset("second");
        });
        c.set("second", note("second"));
        c.set("third", note("third"));
        c.tick();
        EXPECT_EQ(log, (Calls{"first", "third"}));
        // A callback that drops the whole table ends the walk there.
        log.clear();
        // Registering "first" again keeps it ahead of "third", which is still in the table, so
        // "third" would be logged if the walk went on. The second tick shows that the table stays
        // empty.
        c.set("first", [&] {
            log.push_back("first");
            c.dispose();
        });
        c.tick();
        c.tick();
        EXPECT_EQ(log, (Calls{"first"}));
    }
}
