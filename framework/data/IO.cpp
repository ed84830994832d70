#include "data/IO.h"

#include <map>
#include <stdexcept>
#include <vector>

#include "api/API.h"
#include "api/UtilsAPI.h"
#include "data/EncryptedStore.h"
#include "data/SOL.h"
#include "data/StorageFile.h"
#include "data/StoreFormat.h"
#include "rt/event.h"
#include "rt/loop.h"
#include "rt/system.h"
#include "rt/timer.h"

namespace fs = std::filesystem;

namespace {

// Largest file the file helpers read back.
constexpr std::size_t MAX_FILE_BYTES = 64u << 20;

void warnAboutWipe() {
    rt::Loop* loop = rt::Loop::currentOrNull();
    if (!loop) return;
    loop->timers().after(IO::DEBUG_WARNING_DELAY_MS, [] {
        UtilsAPI::showInfo(IO::DEBUG_WARNING);
        UtilsAPI::alert("提示", IO::DEBUG_WARNING);
    });
}

}  // namespace

// Opened lazily so that settings made before the first use count.
struct IO::Stores {
    StorageSettings settings;
    bool debugRun = false;
    bool opened = false;
    std::unique_ptr<EncryptedStore> encrypted;  // null while it fails
    std::unique_ptr<SOL> sol;

    void close() {
        encrypted.reset();
        sol.reset();
        opened = false;
    }
    void open() {
        if (opened) return;
        opened = true;
        fs::path folder = IO::storageFolder();
        sol = std::make_unique<SOL>(IO::FILE_NAME, folder);
        if (!settings.encryptedStore) return;
        try {
            encrypted = std::make_unique<EncryptedStore>(
                folder / IO::ENCRYPTED_STORE_NAME, settings.keyFile.value_or(folder / IO::KEY_FILE_NAME));
        } catch (const std::exception& e) {
            rt::reportError("storage",
                            std::string("encrypted store unavailable, using the shared store: ") + e.what());
            return;
        }
        importFallback();
    }
    // Values written to the shared store while the encrypted one failed move into the encrypted
    // store once it works again, so they are read rather than shadowed by it. Until that has
    // worked the encrypted store counts as failing, and the shared store keeps serving them.
    void importFallback() {
        const ValueRecord pending = sol->entries();
        if (pending.empty()) return;
        std::map<std::string, std::optional<Bytes>> changes;
        std::vector<std::string> keys;
        try {
            for (const auto& [key, value] : pending) {
                // A null is a delete made during the outage.
                changes.emplace(key,
                                value.isNull() ? std::nullopt : std::optional(StoreFormat::encode(value)));
                keys.push_back(key);
            }
            encrypted->apply(changes);
        } catch (const std::exception& e) {
            rt::reportError("storage",
                            std::string("shared store values not moved to the encrypted store: ") + e.what());
            encrypted.reset();
            return;
        }
        sol->remove(keys);
    }
};

IO::Stores& IO::stores() {
    static Stores s;
    return s;
}

EncryptedStore* IO::encrypted() {
    stores().open();
    return stores().encrypted.get();
}

SOL& IO::sol() {
    stores().open();
    return *stores().sol;
}

fs::path IO::storageFolder() {
    const Stores& s = stores();
    if (s.settings.folder) return *s.settings.folder;
    const rt::SystemFacts& facts = rt::systemFacts();
    return s.debugRun ? facts.debugStorageFolder : facts.storageFolder;
}

void IO::configure(StorageSettings settings) {
    stores().close();
    stores().settings = std::move(settings);
}

void IO::setDebugRun(bool debug) {
    if (stores().debugRun == debug) return;
    stores().close();
    stores().debugRun = debug;
}

// While the encrypted store works, the shared store holds only values whose write to it failed
// during this run: each is newer than the encrypted store's entry of that key, and is dropped
// once a later write or delete of the key reaches the encrypted store.
void IO::writeData(const std::string& key, const Value& data) {
    std::string k = FILE_NAME + key;
    try {
        EncryptedStore* store = encrypted();
        if (!store) throw StoreError("no encrypted store");
        store->set(k, StoreFormat::encode(data));
    } catch (const std::exception&) {
        sol().setData(k, data);
        return;
    }
    if (sol().has(k)) sol().clear(k);
}

Value IO::readData(const std::string& key) {
    std::string k = FILE_NAME + key;
    try {
        EncryptedStore* store = encrypted();
        if (!store) throw StoreError("no encrypted store");
        if (sol().has(k)) return sol().getData(k);
        std::optional<Bytes> bytes = store->get(k);
        // A working store without the entry answers null; the fallback is not asked.
        if (!bytes) return Value();
        return StoreFormat::decode(*bytes);
    } catch (const std::exception& e) {
        if (encrypted()) rt::reportError("storage", std::string("stored entry rejected: ") + e.what());
        return sol().getData(k);
    }
}

void IO::deleteData(const std::string& key) {
    if (key.empty()) throw std::invalid_argument("Please set the key to delete!");
    std::string k = FILE_NAME + key;
    try {
        EncryptedStore* store = encrypted();
        if (!store) throw StoreError("no encrypted store");
        store->remove(k);
    } catch (const std::exception&) {
        // A null rather than no entry, so that the delete also reaches the encrypted store's
        // entry once that store is back.
        sol().setData(k, Value());
        return;
    }
    if (sol().has(k)) sol().clear(k);
}

void IO::deleteAllData() {
    API::registerAPIReadyCallback(Callback::make(warnAboutWipe));
    try {
        EncryptedStore* store = encrypted();
        if (!store) throw StoreError("no encrypted store");
        store->reset();
    } catch (const std::exception&) {
        sol().clear();
        return;
    }
    if (!sol().entries().empty()) sol().clear();
}

bool IO::writeFile(const std::string& name, const Bytes& bytes) {
    if (!StorageFile::isSafeRelativeName(name)) return false;
    try {
        fs::path file = storageFolder() / name;
        fs::create_directories(file.parent_path());
        StorageFile::writeAtomically(file, bytes);
        return true;
    } catch (const std::exception& e) {
        rt::reportError("storage", e.what());
        return false;
    }
}

std::optional<Bytes> IO::readFile(const std::string& name) {
    if (!StorageFile::isSafeRelativeName(name)) return std::nullopt;
    try {
        return StorageFile::read(storageFolder() / name, MAX_FILE_BYTES);
    } catch (const std::exception& e) {
        rt::reportError("storage", e.what());
        return std::nullopt;
    }
}

bool IO::deleteFile(const std::string& name) {
    if (!StorageFile::isSafeRelativeName(name)) return false;
    std::error_code ec;
    return fs::remove(storageFolder() / name, ec) && !ec;
}
