#include "data/EncryptedStore.h"

#include <sodium.h>

#include <cstring>

#include "data/StorageFile.h"
#include "data/StoreFormat.h"
#include "rt/event.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t NONCE_BYTES = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t TAG_BYTES = crypto_aead_xchacha20poly1305_ietf_ABYTES;

void ensureSodium() {
    if (sodium_init() < 0) throw StoreError("the cryptography library cannot start");
}

// Makes a new key file that only its owner may read. It appears whole or not at all, so a run
// killed while making it finds either no key or the whole key; an existing one is never replaced.
void createKeyFile(const fs::path& keyFile, std::array<unsigned char, EncryptedStore::KEY_BYTES>& key) {
    std::error_code ec;
    if (keyFile.has_parent_path()) fs::create_directories(keyFile.parent_path(), ec);
    randombytes_buf(key.data(), key.size());
    try {
        StorageFile::createAtomically(keyFile, Bytes(key.begin(), key.end()));
    } catch (const std::exception& e) {
        throw StoreError(std::string("cannot create the key file: ") + e.what());
    }
}

enum class KeyFile { Missing, Damaged, Read };

// Reads the key; a plain file of the wrong size is damaged, anything that cannot be read at all
// (not a plain file, no permission) makes the store fail for this run and is left alone.
KeyFile readKeyFile(const fs::path& keyFile, std::array<unsigned char, EncryptedStore::KEY_BYTES>& key) {
    std::optional<Bytes> bytes;
    try {
        bytes = StorageFile::read(keyFile, EncryptedStore::KEY_BYTES);
    } catch (const fs::filesystem_error& e) {
        if (e.code() == std::errc::file_too_large) return KeyFile::Damaged;
        throw StoreError(std::string("cannot read the key file: ") + e.what());
    }
    if (!bytes) return KeyFile::Missing;
    if (bytes->size() != EncryptedStore::KEY_BYTES) return KeyFile::Damaged;
    std::memcpy(key.data(), bytes->data(), EncryptedStore::KEY_BYTES);
    return KeyFile::Read;
}

}  // namespace

EncryptedStore::EncryptedStore(fs::path storeFile, fs::path keyFile) : file_(std::move(storeFile)) {
    ensureSodium();
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);

    const KeyFile key = readKeyFile(keyFile, key_);
    if (key != KeyFile::Read) {
        std::string why;
        if (key == KeyFile::Damaged)
            why = "store key damaged, kept aside as " + StorageFile::keepAside(keyFile).string();
        // Entries sealed under a lost key can never be opened again; keep them out of the way.
        if (fs::exists(file_, ec))
            why += (why.empty() ? "store key missing" : "") + std::string("; old entries kept aside in ") +
                   StorageFile::keepAside(file_).string();
        if (!why.empty()) rt::reportError("storage", why);
        createKeyFile(keyFile, key_);
    }

    std::optional<Bytes> stored;
    try {
        stored = StorageFile::read(file_, StoreFormat::MAX_FILE_BYTES);
        if (!stored) return;
        Value all = StoreFormat::decodeFile(*stored);
        for (const auto& [name, sealed] : all.asRecord()) {
            if (sealed.asBytes().size() < NONCE_BYTES + TAG_BYTES) throw StoreFormatError("entry too short");
            entries_.emplace(name, sealed.asBytes());
        }
    } catch (const std::exception& e) {
        entries_.clear();
        if (!stored) throw StoreError(std::string("cannot read the store: ") + e.what());
        fs::path aside = StorageFile::keepAside(file_);
        throw StoreError(std::string("store file damaged (") + e.what() + "), kept aside as " +
                         aside.string());
    }
}

std::optional<Bytes> EncryptedStore::get(const std::string& name) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) return std::nullopt;
    const Bytes& sealed = it->second;
    Bytes plain(sealed.size() - NONCE_BYTES - TAG_BYTES);
    unsigned long long plainLen = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), &plainLen, nullptr,
                                                   sealed.data() + NONCE_BYTES, sealed.size() - NONCE_BYTES,
                                                   reinterpret_cast<const unsigned char*>(name.data()),
                                                   name.size(), sealed.data(), key_.data()) != 0)
        throw StoreError("the entry " + name + " does not open: changed, moved or sealed with another key");
    plain.resize(static_cast<std::size_t>(plainLen));
    return plain;
}

namespace {

Bytes seal(const std::string& name, const Bytes& plain, const unsigned char* key) {
    Bytes sealed(NONCE_BYTES + plain.size() + TAG_BYTES);
    randombytes_buf(sealed.data(), NONCE_BYTES);
    unsigned long long sealedLen = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        sealed.data() + NONCE_BYTES, &sealedLen, plain.data(), plain.size(),
        reinterpret_cast<const unsigned char*>(name.data()), name.size(), nullptr, sealed.data(), key);
    sealed.resize(NONCE_BYTES + static_cast<std::size_t>(sealedLen));
    return sealed;
}

}  // namespace

void EncryptedStore::set(const std::string& name, const Bytes& plain) {
    apply({{name, plain}});
}

void EncryptedStore::apply(const std::map<std::string, std::optional<Bytes>>& changes) {
    auto next = entries_;
    for (const auto& [name, plain] : changes) {
        if (plain)
            next[name] = seal(name, *plain, key_.data());
        else
            next.erase(name);
    }
    save(next);
    entries_ = std::move(next);
}

void EncryptedStore::remove(const std::string& name) {
    if (!entries_.count(name)) return;
    auto next = entries_;
    next.erase(name);
    save(next);
    entries_ = std::move(next);
}

void EncryptedStore::reset() {
    save({});
    entries_.clear();
}

void EncryptedStore::save(const std::map<std::string, Bytes>& entries) {
    ValueRecord all;
    for (const auto& [name, sealed] : entries) all.emplace(name, sealed);
    try {
        StorageFile::writeAtomically(file_, StoreFormat::encodeFile(Value(std::move(all))));
    } catch (const std::exception& e) {
        throw StoreError(std::string("cannot write the store: ") + e.what());
    }
}
