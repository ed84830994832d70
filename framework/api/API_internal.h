#pragma once
// The bridge's narrower access level: the command observers and the video-advertisement queries.
// Only code that names API_internal reaches them (the watch-an-ad badge, and tests).
#include "api/API.h"
#include "api/AdAPI.h"

struct API_internal {
    // Adds an observer of issued command names (once); an empty handle is ignored.
    static void addAPICallHandler(const Callback& observer) { API::addAPICallHandler(observer); }
    // Removes the observer if it is registered.
    static void removeAPICallHandler(const Callback& observer) { API::removeAPICallHandler(observer); }

    static bool videoAdIsSet() { return AdAPI::videoAdIsSet(); }
    static bool videoAdAvailable() { return AdAPI::videoAdAvailable(); }
    static bool showVideoAd() { return AdAPI::showVideoAd(); }

    // Tests only: forgets the host, the poll, the waiting callbacks and commands, the observers
    // and the advertisement values, so that the next use starts like a fresh run. Call it before
    // the loop that the poll runs on goes away.
    static void resetForTests() {
        API::reset();
        AdAPI::resetRunValues();
    }
};
