#pragma once
// The bridge to the velkit host: finds the host's entry point, announces the game to it, holds
// back commands issued before the host is there, and tells observers the command names that pass.
//
// The bridge starts at the first use of any of its members: it looks for the host at once and
// then every 100 ms, at most 100 more times. Once found, the host is announced first, then the
// ready callbacks run in the order they were registered, then the held-back commands go out in
// the order they were issued. A host never found leaves the game running without it.
//
// Only UtilsAPI, AdAPI and AppWallAPI issue commands; the observer operations are reached
// through API_internal (api/API_internal.h).
#include <string>

#include "utils/Value.h"

class UtilsAPI;
class AdAPI;
class AppWallAPI;
struct API_internal;

class API {
  public:
    static constexpr const char* VERSION = "3.3";

    // Calls the callback at once when the host is ready; otherwise keeps it (once) until then.
    static void registerAPIReadyCallback(const Callback& callback);
    static std::string version();
    static bool isReady();

  private:
    friend class UtilsAPI;
    friend class AdAPI;
    friend class AppWallAPI;
    friend struct API_internal;

    // Queued kind: sent now when the host is ready, otherwise held back; no result.
    static void addAPICall(const std::string& command, const Value& payload = Value());
    // Immediate kind: the host's answer, or nothing (without sending) while the host is not ready.
    static Value apiCall(const std::string& command, const Value& payload = Value());

    // Observers are called with one argument, the command name.
    static void addAPICallHandler(const Callback& observer);
    static void removeAPICallHandler(const Callback& observer);

    static void ensureStarted();
    static void onDetectTick();
    static void detectAPIFun();
    static Value callHost(const std::string& command, const Value& payload);
    static void tellObservers(const std::string& command);
    static void reset();
};
