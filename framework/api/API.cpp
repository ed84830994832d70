/*
 * Connects game code to the host through one shared state that starts with the first call of a
 * public or observer operation. Until the host is found, ready callbacks and queued commands wait
 * in that state; finding it marks the bridge ready, announces the game and empties both lists.
 * From then on commands go straight to the host, and exceptions from the host, callbacks or
 * observers are reported and not passed on.
 */
#include "api/API.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "api/HostCommands.h"
#include "api/HostSlot.h"
#include "rt/event.h"
#include "rt/loop.h"
#include "rt/timer.h"

namespace {

constexpr std::int64_t DETECT_INTERVAL_MS = 100;
// 100 ticks of 100 ms make about 10 seconds of looking, after the first look that ensureStarted()
// takes at once.
constexpr int DETECT_MAX_TICKS = 100;

struct QueuedCall {
    std::string command;
    Value payload;
};

struct BridgeState {
    bool started = false;
    std::shared_ptr<const HostSlot::Entry> _apiFun;
    rt::TimerHandle detectAPIFunTimer;
    int detectTicks = 0;
    std::vector<Callback> readyCallbacks;
    std::vector<QueuedCall> apiCallStack;
    bool _isReady = false;
    std::vector<Callback> apiCallHandlers;
};

BridgeState& bridge() {
    static BridgeState state;
    return state;
}

// Runs one piece of game code (a ready callback or an observer) so that its failure is reported
// and the bridge goes on with the next one.
void runGuarded(const char* what, const Callback& callback, const ValueList& args) {
    try {
        callback(args);
    } catch (const std::exception& e) {
        rt::reportError(what, e.what());
    } catch (...) {
        rt::reportError(what, "unknown error");
    }
}

}  // namespace

void API::registerAPIReadyCallback(const Callback& callback) {
    ensureStarted();
    if (!callback) return;
    auto& s = bridge();
    // Once ready, nothing is stored, so registering the same callback twice runs it twice; before
    // that, the duplicate check below keeps it once.
    if (s._isReady) {
        runGuarded("host ready callback", callback, {});
        return;
    }
    if (std::find(s.readyCallbacks.begin(), s.readyCallbacks.end(), callback) == s.readyCallbacks.end())
        s.readyCallbacks.push_back(callback);
}

std::string API::version() {
    ensureStarted();
    return VERSION;
}

bool API::isReady() {
    ensureStarted();
    return bridge()._isReady;
}

void API::addAPICall(const std::string& command, const Value& payload) {
    ensureStarted();
    auto& s = bridge();
    if (s._isReady)
        callHost(command, payload);
    else
        s.apiCallStack.push_back({command, payload});
    // Observers hear of a command when it is issued, even if it is only queued. Sending the queue
    // later goes through callHost() directly, so they are not told a second time.
    tellObservers(command);
}

Value API::apiCall(const std::string& command, const Value& payload) {
    ensureStarted();
    // Observers are not told either, since nothing is sent.
    if (!bridge()._isReady) return Value();
    Value answer = callHost(command, payload);
    tellObservers(command);
    return answer;
}

void API::addAPICallHandler(const Callback& observer) {
    ensureStarted();
    if (!observer) return;
    auto& list = bridge().apiCallHandlers;
    if (std::find(list.begin(), list.end(), observer) == list.end()) list.push_back(observer);
}

void API::removeAPICallHandler(const Callback& observer) {
    ensureStarted();
    auto& list = bridge().apiCallHandlers;
    list.erase(std::remove(list.begin(), list.end(), observer), list.end());
}

void API::ensureStarted() {
    auto& s = bridge();
    if (s.started) return;
    // Set before the search, because callbacks run by detectAPIFun() may call the API again and
    // must find the bridge started, or they would start it anew.
    s.started = true;
    if (auto* loop = rt::Loop::currentOrNull())
        s.detectAPIFunTimer = loop->timers().every(DETECT_INTERVAL_MS, &API::onDetectTick);
    else
        rt::reportError("API", "no loop is running, so the host is looked for only this once");
    detectAPIFun();
    // The timer is made before the first look, so it has to be stopped here when that look already
    // found the host.
    if (s._isReady) s.detectAPIFunTimer.cancel();
}

void API::onDetectTick() {
    auto& s = bridge();
    ++s.detectTicks;
    detectAPIFun();
    if (s._isReady || s.detectTicks >= DETECT_MAX_TICKS) s.detectAPIFunTimer.cancel();
}

void API::detectAPIFun() {
    auto& s = bridge();
    if (s._isReady) return;
    auto entry = HostSlot::entry();
    if (!entry) return;
    // Ready flag and host are both set before the first call out, since callHost() needs the host
    // and code called from here may issue commands. With A queued and a ready callback issuing B,
    // the host receives API_INIT, B, then A.
    s._isReady = true;
    s._apiFun = std::move(entry);

    callHost(HostCommand::API_INIT, Value::record({{"version", VERSION}}));

    // Taken out of the state first: a callback may register more callbacks or issue commands,
    // which now run or go out at once since the host is ready.
    auto callbacks = std::exchange(s.readyCallbacks, {});
    for (const auto& callback : callbacks) runGuarded("host ready callback", callback, {});

    auto queued = std::exchange(s.apiCallStack, {});
    for (const auto& call : queued) callHost(call.command, call.payload);
}

// Needs a host that has been found: the call goes through the stored entry without a null check,
// so callers test the ready flag first. A host that throws yields an empty value.
Value API::callHost(const std::string& command, const Value& payload) {
    // Held by a local copy, so the host stays callable even if the bridge is reset meanwhile.
    auto host = bridge()._apiFun;
    try {
        return (*host)(command, payload);
    } catch (const std::exception& e) {
        rt::reportError("host command " + command, e.what());
    } catch (...) {
        rt::reportError("host command " + command, "unknown error");
    }
    return Value();
}

// Because of the copy, an observer removed during the round is still told this time, and one added
// hears only later commands.
void API::tellObservers(const std::string& command) {
    // A copy, so observers may add or remove observers while they are told.
    auto observers = bridge().apiCallHandlers;
    ValueList args{Value(command)};
    for (const auto& observer : observers) runGuarded("host command observer", observer, args);
}

void API::reset() {
    auto& s = bridge();
    s.detectAPIFunTimer.cancel();
    // Clears the started flag too, so the next use looks for the host again from tick 0.
    s = BridgeState();
}
