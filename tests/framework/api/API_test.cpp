// The bridge: finding the host, the order of things at readiness, observers, and a failing host.
#include <gtest/gtest.h>

#include <stdexcept>

#include "BridgeFixture.h"
#include "api/AdAPI.h"
#include "api/AppWallAPI.h"
#include "api/HostCommands.h"
#include "api/UtilsAPI.h"

using namespace HostCommand;
using Names = std::vector<std::string>;

namespace {

Value showInfoPayload(const std::string& info) {
    return Value::record({{"info", info}, {"delay", 3000}});
}

}  // namespace

TEST_F(BridgeTest, AtReadinessInitThenReadyCallbacksThenQueueInOrder) {
    Names order;
    API::registerAPIReadyCallback(Callback::make([&] {
        order.push_back("first callback");
        UtilsAPI::showInfo("from a ready callback");  // goes out at once, ahead of the older queue
    }));
    auto second = Callback::make([&] { order.push_back("second callback"); });
    API::registerAPIReadyCallback(second);
    API::registerAPIReadyCallback(second);  // kept once
    UtilsAPI::showInfo("queued");
    UtilsAPI::track("k");
    EXPECT_TRUE(host.calls().empty());

    host.answerWith(API_INIT, [&](const Value&) {
        order.push_back("init");
        return Value();
    });
    host.install();
    loop.advance(100);

    EXPECT_EQ(order, (Names{"init", "first callback", "second callback"}));
    EXPECT_EQ(host.commands(), (Names{API_INIT, SHOW_INFO, SHOW_INFO, GOOGLE_ANALYTICS}));
    EXPECT_EQ(host.calls()[0].payload, Value::record({{"version", "3.3"}}));
    EXPECT_EQ(host.calls()[1].payload, showInfoPayload("from a ready callback"));
    EXPECT_EQ(host.calls()[2].payload, showInfoPayload("queued"));

    // Sent once: nothing goes out again at later checks, and a late callback runs at once.
    bool late = false;
    API::registerAPIReadyCallback(Callback::make([&] { late = true; }));
    EXPECT_TRUE(late);
    loop.advance(1000);
    EXPECT_EQ(host.calls().size(), 4u);
}

TEST_F(BridgeTest, HostPresentAtFirstUseIsAnnouncedBeforeTheCommandThatStartedTheBridge) {
    host.install();
    UtilsAPI::showInfo("hello");
    EXPECT_TRUE(API::isReady());
    EXPECT_EQ(host.commands(), (Names{API_INIT, SHOW_INFO}));
    EXPECT_EQ(loop.timers().pending(), 0u);  // the poll stopped at once
}

TEST_F(BridgeTest, ReadingIsReadyOrVersionStartsTheBridge) {
    clock->set(5000);
    EXPECT_EQ(API::version(), "3.3");
    host.installAfter(50);
    loop.advance(99);
    EXPECT_FALSE(API::isReady());
    loop.advance(1);  // the check 100 ms after the first use
    EXPECT_TRUE(API::isReady());
}

TEST_F(BridgeTest, SlotFilledAt350MsIsFoundByTheCheckAt400Ms) {
    EXPECT_FALSE(API::isReady());
    host.installAfter(350);
    loop.advance(399);
    EXPECT_TRUE(host.installed());
    EXPECT_FALSE(API::isReady());
    loop.advance(1);
    EXPECT_TRUE(API::isReady());
    EXPECT_EQ(host.commands(), (Names{API_INIT}));
    EXPECT_EQ(loop.timers().pending(), 0u);
}

struct LateHostCase {
    std::int64_t fillAt;
    bool found;
};

class LateHostTest : public BridgeTest, public ::testing::WithParamInterface<LateHostCase> {};

// 101 checks: at first use and every 100 ms up to 10 s, none after.
TEST_P(LateHostTest, OnlyTheChecksUpToTenSecondsLook) {
    UtilsAPI::showInfo("waiting");
    host.installAfter(GetParam().fillAt);
    loop.advance(20000);
    EXPECT_EQ(loop.timers().pending(), 0u);
    EXPECT_EQ(API::isReady(), GetParam().found);
    EXPECT_EQ(host.commands(), GetParam().found ? (Names{API_INIT, SHOW_INFO}) : Names{});
}

INSTANTIATE_TEST_SUITE_P(FillTimes, LateHostTest,
                         ::testing::Values(LateHostCase{9950, true}, LateHostCase{10050, false},
                                           LateHostCase{10500, false}));

TEST_F(BridgeTest, NeverFoundKeepsQueuedCommandsAndStillTellsObservers) {
    Names heard;
    API_internal::addAPICallHandler(recordingObserver(heard));
    bool readyRan = false;
    API::registerAPIReadyCallback(Callback::make([&] { readyRan = true; }));
    loop.advance(10000);
    host.install();
    loop.advance(1000);
    UtilsAPI::showInfo("late");
    EXPECT_EQ(UtilsAPI::platformID(), std::nullopt);

    EXPECT_FALSE(API::isReady());
    EXPECT_FALSE(readyRan);
    EXPECT_TRUE(host.calls().empty());
    EXPECT_EQ(heard, (Names{SHOW_INFO}));
}

