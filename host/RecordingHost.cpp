/*
 * Places a function in the bridge's slot that passes each command to serve, which notes the call
 * and runs the script stored for that command. Scripts may be set before or after installing,
 * since they are looked up at each call.
 */
#include "host/RecordingHost.h"

#include "rt/loop.h"
#include "rt/timer.h"

RecordingHost::RecordingHost() = default;

RecordingHost::~RecordingHost() {
    // Another host may have taken the slot since, and comparing entries leaves that one in place.
    if (installed_ && HostSlot::entry() == installed_) HostSlot::clear();
}

void RecordingHost::install() {
    // The slot's function can outlive this object, so it checks the token before touching it and
    // answers null once the host is gone.
    std::weak_ptr<int> life = life_;
    installed_ = HostSlot::install([this, life](const std::string& command, const Value& payload) {
        return life.expired() ? Value() : serve(command, payload);
    });
}

void RecordingHost::installAfter(std::int64_t delayMs) {
    rt::Loop::current().timers().after(
        delayMs, [this] { install(); }, life_);
}

bool RecordingHost::installed() const {
    return installed_ && HostSlot::entry() == installed_;
}

void RecordingHost::answer(const std::string& command, Value answer) {
    scripts_[command] = [answer](const Value&) { return answer; };
}

void RecordingHost::answerWith(const std::string& command, Script script) {
    scripts_[command] = std::move(script);
}

std::vector<std::string> RecordingHost::commands() const {
    std::vector<std::string> names;
    names.reserve(calls_.size());
    for (const auto& call : calls_) names.push_back(call.command);
    return names;
}

Value RecordingHost::lastPayload(const std::string& command) const {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
        if (it->command == command) return it->payload;
    return Value();
}

std::size_t RecordingHost::count(const std::string& command) const {
    std::size_t n = 0;
    for (const auto& call : calls_) n += call.command == command;
    return n;
}

Value RecordingHost::serve(const std::string& command, const Value& payload) {
    // Recorded before the script runs, so a call whose script raises still counts.
    calls_.push_back({command, payload});
    auto script = scripts_.find(command);
    return script == scripts_.end() ? Value() : script->second(payload);
}
