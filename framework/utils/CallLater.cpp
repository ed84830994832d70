/*
 * Turns calls made now into calls run on a later frame. Both defer methods fill a queue and attach
 * one frame listener to a sprite shared by all instances; onFrame drains the queues and detaches
 * the listener once both are empty.
 */
#include "utils/CallLater.h"

#include <memory>

#include "rt/display.h"

CallLater::CallLater(bool pushIsExecuteArg) : pushIsExecute(pushIsExecuteArg) {}

CallLater::~CallLater() {
    stopListening();
}

CallLater& CallLater::instance() {
    static CallLater inst;
    return inst;
}

rt::Sprite& CallLater::sprite() {
    // Kept for the whole run on purpose: instances may still unlisten while statics go away.
    static auto* holder = new std::shared_ptr<rt::Sprite>(rt::make<rt::Sprite>());
    return **holder;
}

void CallLater::deferKeyed(const Callback& f, ValueList args) {
    bool found = false;
    // Callables match by identity, so two handles made separately from the same lambda wait as two
    // entries.
    for (auto& [g, a] : laterFunMap) {
        if (g == f) {
            a = std::move(args);
            found = true;
            break;
        }
    }
    if (!found) laterFunMap.emplace_back(f, std::move(args));
    startListening();
}

void CallLater::deferListed(const Callback& f, ValueList args) {
    if (pushIsExecute) {
        f(args);
        return;
    }
    callLaterStack.emplace_back(f, std::move(args));
    startListening();
}

void CallLater::clearCallLater() {
    // The listener stays; the next frame finds nothing waiting and drops it. Calls already taken
    // out by a running onFrame still run.
    laterFunMap.clear();
}

void CallLater::clearCallLaterStack() {
    callLaterStack.clear();
}

void CallLater::startListening() {
    if (listening_) return;
    listening_ = true;
    sprite().addListener(rt::events::ENTER_FRAME, frameKey_, [this](rt::Event&) { onFrame(); });
}

void CallLater::stopListening() {
    if (!listening_) return;
    listening_ = false;
    sprite().removeListener(rt::events::ENTER_FRAME, frameKey_);
}

void CallLater::onFrame() {
    // Taken out first: calls deferred from inside wait for the next frame.
    auto keyed = std::move(laterFunMap);
    laterFunMap.clear();
    for (auto& call : keyed) rt::guarded("CallLater", [&call] { call.first(call.second); });
    if (!callLaterStack.empty()) {
        // Taken off the queue before it runs, so the call may push to or clear the stack. Three
        // listed calls need three frames.
        auto call = std::move(callLaterStack.front());
        callLaterStack.pop_front();
        rt::guarded("CallLater", [&call] { call.first(call.second); });
    }
    // Checked last, because the calls above may have deferred more.
    if (laterFunMap.empty() && callLaterStack.empty()) stopListening();
}
