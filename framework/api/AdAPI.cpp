#include "api/AdAPI.h"

#include "api/API.h"
#include "api/HostAnswer.h"
#include "api/HostCommands.h"
#include "rt/loop.h"

namespace {

// With this start a first embedded request goes through as soon as the host is ready, unless
// it asks for an interval longer than 30 s plus the time since start.
constexpr std::int64_t FIRST_EMBED_TIME = -30000;

struct RunValues {
    bool _noMoreAdsIsSet = false;
    bool _bannerAdVisible = false;
    std::int64_t lastShowEmebedUIAdTime = FIRST_EMBED_TIME;
};

RunValues& values() {
    static RunValues v;
    return v;
}

// Milliseconds since the program started, on the loop's clock.
std::int64_t nowMs() {
    auto* loop = rt::Loop::currentOrNull();
    return loop ? loop->now() : 0;
}

}  // namespace

bool AdAPI::noMoreAdsIsSet() {
    return values()._noMoreAdsIsSet;
}

void AdAPI::noMoreAds() {
    values()._noMoreAdsIsSet = true;
    API::addAPICall(HostCommand::NO_MORE_ADS);
}

void AdAPI::showSceneChangeAd() {
    API::addAPICall(HostCommand::SHOW_SCENE_CHANGE_AD);
}

bool AdAPI::showEmbedUIAd(int minimumInterval) {
    if (!API::isReady()) return false;
    auto now = nowMs();
    auto& v = values();
    if (now - v.lastShowEmebedUIAdTime < minimumInterval) return false;
    v.lastShowEmebedUIAdTime = now;
    API::addAPICall(HostCommand::SHOW_EMBED_UI_AD);
    return true;
}

void AdAPI::showBannerAd() {
    values()._bannerAdVisible = true;
    API::addAPICall(HostCommand::SET_BANNER_AD_VISIBLE, Value::record({{"visible", true}}));
}

void AdAPI::hideBannerAd() {
    values()._bannerAdVisible = false;
    API::addAPICall(HostCommand::SET_BANNER_AD_VISIBLE, Value::record({{"visible", false}}));
}

bool AdAPI::bannerAdIsVisible() {
    return values()._bannerAdVisible;
}

bool AdAPI::videoAdIsSet() {
    if (!API::isReady()) return false;
    return HostAnswer::asStrictFlag(API::apiCall(HostCommand::VIDEO_AD_IS_SET));
}

bool AdAPI::videoAdAvailable() {
    if (!API::isReady()) return false;
    return HostAnswer::asStrictFlag(API::apiCall(HostCommand::VIDEO_AD_IS_READY));
}

bool AdAPI::showVideoAd() {
    if (!API::isReady()) return false;
    return HostAnswer::asFlag(API::apiCall(HostCommand::SHOW_VIDEO_AD));
}

void AdAPI::resetRunValues() {
    values() = RunValues();
}
