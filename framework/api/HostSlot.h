#pragma once
// The process-wide slot through which the velkit host makes itself known to the bridge. Only our
// own host code fills it, by a typed call; nothing looks it up by name from outside the process.
#include <functional>
#include <memory>
#include <string>

#include "utils/Value.h"

class HostSlot {
  public:
    // The host's entry point: called with a command name and one payload (a record, or null),
    // its return value is the command's result.
    using Entry = std::function<Value(const std::string& command, const Value& payload)>;

    // The name the host and the game agree on for the slot.
    static constexpr const char* NAME = "__velkit_api__";

    // Puts the host's entry point into the slot (an empty function empties it) and returns the
    // stored entry, which tells its owner later whether the slot still holds it.
    static std::shared_ptr<const Entry> install(Entry entry);
    static void clear();
    // What the slot holds now; nullptr while it holds no callable.
    static std::shared_ptr<const Entry> entry();
};
