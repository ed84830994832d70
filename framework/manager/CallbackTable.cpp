#include "manager/CallbackTable.h"

#include "rt/event.h"

void CallbackTable::set(const std::string& name, std::function<void()> callback) {
    for (auto& [n, f] : entries_) {
        if (n == name) {
            f = std::move(callback);
            return;
        }
    }
    entries_.emplace_back(name, std::move(callback));
}

void CallbackTable::unset(const std::string& name) {
    for (auto& [n, f] : entries_)
        if (n == name) f = nullptr;
}

void CallbackTable::callAll(const char* where) const {
    auto snapshot = entries_;
    for (const auto& [name, f] : snapshot)
        if (f) rt::guarded(where, f);
}
