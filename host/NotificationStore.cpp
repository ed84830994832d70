#include "host/NotificationStore.h"

#include <algorithm>

#include "host/HostFiles.h"
#include "host/JsonValue.h"
#include "rt/event.h"

NotificationStore::NotificationStore(std::filesystem::path file) : file_(std::move(file)) {
    load();
}

void NotificationStore::add(const Value& notification) {
    Value id = notification.get("id");
    list_.erase(std::remove_if(list_.begin(), list_.end(), [&](const Value& n) { return n.get("id") == id; }),
                list_.end());
    list_.push_back(notification);
    save();
}

void NotificationStore::cancel(std::int64_t id) {
    list_.erase(
        std::remove_if(list_.begin(), list_.end(), [&](const Value& n) { return n.get("id") == Value(id); }),
        list_.end());
    save();
}

void NotificationStore::cancelAll() {
    list_.clear();
    save();
}

void NotificationStore::load() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    auto text = hostfiles::readText(file_);
    try {
        if (!text) throw std::runtime_error("unreadable");
        Value stored = valueFromJson(nlohmann::json::parse(*text));
        if (!stored.isList()) throw std::runtime_error("not a list");
        for (const auto& n : stored.asList())
            if (n.isRecord()) list_.push_back(n);
    } catch (const std::exception& e) {
        auto aside = file_;
        aside += ".damaged";
        std::filesystem::rename(file_, aside, ec);
        rt::reportError("stand-in host", "notifications file " + file_.string() + " kept aside: " + e.what());
        list_.clear();
    }
}

void NotificationStore::save() const {
    auto array = nlohmann::json::array();
    for (const auto& n : list_) array.push_back(jsonFromValue(n));
    if (!hostfiles::writeAtomically(file_, array.dump(2)))
        rt::reportError("stand-in host", "cannot write " + file_.string());
}