TEST_F(BridgeTest, ImmediateCommandsBeforeReadinessReachNobody) {
    Names heard;
    API_internal::addAPICallHandler(recordingObserver(heard));
    host.answer(PLATFORM_ID, "p");
    host.installAfter(50);

    EXPECT_EQ(UtilsAPI::platformID(), std::nullopt);
    AppWallAPI::open();
    UtilsAPI::rateMe();
    loop.advance(100);

    EXPECT_EQ(host.commands(), (Names{API_INIT}));  // the early immediate ones are forgotten
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(UtilsAPI::platformID(), "p");
    EXPECT_EQ(heard, (Names{PLATFORM_ID}));
}

TEST_F(BridgeTest, QueuedCommandIsHeardAtOnceButSentAtReadiness) {
    Names heard;
    API_internal::addAPICallHandler(recordingObserver(heard));
    AdAPI::showSceneChangeAd();
    EXPECT_EQ(heard, (Names{SHOW_SCENE_CHANGE_AD}));
    host.install();
    loop.advance(100);
    EXPECT_EQ(host.commands(), (Names{API_INIT, SHOW_SCENE_CHANGE_AD}));
    EXPECT_EQ(heard, (Names{SHOW_SCENE_CHANGE_AD}));  // not told again at the flush
}

TEST_F(BridgeTest, ObserversThatRaiseOrRemoveThemselvesDoNotStopTheOthers) {
    host.install();
    Names heard;
    auto raising = Callback::make([](const ValueList&) { throw std::runtime_error("observer broke"); });
    Callback leaving;
    leaving = Callback::make([&](const ValueList&) {
        heard.push_back("leaving");
        API_internal::removeAPICallHandler(leaving);
    });
    auto recorder = recordingObserver(heard);
    API_internal::addAPICallHandler(raising);
    API_internal::addAPICallHandler(leaving);
    API_internal::addAPICallHandler(recorder);
    API_internal::addAPICallHandler(recorder);                  // kept once
    API_internal::removeAPICallHandler(Callback::make([] {}));  // not registered: nothing
    API_internal::addAPICallHandler(Callback());                // missing: ignored

    AdAPI::showSceneChangeAd();  // queued kind
    UtilsAPI::isTV();            // immediate kind

    EXPECT_EQ(heard, (Names{"leaving", SHOW_SCENE_CHANGE_AD, IS_TV}));
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(host.count(SHOW_SCENE_CHANGE_AD), 1u);
}

TEST_F(BridgeTest, ObserverAddingAnotherDuringAnImmediateCommandIsSafe) {
    host.install();
    Names heard;
    auto recorder = recordingObserver(heard);
    API_internal::addAPICallHandler(Callback::make([&](const ValueList&) {
        for (int i = 0; i < 64; ++i) API_internal::addAPICallHandler(Callback::make([] {}));
        API_internal::addAPICallHandler(recorder);
    }));
    UtilsAPI::isAmazon();
    EXPECT_TRUE(heard.empty());  // joined after this command was reported
    UtilsAPI::isAmazon();
    EXPECT_EQ(heard, (Names{IS_AMAZON}));
}

TEST_F(BridgeTest, FailingHostCallsAndReadyCallbacksLeaveTheRestOfTheFlushGoing) {
    host.answerWith(API_INIT, [](const Value&) -> Value { throw std::runtime_error("init failed"); });
    host.answerWith(SHOW_INFO, [](const Value& payload) -> Value {
        if (payload.get("info") == Value("bad")) throw std::runtime_error("toast failed");
        return Value();
    });
    bool secondRan = false;
    API::registerAPIReadyCallback(Callback::make([] { throw std::runtime_error("callback failed"); }));
    API::registerAPIReadyCallback(Callback::make([&] { secondRan = true; }));
    UtilsAPI::showInfo("bad");
    UtilsAPI::showInfo("good");

    host.install();
    loop.advance(100);

    EXPECT_TRUE(secondRan);
    EXPECT_EQ(host.commands(), (Names{API_INIT, SHOW_INFO, SHOW_INFO}));
    EXPECT_EQ(errors.size(), 3u);
}

TEST_F(BridgeTest, ImmediateCommandWhoseHostCallFailsAnswersItsDefault) {
    host.install();
    for (const char* command : {PLATFORM_ID, IS_TV, GET_APP_STORE_DATA})
        host.answerWith(command, [](const Value&) -> Value { throw std::runtime_error("host failed"); });
    EXPECT_EQ(UtilsAPI::platformID(), std::nullopt);
    EXPECT_FALSE(UtilsAPI::isTV());
    EXPECT_TRUE(AppWallAPI::getData().isNull());
    EXPECT_NO_THROW(AppWallAPI::open());
    EXPECT_EQ(errors.size(), 3u);
}

TEST_F(BridgeTest, HostIssuingCommandsWhileTheQueueIsSentGetsThemAtOnce) {
    // The host shows the scene-change ad and, while doing so, the game tracks it.
    host.answerWith(SHOW_SCENE_CHANGE_AD, [](const Value&) {
        UtilsAPI::track("ad shown");
        return Value();
    });
    AdAPI::showSceneChangeAd();
    UtilsAPI::showInfo("after the ad");
    host.install();
    loop.advance(100);
    EXPECT_EQ(host.commands(), (Names{API_INIT, SHOW_SCENE_CHANGE_AD, GOOGLE_ANALYTICS, SHOW_INFO}));
}
