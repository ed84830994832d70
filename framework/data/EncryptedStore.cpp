#include "data/EncryptedStore.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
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

// Makes a new key file that only its owner may read; fails rather than replace an existing one.
void createKeyFile(const fs::path& keyFile, std::array<unsigned char, EncryptedStore::KEY_BYTES>& key) {
    std::error_code ec;
    if (keyFile.has_parent_path()) fs::create_directories(keyFile.parent_path(), ec);
    randombytes_buf(key.data(), key.size());
    int fd = ::open(keyFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw StoreError("cannot create the key file " + keyFile.string() + ": " + std::strerror(errno));
    bool ok = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(keyFile.c_str());
        throw StoreError("cannot write the key file " + keyFile.string());
    }
}

}  // namespace

EncryptedStore::EncryptedStore(fs::path storeFile, fs::path keyFile) : file_(std::move(storeFile)) {
    ensureSodium();
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);

    std::optional<Bytes> keyBytes;
    try {
        keyBytes = StorageFile::read(keyFile, KEY_BYTES);
    } catch (const std::exception& e) {
        throw StoreError(std::string("cannot read the key file: ") + e.what());
    }
    if (!keyBytes) {
        // Entries sealed under a lost key can never be opened again; keep them out of the way.
        if (fs::exists(file_, ec)) {
            fs::path aside = StorageFile::keepAside(file_);
            rt::reportError("storage", "store key missing; old entries kept aside in " + aside.string());
        }
        createKeyFile(keyFile, key_);
    } else if (keyBytes->size() != KEY_BYTES) {
        throw StoreError("the key file " + keyFile.string() + " does not hold a key");
    } else {
        std::memcpy(key_.data(), keyBytes->data(), KEY_BYTES);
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

void EncryptedStore::set(const std::string& name, const Bytes& plain) {
    Bytes sealed(NONCE_BYTES + plain.size() + TAG_BYTES);
    randombytes_buf(sealed.data(), NONCE_BYTES);
    unsigned long long sealedLen = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(sealed.data() + NONCE_BYTES, &sealedLen, plain.data(),
                                               plain.size(),
                                               reinterpret_cast<const unsigned char*>(name.data()),
                                               name.size(), nullptr, sealed.data(), key_.data());
    sealed.resize(NONCE_BYTES + static_cast<std::size_t>(sealedLen));
    auto next = entries_;
    next[name] = std::move(sealed);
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
