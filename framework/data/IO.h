#pragma once
// The game's persistent key-value store. Values go into the encrypted store; while that store
// fails they go into the shared-object store named FILE_NAME instead, and move into the
// encrypted store when it is opened working again. Every key is stored with
// FILE_NAME in front. Also whole-file helpers inside the storage folder.
//
// Where the data lives: the system's storage folder, or for a debug run (which wipes its data)
// the system's debug storage folder, unless the settings name a folder of their own.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "utils/Value.h"

class SOL;
class EncryptedStore;

struct StorageSettings {
    // None: the system's storage folder (its debug folder in a debug run).
    std::optional<std::filesystem::path> folder;
    // None: KEY_FILE_NAME in the storage folder.
    std::optional<std::filesystem::path> keyFile;
    // False stands for a platform without an encrypted store: everything takes the fallback.
    bool encryptedStore = true;
};

class IO {
  public:
    static constexpr const char* FILE_NAME = "__tallomir__";
    static constexpr const char* ENCRYPTED_STORE_NAME = "secure.store";
    static constexpr const char* KEY_FILE_NAME = "secure.key";
    static constexpr const char* DEBUG_WARNING = "发布时请勿调用 IO.deleteAllData 方法";
    static constexpr int DEBUG_WARNING_DELAY_MS = 5000;

    static void writeData(const std::string& key, const Value& data);
    // The stored value, or null.
    static Value readData(const std::string& key);
    // Raises std::invalid_argument "Please set the key to delete!" for an empty key.
    static void deleteData(const std::string& key);
    // Wipes the store; once the host is ready, warns (toast, then alert) 5000 ms later.
    static void deleteAllData();

    // Files named relative to the storage folder; absolute names and "." or ".." segments are
    // refused (false or none), as is any failure.
    static bool writeFile(const std::string& name, const Bytes& bytes);
    static std::optional<Bytes> readFile(const std::string& name);
    static bool deleteFile(const std::string& name);

    // Replaces the settings; the stores are opened again, under them, at the next use.
    static void configure(StorageSettings settings);
    // A debug run keeps its data apart; switching closes the stores so the next use opens the
    // right folder.
    static void setDebugRun(bool debug);
    static std::filesystem::path storageFolder();

  private:
    struct Stores;
    static Stores& stores();
    static EncryptedStore* encrypted();
    static SOL& sol();
};
