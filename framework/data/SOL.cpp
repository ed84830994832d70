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

void SOL::setData(const std::string& key, const Value& value) {
    if (!so) return;
    try {
        StoreFormat::encode(value);  // refuse what could never be written, before it spoils the store
    } catch (const std::exception& e) {
        rt::reportError("storage", "value for " + key + " cannot be stored: " + e.what());
        return;
    }
    (*so)[key] = value;
    flush();
}

Value SOL::getData(const std::string& key) const {
    if (!so) return Value();
    auto it = so->find(key);
    return it == so->end() ? Value() : it->second;
}

void SOL::clear(const std::optional<std::string>& key) {
    if (!so) return;
    if (key)
        so->erase(*key);
    else
        so->clear();
    flush();
}

void SOL::flush() const {
    try {
        StorageFile::writeAtomically(file_, StoreFormat::encodeFile(Value(*so)));
    } catch (const std::exception& e) {
        rt::reportError("storage", std::string("shared store not written: ") + e.what());
    }
}
