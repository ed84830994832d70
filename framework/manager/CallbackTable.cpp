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
    // Walks the live table, so an entry emptied by an earlier callback of this walk is skipped;
    // entries added meanwhile wait for the next call. Each callback is called from a copy, so it
    // may replace or empty its own entry.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
        std::function<void()> f = entries_[i].second;
        if (f) rt::guarded(where, f);
    }
}
