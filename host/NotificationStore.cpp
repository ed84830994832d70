/*
 * Keeps the list in memory as the working copy and rewrites the whole file after each change. The
 * constructor loads the file once; after that add, cancel and cancelAll edit the list and call
 * save. A file that can't be used is moved out of the way at loading, or else blocks all later
 * saving.
 */
#include "host/NotificationStore.h"

#include <algorithm>

#include "data/StorageFile.h"
#include "host/HostFiles.h"
#include "host/JsonValue.h"
#include "rt/event.h"

NotificationStore::NotificationStore(std::filesystem::path file) : file_(std::move(file)) {
    load();
}

// Removing the old record first keeps ids unique, and a replaced notification moves to the end of
// the list.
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
    // With no file yet the store starts empty and nothing is reported.
    if (!std::filesystem::exists(file_, ec)) return;
    std::string why;
    auto text = hostfiles::readText(file_, hostfiles::DATA_BYTES, &why);
    try {
        if (!text) throw std::runtime_error(why);
        Value stored = valueFromJson(nlohmann::json::parse(*text));
        if (!stored.isList()) throw std::runtime_error("not a list");
        // List items that are not records are skipped, so they vanish from the file at the next
        // save.
        for (const auto& n : stored.asList())
            if (n.isRecord()) list_.push_back(n);
    } catch (const std::exception& e) {
        list_.clear();
        try {
            const auto aside = StorageFile::keepAside(file_);
            rt::reportError("stand-in host", "notifications file " + file_.string() + " kept aside as " +
                                                 aside.string() + ": " + e.what());
        } catch (const std::exception& e2) {
            rt::reportError("stand-in host", "notifications file " + file_.string() + " unusable (" +
                                                 e.what() + ") and not moved: " + e2.what());
            unusableInPlace_ = true;
        }
    }
}

void NotificationStore::save() const {
    // The list still changes in memory for this run, but the damaged file stays as it was found.
    if (unusableInPlace_) return;
    auto array = nlohmann::json::array();
    for (const auto& n : list_) array.push_back(jsonFromValue(n));
    if (!hostfiles::writeAtomically(file_, array.dump(2)))
        rt::reportError("stand-in host", "cannot write " + file_.string());
}
