#pragma once
// Typed calls for the host's advertisements and the switch that turns them off for the run.
// The video-advertisement queries are reached through API_internal.
#include <cstdint>

class AdAPI {
  public:
    static bool noMoreAdsIsSet();
    // Turns advertising off for this run, then tells the host.
    static void noMoreAds();
    static void showSceneChangeAd();
    // Asks for an embedded advertisement unless the host is not ready or the last request let
    // through was less than minimumInterval ms ago; true when the request went out.
    static bool showEmbedUIAd(int minimumInterval = 10000);
    static void showBannerAd();
    static void hideBannerAd();
    // The last banner request the game made (not what the host shows).
    static bool bannerAdIsVisible();

  private:
    friend struct API_internal;
    static bool videoAdIsSet();
    static bool videoAdAvailable();
    static bool showVideoAd();
    static void resetRunValues();
};
