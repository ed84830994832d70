#pragma once
// The encrypted local store: named entries sealed with XChaCha20-Poly1305 under a key kept in a
// key file with owner-only permissions. Each entry's name is bound to it as associated data, so
// an entry copied under another name, a changed byte or a wrong key are all rejected.
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "utils/Value.h"

class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class EncryptedStore {
  public:
    static constexpr std::size_t KEY_BYTES = 32;

    // Opens the store file (an absent one is an empty store) with the key in keyFile, which is
    // made when missing; a key file of the wrong size is kept aside and replaced, and so is the
    // store whose entries it sealed. A store file that cannot be read as a store is kept aside and
    // StoreError raised: the store then counts as failing.
    EncryptedStore(std::filesystem::path storeFile, std::filesystem::path keyFile);

    // The entry's plain bytes, or none when there is no entry of that name; StoreError when it
    // does not open under its name and this key.
    std::optional<Bytes> get(const std::string& name) const;
    // These write the store out at once and raise StoreError when that fails (the store in
    // memory is then left as it was).
    void set(const std::string& name, const Bytes& plain);
    // Several changes in one write: each name set to its plain bytes, or removed for none.
    void apply(const std::map<std::string, std::optional<Bytes>>& changes);
    void remove(const std::string& name);
    void reset();

    const std::filesystem::path& file() const { return file_; }

  private:
    void save(const std::map<std::string, Bytes>& entries);
    std::filesystem::path file_;
    std::array<unsigned char, KEY_BYTES> key_{};
    std::map<std::string, Bytes> entries_;  // name -> nonce followed by the sealed bytes
};
