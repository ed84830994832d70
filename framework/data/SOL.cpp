#include "data/SOL.h"

#include "data/StorageFile.h"
#include "data/StoreFormat.h"
#include "rt/event.h"

namespace fs = std::filesystem;

SOL::SOL(const std::string& name, const fs::path& folder) : file_(folder / name) {
    std::optional<Bytes> bytes;
    try {
        fs::create_directories(folder);
        bytes = StorageFile::read(file_, StoreFormat::MAX_FILE_BYTES);
    } catch (const std::exception& e) {
        rt::reportError("storage", std::string("shared store unavailable: ") + e.what());
        return;
    }
    if (!bytes) {
        so.emplace();
        return;
    }
    try {
        so = StoreFormat::decodeFile(*bytes).asRecord();
    } catch (const std::exception& e) {
        try {
            fs::path aside = StorageFile::keepAside(file_);
            rt::reportError("storage", std::string("shared store damaged (") + e.what() +
                                           "), kept aside as " + aside.string());
            so.emplace();
        } catch (const std::exception& e2) {
            // Never write over a damaged file that could not be moved out of the way.
            rt::reportError("storage", std::string("shared store damaged and cannot be moved: ") + e2.what());
        }
    }
}

// Each change is kept only once it is written out, so the store in memory never holds what a
// later start would not find.
void SOL::setData(const std::string& key, const Value& value) {
    if (!so) return;
    try {
        StoreFormat::encode(value);  // refuse what could never be written, before it spoils the store
    } catch (const std::exception& e) {
        rt::reportError("storage", "value for " + key + " cannot be stored: " + e.what());
        return;
    }
    ValueRecord next = *so;
    next[key] = value;
    commit(std::move(next));
}

Value SOL::getData(const std::string& key) const {
    if (!so) return Value();
    auto it = so->find(key);
    return it == so->end() ? Value() : it->second;
}

void SOL::clear(const std::optional<std::string>& key) {
    if (!so) return;
    ValueRecord next;
    if (key) {
        next = *so;
        next.erase(*key);
    }
    commit(std::move(next));
}

void SOL::remove(const std::vector<std::string>& keys) {
    if (!so) return;
    ValueRecord next = *so;
    for (const auto& key : keys) next.erase(key);
    commit(std::move(next));
}

void SOL::commit(ValueRecord next) {
    try {
        StorageFile::writeAtomically(file_, StoreFormat::encodeFile(Value(next)));
        so = std::move(next);
    } catch (const std::exception& e) {
        rt::reportError("storage", std::string("shared store not written: ") + e.what());
    }
}
