// The command wrappers: what each sends, their defaults, the answers they give back, and the
// advertisement values kept for the run.
#include <gtest/gtest.h>

#include <functional>

#include "BridgeFixture.h"
#include "api/AdAPI.h"
#include "api/AppWallAPI.h"
#include "api/HostCommands.h"
#include "api/UtilsAPI.h"

using namespace HostCommand;
using Names = std::vector<std::string>;

namespace {

struct SentCase {
    const char* label;
    std::function<void()> call;
    const char* command;
    Value payload;
};

}  // namespace

TEST_F(BridgeTest, EachWrapperSendsItsCommandWithItsPayload) {
    auto handler = Callback::make([] {});
    const SentCase cases[] = {
        {"showInfo default delay", [] { UtilsAPI::showInfo("hi"); }, SHOW_INFO,
         Value::record({{"info", "hi"}, {"delay", 3000}})},
        {"showInfo", [] { UtilsAPI::showInfo("hi", 10000); }, SHOW_INFO,
         Value::record({{"info", "hi"}, {"delay", 10000}})},
        {"track defaults", [] { UtilsAPI::track("k"); }, GOOGLE_ANALYTICS,
         Value::record({{"key", "k"}, {"data", Value()}, {"toVelkit", false}})},
        {"track",
         [] {
             UtilsAPI::track("umg_click", Value::record({{"url", "u"}}), true);
         },
         GOOGLE_ANALYTICS,
         Value::record({{"key", "umg_click"}, {"data", Value::record({{"url", "u"}})}, {"toVelkit", true}})},
        {"alert defaults", [] { UtilsAPI::alert("t", "m"); }, BASE_ALERT,
         Value::record({{"title", "t"},
                        {"message", "m"},
                        {"yesLabel", "YES"},
                        {"noLabel", Value()},
                        {"handler", Value()}})},
        {"alert", [&] { UtilsAPI::alert("t", "m", "OK", "No", handler); }, BASE_ALERT,
         Value::record({{"title", "t"},
                        {"message", "m"},
                        {"yesLabel", "OK"},
                        {"noLabel", "No"},
                        {"handler", handler}})},
        {"local notification defaults", [] { UtilsAPI::setLocalNotification(101, 86400, "t", "m"); },
         BASE_ADD_LN,
         Value::record({{"id", 101},
                        {"seconds", 86400.0},
                        {"title", "t"},
                        {"message", "m"},
                        {"alertLabel", Value()},
                        {"extraData", Value()}})},
        {"cancel one", [] { UtilsAPI::cancelLocalNotification(101); }, BASE_CANCEL_LN,
         Value::record({{"id", 101}})},
        {"cancel all", [] { UtilsAPI::cancelAllLocalNotification(); }, BASE_CANCEL_LN, Value()},
        {"device messages", [&] { UtilsAPI::registerDeviceMessageCallback(handler); }, TV_MESSAGE_CB,
         Value::record({{"handler", handler}})},
        {"remote config", [&] { UtilsAPI::registerRemoteConfigCallback(handler); }, REMOTE_CONFIG_COMPLETE_CB,
         Value::record({{"handler", handler}})},
        {"shortcut",
         [] {
             UtilsAPI::createShortcut("n", "u", Bytes{1, 2});
         },
         UTIL_CREATE_SHORTCUT, Value::record({{"name", "n"}, {"url", "u"}, {"icon", Bytes{1, 2}}})},
        {"app detail", [] { UtilsAPI::showAppDetail("id7"); }, SHOW_APP_DETAIL,
         Value::record({{"id", "id7"}})},
        {"more games", [] { UtilsAPI::navigateToIndex(); }, MORE_GAME, Value()},
        {"rate", [] { UtilsAPI::rateMe(); }, RATE_ME, Value()},
        {"vibrate", [] { UtilsAPI::vibrate(); }, BASE_VIBRATE, Value()},
        {"no more ads", [] { AdAPI::noMoreAds(); }, NO_MORE_ADS, Value()},
        {"scene change ad", [] { AdAPI::showSceneChangeAd(); }, SHOW_SCENE_CHANGE_AD, Value()},
        {"embedded ad", [] { AdAPI::showEmbedUIAd(0); }, SHOW_EMBED_UI_AD, Value()},
        {"banner on", [] { AdAPI::showBannerAd(); }, SET_BANNER_AD_VISIBLE,
         Value::record({{"visible", true}})},
        {"banner off", [] { AdAPI::hideBannerAd(); }, SET_BANNER_AD_VISIBLE,
         Value::record({{"visible", false}})},
        {"video ad set", [] { API_internal::videoAdIsSet(); }, VIDEO_AD_IS_SET, Value()},
        {"video ad ready", [] { API_internal::videoAdAvailable(); }, VIDEO_AD_IS_READY, Value()},
        {"video ad", [] { API_internal::showVideoAd(); }, SHOW_VIDEO_AD, Value()},
        {"logo on", [] { AppWallAPI::showLogo(); }, SHOW_APP_STORE_LOGO, Value()},
        {"logo off", [] { AppWallAPI::hideLogo(); }, HIDE_APP_STORE_LOGO, Value()},
        {"app wall", [] { AppWallAPI::open(); }, OPEN_APP_STORE, Value()},
        {"app wall data", [] { AppWallAPI::getData(); }, GET_APP_STORE_DATA, Value()},
        {"notification data", [] { UtilsAPI::getLocalNotificationData(); }, BASE_GET_LN_DATA, Value()},
        {"platform", [] { UtilsAPI::platformID(); }, PLATFORM_ID, Value()},
        {"amazon", [] { UtilsAPI::isAmazon(); }, IS_AMAZON, Value()},
        {"tv", [] { UtilsAPI::isTV(); }, IS_TV, Value()},
    };
    host.install();
    ASSERT_TRUE(API::isReady());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        host.forget();
        c.call();
        ASSERT_EQ(host.calls().size(), 1u);
        EXPECT_EQ(host.calls()[0].command, c.command);
        EXPECT_EQ(host.calls()[0].payload, c.payload) << host.calls()[0].payload.debugText();
        // The one case a payload must be missing rather than empty.
        EXPECT_EQ(host.calls()[0].payload.isNull(), c.payload.isNull());
    }
}

