#pragma once
// A host for tests: records every command with its payload and answers as the test scripts it.
// It can fill the bridge's slot at once or at a chosen time on the loop's clock.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "api/HostSlot.h"
#include "utils/Value.h"

class RecordingHost {
  public:
    struct Call {
        std::string command;
        Value payload;
    };
    // Works out an answer from the payload; may raise to play a failing host.
    using Script = std::function<Value(const Value& payload)>;

    RecordingHost();
    // Empties the slot if it still holds this host; a pending installation is dropped.
    ~RecordingHost();
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    void install();
    // Fills the slot delayMs from now on the current loop (a timer, so at the first tick then).
    void installAfter(std::int64_t delayMs);
    bool installed() const;

    // Scripts the answer to a command; unscripted commands answer null.
    void answer(const std::string& command, Value answer);
    void answerWith(const std::string& command, Script script);

    const std::vector<Call>& calls() const { return calls_; }
    std::vector<std::string> commands() const;
    // The payload of the latest call of this command; null when there was none.
    Value lastPayload(const std::string& command) const;
    std::size_t count(const std::string& command) const;
    void forget() { calls_.clear(); }

  private:
    Value serve(const std::string& command, const Value& payload);

    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    std::shared_ptr<const HostSlot::Entry> installed_;
    std::vector<Call> calls_;
    std::map<std::string, Script> scripts_;
};
