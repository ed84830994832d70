/*
 * Steps loops through virtual time by hand and checks when ticks fall, what one tick runs and in
 * which order, and when the loop next needs waking. Clips and sprites are never handed a loop, yet
 * its ticks reach them, so each test makes its loop before the objects that depend on it. The
 * renderer runs last in a tick, which lets the tests use it as a probe for tick times. Reported
 * errors go through one global sink that a test borrows and gives back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "rt/clip.h"
#include "rt/loop.h"
#include "rt/timer.h"
#include "rt/tween.h"

namespace {

// Collects what guarded entries report, for the length of a test.
class ErrorLog {
  public:
    // The sink keeps a pointer to this object, so the log must stay where it was built until its
    // destructor runs. Only the message is kept; the first argument is dropped.
    ErrorLog() {
        rt::setErrorSink([this](const std::string&, const std::string& m) { messages.push_back(m); });
    }
    // This clears the sink instead of bringing back an earlier one, so only one log may be in use
    // at a time.
    ~ErrorLog() { rt::setErrorSink(nullptr); }
    std::vector<std::string> messages;
};

// A timeline with a length and nothing set on its frames, enough for a playhead to move along.
std::shared_ptr<rt::Timeline> frames(int count) {
    auto t = std::make_shared<rt::Timeline>();
    t->frameCount = count;
    return t;
}

// The renderer is called once per tick, so the times it notes are the tick times. It refers to a
// local vector and is taken off again before the function returns.
std::vector<std::int64_t> tickTimes(rt::Loop& loop, std::int64_t ms) {
    std::vector<std::int64_t> times;
    loop.setRenderer([&] { times.push_back(loop.now()); });
    loop.advance(ms);
    loop.setRenderer(nullptr);
    return times;
}

// Frame n falls at n * 1000 / fps, rounded from the frame number and not summed from rounded
// steps. At 24 fps that is 41.67, 83.33, 125 and 166.67, so 42, 83, 125 and 167, and a whole
// second always ends exactly on a frame.
TEST(Loop, TicksOnTheFrameGridOfItsRate) {
    struct Case {
        double fps;
        std::vector<std::int64_t> firstTicks;
    };
    for (const auto& tc :
         std::vector<Case>{{30, {33, 67, 100, 133}}, {24, {42, 83, 125, 167}}, {60, {17, 33, 50}}}) {
        SCOPED_TRACE(tc.fps);
        rt::Loop loop(nullptr, tc.fps);
        auto times = tickTimes(loop, 1000);
        // The count equals the rate only if the tick at 1000 itself runs, so advance includes the
        // moment it ends on.
        EXPECT_EQ(std::int64_t(times.size()), std::int64_t(tc.fps));
        EXPECT_EQ(loop.now(), 1000);
        EXPECT_TRUE(std::equal(tc.firstTicks.begin(), tc.firstTicks.end(), times.begin()));
        // Small steps land on the same grid.
        auto more = tickTimes(loop, 10);
        // With the call above this makes 100 steps of 10 ms, from 1000 to 2000. A frame is longer
        // than 10 ms at each of these rates, so many steps yield no tick and their time must carry
        // over to the next.
        for (int i = 0; i < 99; ++i) {
            auto t = tickTimes(loop, 10);
            more.insert(more.end(), t.begin(), t.end());
        }
        EXPECT_EQ(std::int64_t(more.size()), std::int64_t(tc.fps));
        EXPECT_EQ(more.back(), 2000);
    }
    rt::Loop loop;
    EXPECT_EQ(loop.frameRate(), 30);
    // 20 ms stops short of the first boundary. The step then goes on to that boundary at 33, not a
    // whole frame further to 53, and this is still the first tick.
    loop.advance(20);
    loop.step();
    EXPECT_EQ(loop.now(), 33);
    EXPECT_EQ(loop.frameCount(), 1);
    EXPECT_THROW(loop.setFrameRate(0), std::invalid_argument);
    EXPECT_THROW(loop.advance(-1), std::invalid_argument);
    // A loop on a steady clock follows real time, so it refuses to be pushed forward by hand.
    rt::Loop realTime(std::make_shared<rt::SteadyClock>());
    EXPECT_THROW(realTime.advance(10), std::logic_error);
}

TEST(Loop, OneTickRunsItsPartsInOrder) {
    rt::Loop loop;
    std::vector<std::string> log;
    auto clip = rt::make<rt::Clip>(frames(3));
    clip->setFrameScript(1, [] {});  // owed from construction; not part of this check
    clip->runPendingScript();
    clip->setFrameScript(2, [&] { log.push_back("frame script"); });
    auto listener = rt::make<rt::Sprite>();
    listener->on(rt::events::ENTER_FRAME, [&](rt::Event&) {
        log.push_back("frame event at " + std::to_string(clip->currentFrame()));
    });
    // A delay of 0 still waits for the tick; nothing runs inside the call to after.
    loop.timers().after(0, [&] { log.push_back("timer"); });
    loop.post([&] { log.push_back("posted"); });
    auto moving = rt::make<rt::Sprite>();
    // With a duration of 0 the tween completes in the first tick. By then that tick's posted calls
    // have run, so the call posted here waits for the second one.
    loop.tweens().to(*moving, 0, {{rt::Prop::X, 5}}, {.onComplete = [&] {
        log.push_back("tween");
        loop.post([&] { log.push_back("posted in a tween"); });
    }});
    loop.setRenderer([&] { log.push_back("draw"); });

    // The listener already sees frame 2, so playheads move before the frame event goes out, and
    // the script of the new frame runs only after it.
    loop.step();
    EXPECT_EQ(log, (std::vector<std::string>{"frame event at 2", "frame script", "timer", "posted", "tween",
                                             "draw"}));
    log.clear();
    loop.step();
    EXPECT_EQ(log, (std::vector<std::string>{"frame event at 3", "posted in a tween", "draw"}));
}

TEST(Loop, FrameEventsReachEveryListenerAliveAtTheirTurn) {
    rt::Loop loop;
    std::vector<std::string> log;
    auto first = rt::make<rt::Sprite>();  // on no stage at all
    auto second = rt::make<rt::Sprite>();
    auto late = rt::make<rt::Sprite>();
    first->on(rt::events::ENTER_FRAME, [&](rt::Event&) {
        log.push_back("first");
        // On the second tick the sprite is already gone; returning here keeps late from getting a
        // second listener.
        if (!second) return;
        second.reset();  // destroyed before its turn
        late->on(rt::events::ENTER_FRAME, [&](rt::Event&) { log.push_back("late"); });
    });
    second->on(rt::events::ENTER_FRAME, [&](rt::Event&) { log.push_back("second"); });
    loop.step();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));  // late joins from the next tick
    loop.step();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first", "late"}));
}

// Whatever throws, the loop reports it and runs every other entry of the tick.
TEST(Loop, EveryEntryIsGuarded) {
    rt::Loop loop;
    ErrorLog errors;
    int reached = 0;
    // Makes a callable that throws the given text, so each message in the log tells which entry
    // threw it.
    auto boom = [](const char* what) { return [what] { throw std::runtime_error(what); }; };
    auto clip = rt::make<rt::Clip>(frames(2));
    clip->setFrameScript(2, boom("script"));
    auto listener = rt::make<rt::Sprite>();
    listener->on(rt::events::ENTER_FRAME, [](rt::Event&) { throw std::runtime_error("listener"); });
    listener->on(rt::events::ENTER_FRAME, [&](rt::Event&) { ++reached; });
    loop.timers().after(0, boom("timer"));
    loop.timers().after(0, [&] { ++reached; });
    loop.post(boom("posted"));
    loop.post([&] { ++reached; });
    auto a = rt::make<rt::Sprite>(), b = rt::make<rt::Sprite>();
    loop.tweens().to(*a, 0, {{rt::Prop::X, 1}}, {.onComplete = boom("tween")});
    loop.tweens().to(*b, 0, {{rt::Prop::X, 1}}, {.onComplete = [&] { ++reached; }});
    loop.setRenderer(boom("render"));
    clip->runPendingScript();

    loop.step();
    EXPECT_EQ(errors.messages,
              (std::vector<std::string>{"listener", "script", "timer", "posted", "tween", "render"}));
    // One each from the second listener, the second timer, the second posted call and the tween of
    // b, each queued behind an entry that threw.
    EXPECT_EQ(reached, 4);
    loop.step();
    EXPECT_EQ(reached, 5);  // the frame listener again
}

TEST(Loop, PostedCallsWaitForTheNextTickAndTheirOwner) {
    rt::Loop loop;
    int calls = 0;
    auto owner = std::make_shared<int>(0);
    // The loop must not keep the owner alive: once the only pointer to it is reset, this call is
    // dropped, and just the call without an owner counts.
    loop.post([&] { ++calls; }, owner);
    loop.post([&] { ++calls; });
    owner.reset();
    EXPECT_EQ(calls, 0);
    loop.step();
    EXPECT_EQ(calls, 1);
}

// Loops nest like a stack: making one puts it on top, destroying it hands the place back to the
// one before. The first check needs every earlier loop to be gone.
TEST(Loop, TheNewestLoopIsCurrent) {
    EXPECT_EQ(rt::Loop::currentOrNull(), nullptr);
    EXPECT_THROW(rt::Loop::current(), std::logic_error);
    {
        rt::Loop outer;
        EXPECT_EQ(&rt::Loop::current(), &outer);
        {
            rt::Loop inner;
            EXPECT_EQ(&rt::Loop::current(), &inner);
        }
        EXPECT_EQ(&rt::Loop::current(), &outer);
    }
    EXPECT_EQ(rt::Loop::currentOrNull(), nullptr);
}

TEST(Loop, AClipMayDestroyItselfInItsFrameScript) {
    rt::Loop loop;
    auto clip = rt::make<rt::Clip>(frames(3));
    int frameEvents = 0;
    clip->on(rt::events::ENTER_FRAME, [&](rt::Event&) { ++frameEvents; });
    // Drops the test's only pointer to the clip while the clip's own script is running. The tick
    // must get through that, and the next one must not reach the clip, so the event count stays at
    // 1.
    clip->setFrameScript(2, [&] { clip.reset(); });
    loop.step();
    EXPECT_EQ(clip, nullptr);
    loop.step();
    EXPECT_EQ(frameEvents, 1);
}

}  // namespace

// A real-time back-end sleeps until nextBusyTime: every kind of pending work must keep it at the
// next frame, a timer alone at the first frame boundary that reaches it, and nothing at all
// means no wake-up.
TEST(Loop, IsBusyAtTheNextFrameWhileAnythingMovesElseAtItsNextTimer) {
    constexpr std::int64_t never = INT64_MAX;
    struct Case {
        const char* what;
        // Returns whatever must stay alive while the busy time is read, or null when the loop
        // itself holds the work.
        std::function<std::shared_ptr<void>(rt::Loop&)> arrange;
        std::int64_t busyAt;
    };
    const std::vector<Case> cases{
        {"nothing waits", [](rt::Loop&) { return nullptr; }, never},
        {"a playing clip",
         [](rt::Loop&) {
             auto clip = rt::make<rt::Clip>(frames(3));
             // Pays the script owed from construction. An owed script alone keeps the loop busy,
             // as a later case shows, and would hide whether playing does.
             clip->runPendingScript();
             return clip;
         },
         33},
        {"a stopped clip",
         [](rt::Loop&) {
             auto clip = rt::make<rt::Clip>(frames(3));
             clip->runPendingScript();
             clip->stop();
             return clip;
         },
         never},
        {"a clip of one frame",
         [](rt::Loop&) {
             auto clip = rt::make<rt::Clip>(frames(1));
             clip->runPendingScript();
             return clip;
         },
         never},
        {"a clip whose first script is owed", [](rt::Loop&) { return rt::make<rt::Clip>(frames(1)); }, 33},
        {"a frame listener",
         [](rt::Loop&) {
             auto s = rt::make<rt::Sprite>();
             s->on(rt::events::ENTER_FRAME, [](rt::Event&) {});
             return s;
         },
         33},
        // The tick reaches objects made without a shared_ptr (a stage on the stack, a member).
        {"a playing clip made without a shared_ptr",
         [](rt::Loop&) {
             // The clip is a plain member here, so the shared pointer owns only the struct around
             // it.
             struct Held {
                 rt::Clip clip{frames(3)};
             };
             auto held = std::make_shared<Held>();
             held->clip.runPendingScript();
             return held;
         },
         33},
        {"a frame listener made without a shared_ptr",
         [](rt::Loop&) {
             struct Held {
                 rt::Sprite sprite;
             };
             auto held = std::make_shared<Held>();
             held->sprite.on(rt::events::ENTER_FRAME, [](rt::Event&) {});
             return held;
         },
         33},
        {"a frame listener taken away",
         [](rt::Loop&) {
             auto s = rt::make<rt::Sprite>();
             s->removeListener(rt::events::ENTER_FRAME, s->on(rt::events::ENTER_FRAME, [](rt::Event&) {}));
             return s;
         },
         never},
        {"a running tween",
         [](rt::Loop& loop) {
             auto s = rt::make<rt::Sprite>();
             loop.tweens().to(*s, 2, {{rt::Prop::X, 5}});
             return s;
         },
         33},
        {"a posted call",
         [](rt::Loop& loop) {
             loop.post([] {});
             return nullptr;
         },
         33},
        // 510 ms lies between the boundaries at 500 and 533.
        {"a timer",
         [](rt::Loop& loop) { return std::make_shared<rt::TimerHandle>(loop.timers().after(510, [] {})); },
         533},
        {"a timer cancelled",
         [](rt::Loop& loop) {
             auto h = std::make_shared<rt::TimerHandle>(loop.timers().after(510, [] {}));
             h->cancel();
             return h;
         },
         never},
        {"a timer due before the next frame",
         [](rt::Loop& loop) { return std::make_shared<rt::TimerHandle>(loop.timers().after(5, [] {})); }, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh loop per case starts at time 0, where the next frame at the default 30 fps is at
        // 33. It is declared before held, so the arranged objects are destroyed first.
        rt::Loop loop;
        const auto held = c.arrange(loop);
        EXPECT_EQ(loop.nextBusyTime(), c.busyAt);
    }

    // Woken at the busy time, the timer's tick is the one that runs it.
    rt::Loop loop;
    bool fired = false;
    loop.timers().after(510, [&] { fired = true; });
    // The busy time is 533, so this stops at 532, past the timer's due time of 510 but before the
    // tick that can run it.
    loop.advance(loop.nextBusyTime() - 1);
    EXPECT_FALSE(fired);
    loop.advance(1);
    EXPECT_TRUE(fired);
    EXPECT_EQ(loop.nextBusyTime(), never);
}