TEST_F(BridgeTest, QueriesBeforeReadinessGiveTheirDefaults) {
    EXPECT_EQ(UtilsAPI::platformID(), std::nullopt);
    EXPECT_FALSE(UtilsAPI::isAmazon());
    EXPECT_FALSE(UtilsAPI::isTV());
    EXPECT_FALSE(API_internal::videoAdIsSet());
    EXPECT_FALSE(API_internal::videoAdAvailable());
    EXPECT_FALSE(API_internal::showVideoAd());
    EXPECT_TRUE(UtilsAPI::getLocalNotificationData().isNull());
    EXPECT_TRUE(AppWallAPI::getData().isNull());
    host.install();
    loop.advance(100);
    EXPECT_EQ(host.commands(), (Names{API_INIT}));
}

TEST_F(BridgeTest, QueriesConvertTheHostsAnswers) {
    host.install();
    host.answer(PLATFORM_ID, 7);
    host.answer(IS_AMAZON, "0");
    host.answer(IS_TV, 0);
    host.answer(VIDEO_AD_IS_SET, 1);  // only the Boolean true counts
    host.answer(VIDEO_AD_IS_READY, true);
    host.answer(SHOW_VIDEO_AD, "yes");
    auto games = Value::list({Value::record({{"icon", "http://127.0.0.1/a.png"}})});
    host.answer(GET_APP_STORE_DATA, games);
    EXPECT_EQ(UtilsAPI::platformID(), "7");
    EXPECT_TRUE(UtilsAPI::isAmazon());
    EXPECT_FALSE(UtilsAPI::isTV());
    EXPECT_FALSE(API_internal::videoAdIsSet());
    EXPECT_TRUE(API_internal::videoAdAvailable());
    EXPECT_TRUE(API_internal::showVideoAd());
    EXPECT_EQ(AppWallAPI::getData(), games);
}

TEST_F(BridgeTest, EmbeddedAdKeepsItsMinimumInterval) {
    host.install();
    clock->set(5000);
    EXPECT_TRUE(AdAPI::showEmbedUIAd());  // 5000 - (-30000) is past 10000
    clock->set(5000 + 9999);
    EXPECT_FALSE(AdAPI::showEmbedUIAd());
    clock->set(5000 + 10000);
    EXPECT_TRUE(AdAPI::showEmbedUIAd());
    EXPECT_EQ(host.count(SHOW_EMBED_UI_AD), 2u);
}

TEST_F(BridgeTest, EmbeddedAdBeforeReadinessIsRefusedAndLeavesTheLastTime) {
    clock->set(1000);
    EXPECT_FALSE(AdAPI::showEmbedUIAd(0));
    host.install();
    loop.advance(100);
    EXPECT_EQ(host.commands(), (Names{API_INIT}));
    // The last time is still the start value: an interval of 31100 ms is just let through.
    EXPECT_TRUE(AdAPI::showEmbedUIAd(31100));
}

TEST_F(BridgeTest, BannerAndNoMoreAdsFlagsAreSetBeforeTheHostHearsOfThem) {
    EXPECT_FALSE(AdAPI::bannerAdIsVisible());
    EXPECT_FALSE(AdAPI::noMoreAdsIsSet());
    AdAPI::showBannerAd();
    AdAPI::noMoreAds();
    EXPECT_TRUE(AdAPI::bannerAdIsVisible());
    EXPECT_TRUE(AdAPI::noMoreAdsIsSet());
    AdAPI::hideBannerAd();
    EXPECT_FALSE(AdAPI::bannerAdIsVisible());
    AdAPI::showSceneChangeAd();  // still issued after the switch

    host.install();
    loop.advance(100);
    EXPECT_EQ(host.commands(), (Names{API_INIT, SET_BANNER_AD_VISIBLE, NO_MORE_ADS, SET_BANNER_AD_VISIBLE,
                                      SHOW_SCENE_CHANGE_AD}));
    EXPECT_EQ(host.calls()[1].payload, Value::record({{"visible", true}}));
    EXPECT_EQ(host.calls()[3].payload, Value::record({{"visible", false}}));
}
