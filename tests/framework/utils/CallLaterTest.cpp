/*
 * Defers calls through CallLater and steps a loop frame by frame to see which run when. Calls made
 * with callLater are keyed by their callable and all run in the next frame; those made with
 * pushCallLater wait in a list that gives up one per frame. The instance listens for frames only
 * while something is waiting.
 */
#include "utils/CallLater.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rt/loop.h"

namespace {

class CallLaterTest : public ::testing::Test {
  protected:
    // Writes down each call as "name:arg,arg".
    Callback recorder(const std::string& name) {
        return Callback::make([this, name](const ValueList& args) {
            std::string entry = name + ":";
            for (const auto& a : args) entry += a.debugText() + ",";
            log.push_back(entry);
        });
    }
    std::vector<std::string> frame() {
        // Emptied first, so the result holds the calls of this one frame.
        log.clear();
        loop.step();
        return log;
    }

    rt::Loop loop{std::make_shared<rt::ManualClock>(), 30};
    std::vector<std::string> log;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(CallLaterTest, ADeferredCallableRunsOnceWithItsLatestArguments) {
    CallLater later;
    Callback f = recorder("f");
    later.callLater(f, 1);
    // The same callable is already waiting, so this replaces its argument 1 with 2 instead of
    // adding a second call.
    later.callLater(f, 2);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(frame(), (Calls{"f:2,"}));
    EXPECT_EQ(frame(), Calls{});
    EXPECT_FALSE(later.listening());
}

TEST_F(CallLaterTest, KeyedCallsFirstThenOneListedCallPerFrame) {
    CallLater later;
    later.pushCallLater(recorder("first"));
    later.pushCallLater(recorder("second"), "x", true);
    later.callLater(recorder("keyed"));
    // The keyed call goes first although it was deferred last, and the second listed call has to
    // wait a frame.
    EXPECT_EQ(frame(), (Calls{"keyed:", "first:"}));
    EXPECT_TRUE(later.listening());
    EXPECT_EQ(frame(), (Calls{"second:\"x\",true,"}));
    EXPECT_FALSE(later.listening());
}

TEST_F(CallLaterTest, ImmediateInstanceCallsListedCallsAtOnce) {
    CallLater now(true);
    now.pushCallLater(recorder("p"), 5);
    EXPECT_EQ(log, (Calls{"p:5,"}));
    EXPECT_FALSE(now.listening());
}

TEST_F(CallLaterTest, ACallDeferredDuringTheKeyedCallsWaitsForTheNextFrame) {
    CallLater later;
    Callback inner = recorder("inner");
    Callback outer = Callback::make([&] {
        log.push_back("outer");
        later.callLater(inner);
    });
    later.callLater(outer);
    EXPECT_EQ(frame(), (Calls{"outer"}));
    EXPECT_EQ(frame(), (Calls{"inner:"}));
}

TEST_F(CallLaterTest, ClearingAndGoingAwayCallNothing) {
    {
        CallLater later;
        later.callLater(recorder("gone"));
        // The instance is destroyed at the end of this block with both calls still waiting, and
        // neither may run later.
        later.pushCallLater(recorder("gone too"));
    }
    CallLater later;
    later.callLater(recorder("cleared"));
    later.pushCallLater(recorder("cleared too"));
    later.clearCallLater();
    later.clearCallLaterStack();
    EXPECT_EQ(frame(), Calls{});
    EXPECT_FALSE(later.listening());
}

TEST_F(CallLaterTest, AFailingCallDoesNotStopTheOthers) {
    // Swallows the report of the failure expected below; the last line of the test takes this sink
    // out again.
    rt::setErrorSink([](const std::string&, const std::string&) {});
    CallLater& later = CallLater::instance();
    later.callLater(Callback::make([] { throw std::runtime_error("boom"); }));
    later.callLater(recorder("after"));
    EXPECT_EQ(frame(), (Calls{"after:"}));
    rt::setErrorSink(nullptr);
}
